#pragma once
// The whole of Corvelnaut from its entry to its exit: the application state, the suite's
// running mark, COM, OLE, the common controls and GDI+, the main window and its message loop.
#include <windows.h>

// Shown when every registry record is taken.
constexpr const wchar_t* INSTANCE_LIMIT_MESSAGE = L"Corvelnautが、起動できる最大数になりました。これ以上起動できません。";
constexpr const wchar_t* INSTANCE_LIMIT_CAPTION = L"お知らせ";

// Width and height of the main window at start: the stored "WindowRect" when it lies on a
// present monitor and has a usable size, else the first-start size.
SIZE InitialWindowSize();
// The size without a stored one: 780 pixels high, and wide enough for one whole row of 16
// bytes in the dump font of the settings (at least 720), both within the work area.
SIZE FirstStartWindowSize();
// Returns the program's exit code: -1 when no registry record was free, else the quit
// message's code.
int RunEditor(HINSTANCE instance);
