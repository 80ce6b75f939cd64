#pragma once
// Which top-level windows belong to a running editor or grep tool, which must be closed
// before themes change under them.
#include <string>

// An editor's main window: class "MainWindowClass" (any case) and the editor's name in its
// title (exact case); a grep tool: the title "Siltmorran" (any case), whatever the class.
bool IsSuiteProgramWindow(const std::wstring& className, const std::wstring& title);
