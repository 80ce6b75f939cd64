#pragma once
// Starting another editor process for a file, as the open command does when this editor
// already holds a document.
#include <windows.h>

#include <string>

// Starts program (the editor's own path) with the quoted path as its argument. A failure is
// reported to the user over owner and returned; 0 once the process was started.
HRESULT StartEditorForFile(HWND owner, const std::wstring& program, const std::wstring& path);
