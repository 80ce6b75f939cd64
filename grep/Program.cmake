# Siltmorran.exe, the grep tool: a dialog program with its about box, accelerators, icon
# and the common-controls manifest as resources.
if(TARGET grep_lib)
    set(rc ${CMAKE_CURRENT_SOURCE_DIR}/grep/resources/Siltmorran.rc)
    add_executable(Siltmorran WIN32 ${CMAKE_CURRENT_SOURCE_DIR}/grep/program/SiltmorranMain.cpp ${rc})
    target_link_libraries(Siltmorran PRIVATE grep_lib ${SUITE_LIBRARIES})
    target_link_options(Siltmorran PRIVATE -municode -mwindows)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/grep/resources/Siltmorran.ico;${CMAKE_CURRENT_SOURCE_DIR}/library/resources/CommonControls.manifest;${CMAKE_CURRENT_SOURCE_DIR}/grep/resources/GrepResource.h")
endif()
