# Siltmorran.exe, the grep tool: a dialog program with its about box, accelerators, icon
# and the common-controls manifest as resources.
if(TARGET grep_lib)
    add_executable(Siltmorran WIN32 ${CMAKE_CURRENT_SOURCE_DIR}/grep/SiltmorranMain.cpp
                   ${CMAKE_CURRENT_SOURCE_DIR}/grep/Siltmorran.rc)
    target_link_libraries(Siltmorran PRIVATE grep_lib ${SUITE_LIBRARIES})
    target_link_options(Siltmorran PRIVATE -municode -mwindows)
    set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/grep/Siltmorran.rc PROPERTIES OBJECT_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/grep/res/Siltmorran.ico;${CMAKE_CURRENT_SOURCE_DIR}/library/resources/CommonControls.manifest;${CMAKE_CURRENT_SOURCE_DIR}/grep/GrepResource.h")
endif()
