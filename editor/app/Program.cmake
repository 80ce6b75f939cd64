# Corvelnaut.exe, the binary editor: icon, menu and the common-controls manifest as
# resources, and its toolbar and menu image strip as a file beside it.
if(TARGET editor_app)
    set(resources ${CMAKE_CURRENT_SOURCE_DIR}/editor/app/resources)
    add_executable(Corvelnaut WIN32 ${CMAKE_CURRENT_SOURCE_DIR}/editor/app/startup/CorvelnautMain.cpp
                   ${resources}/Corvelnaut.rc)
    target_link_libraries(Corvelnaut PRIVATE editor_app ${SUITE_LIBRARIES})
    target_link_options(Corvelnaut PRIVATE -municode -mwindows)
    set_source_files_properties(${resources}/Corvelnaut.rc PROPERTIES OBJECT_DEPENDS
        "${resources}/Corvelnaut.ico;${resources}/EditorResource.h;${CMAKE_CURRENT_SOURCE_DIR}/library/resources/CommonControls.manifest;${CMAKE_CURRENT_SOURCE_DIR}/editor/core/executor/CommandIds.h")
    add_custom_command(TARGET Corvelnaut POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${resources}/menu_image.bmp $<TARGET_FILE_DIR:Corvelnaut>)
endif()
