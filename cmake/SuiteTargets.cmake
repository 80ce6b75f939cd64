# One static library per source folder, made of every .cpp in it. Files named
# *Main.cpp hold a program's entry point and belong to the program, not the library.
# A folder without sources yet gives no target.
set(SUITE_LIBRARIES "")

# The headers nearly every source of the suite takes in. Nothing that depends on a macro a
# source defines first (the Direct2D headers) belongs here.
set(SUITE_COMMON_HEADERS <windows.h> <commctrl.h> <cstdint> <cstring> <cwchar> <algorithm>
    <functional> <memory> <string> <vector>)

# suite_precompile(<target> <first target> [header...]): the common headers (and those named)
# parsed once for the first target and taken over by the others, whose flags are the same.
function(suite_precompile target first)
    if(NOT SUITE_PRECOMPILED_HEADERS)
        return()
    endif()
    # Taken in through the precompiled header, the standard headers are no longer system
    # headers to GCC 12, whose array-bounds and string-overread checks then report their
    # known false alarms inside std::basic_string's inlined copies.
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overread)
    if(target STREQUAL first)
        target_precompile_headers(${target} PRIVATE ${SUITE_COMMON_HEADERS} ${ARGN})
    else()
        target_precompile_headers(${target} REUSE_FROM ${first})
    endif()
endfunction()

function(suite_library name folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "Main\\.cpp$")
    if(NOT sources)
        return()
    endif()
    add_library(${name} STATIC ${sources})
    suite_precompile(${name} suite_library)
    foreach(dep ${ARGN})
        if(TARGET ${dep})
            target_link_libraries(${name} PUBLIC ${dep})
        endif()
    endforeach()
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/Libraries.cmake)
        include(${CMAKE_CURRENT_SOURCE_DIR}/${folder}/Libraries.cmake)
    endif()
    set(all ${SUITE_LIBRARIES} ${name})
    set(SUITE_LIBRARIES ${all} PARENT_SCOPE)
endfunction()

# A program of the suite: <folder>/program/<name>Main.cpp linked with its folder's library,
# and the resource script <folder>/resources/<name>.rc, which is compiled again when the
# icons, headers or the common-controls manifest it takes in change.
function(suite_program name library folder)
    if(NOT TARGET ${library})
        return()
    endif()
    set(base ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    set(rc ${base}/resources/${name}.rc)
    add_executable(${name} WIN32 ${base}/program/${name}Main.cpp ${rc})
    target_link_libraries(${name} PRIVATE ${library} ${SUITE_LIBRARIES})
    target_link_options(${name} PRIVATE -municode -mwindows)
    file(GLOB inputs ${base}/resources/*.ico ${base}/resources/*.h)
    list(APPEND inputs ${CMAKE_CURRENT_SOURCE_DIR}/library/resources/CommonControls.manifest)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${inputs}")
endfunction()

# suite_run_folder(<target> <folder> [ALL]): the three programs side by side in the folder, as
# they ship, with the files the editor reads beside it and "NoInstall.txt", which makes the
# folder their one data folder: the editor starts the grep tool and the installer from it,
# and all three keep their settings, logs and themes there. What they wrote there is kept.
function(suite_run_folder target folder)
    if(NOT (TARGET Corvelnaut AND TARGET Siltmorran AND TARGET Vesperlind))
        return()
    endif()
    set(resources ${PROJECT_SOURCE_DIR}/editor/app/resources)
    add_custom_target(${target} ${ARGN}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Corvelnaut> $<TARGET_FILE:Siltmorran>
                $<TARGET_FILE:Vesperlind> ${resources}/menu_image.bmp ${resources}/theme_blank.html ${folder}
        COMMAND ${CMAKE_COMMAND} -E touch ${folder}/NoInstall.txt
        VERBATIM)
    add_dependencies(${target} Corvelnaut Siltmorran Vesperlind)
endfunction()
