# Cross toolchain for the shipped programs: 32-bit Windows, mingw-w64 with posix threads.
set(TOOL_PREFIX i686-w64-mingw32)
set(SUITE_WINE /usr/lib/wine/wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
