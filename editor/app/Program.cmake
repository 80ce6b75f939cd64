# Corvelnaut.exe, the binary editor.
if(TARGET editor_app)
    add_executable(Corvelnaut WIN32 ${CMAKE_CURRENT_SOURCE_DIR}/editor/app/startup/CorvelnautMain.cpp)
    target_link_libraries(Corvelnaut PRIVATE editor_app ${SUITE_LIBRARIES})
    target_link_options(Corvelnaut PRIVATE -municode -mwindows)
endif()
