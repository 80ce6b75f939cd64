#pragma once
// The whole of Corvelnaut from its entry to its exit: the application state, the suite's
// running mark, COM, OLE, the common controls and GDI+, the main window and its message loop.
#include <windows.h>

// Shown when every registry record is taken.
constexpr const wchar_t* INSTANCE_LIMIT_MESSAGE = L"Corvelnautが、起動できる最大数になりました。これ以上起動できません。";
constexpr const wchar_t* INSTANCE_LIMIT_CAPTION = L"お知らせ";

// Width and height of the main window at start: the stored "WindowRect" when it lies on a
// present monitor and has a usable size, else 720 x 780.
SIZE InitialWindowSize();
// Returns the program's exit code: -1 when no registry record was free, else the quit
// message's code.
int RunEditor(HINSTANCE instance);
