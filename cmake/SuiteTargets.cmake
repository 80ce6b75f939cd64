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
