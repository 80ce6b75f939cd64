# System libraries the editor's options use (themes: GDI+ pictures, DirectShow voices;
# update check: WinINet; printing: the print dialogs and the spooler); the editor links
# them through this library.
target_link_libraries(${name} PUBLIC gdiplus ole32 strmiids wininet comdlg32 winspool)

# The server asked for the version file: a setting of the build. Empty: no update check.
set(CORVELNAUT_UPDATE_HOST "" CACHE STRING "Host name of the server that holds Corvelnaut/Version.txt")
target_compile_definitions(${name} PRIVATE "CORVELNAUT_UPDATE_HOST=\"${CORVELNAUT_UPDATE_HOST}\"")

# picojson is header-only from Debian's picojson-dev. Its folder /usr/include also holds the
# build machine's C library headers, which must never shadow the cross compiler's, so the
# one header is copied into the build folder and that folder is searched instead.
find_file(PICOJSON_HEADER picojson.h PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT PICOJSON_HEADER)
    message(FATAL_ERROR "picojson.h not found in /usr/include (package picojson-dev)")
endif()
configure_file(${PICOJSON_HEADER} ${CMAKE_BINARY_DIR}/dependencies/picojson/picojson.h COPYONLY)
target_include_directories(${name} SYSTEM PRIVATE ${CMAKE_BINARY_DIR}/dependencies/picojson)
