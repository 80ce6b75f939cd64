# One static library per source folder, made of every .cpp in it. Files named
# *Main.cpp hold a program's entry point and belong to the program, not the library.
# A folder without sources yet gives no target.
set(SUITE_LIBRARIES "")

function(suite_library name folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "Main\\.cpp$")
    if(NOT sources)
        return()
    endif()
    add_library(${name} STATIC ${sources})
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
