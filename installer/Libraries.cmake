# zlib's raw inflate unpacks theme archives: the static library from the mingw sysroot.
if(NOT ZLIB_STATIC)
    message(FATAL_ERROR "zlib for mingw-w64 not found (package libz-mingw-w64-dev)")
endif()
target_link_libraries(${name} PUBLIC ${ZLIB_STATIC})
