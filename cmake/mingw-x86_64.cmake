# Cross toolchain for running the tests on machines whose kernel cannot execute
# 32-bit programs (and so cannot run 32-bit Wine): the same sources as 64-bit
# Windows programs under 64-bit Wine.
set(TOOL_PREFIX x86_64-w64-mingw32)
set(SUITE_WINE /usr/lib/wine/wine64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
