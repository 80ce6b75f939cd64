# System libraries the editor's options use; the editor links them through this library.
target_link_libraries(${name} PUBLIC wininet comdlg32 winspool gdiplus ole32)

# The server asked for the version file: a setting of the build. Empty: no update check.
set(CORVELNAUT_UPDATE_HOST "" CACHE STRING "Host name of the server that holds Corvelnaut/Version.txt")
target_compile_definitions(${name} PRIVATE "CORVELNAUT_UPDATE_HOST=\"${CORVELNAUT_UPDATE_HOST}\"")
