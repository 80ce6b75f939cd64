# System libraries the shared library uses; every program links them through it.
target_link_libraries(${name} PUBLIC comctl32 comdlg32 shlwapi shell32 ole32 oleaut32 uuid
                      gdiplus gdi32 user32 advapi32 kernel32 imm32 winmm version wininet)
# DirectShow's class and interface identifiers for the sound player.
target_link_libraries(${name} PUBLIC strmiids)
