#pragma once
// Where a file the user opens goes: each editor process holds one document and a file is
// open in one editor at most. The main window's OpenFile follows the step decided here.
#include <windows.h>

#include <string>

enum class OpenStep_EN
{
    RaiseHolder,     // an editor (this one too) has the file: it comes to the front
    StartNewEditor,  // this editor holds a document: a new editor process opens the file
    OpenHere,        // this editor holds nothing: its dump view opens the file and reports failures
    Refuse,          // this editor holds a document and the file cannot be opened: reported here
};

// What opening the path for reading meets.
struct OpenablePath_ST
{
    bool exists = false;
    // 0, or why the path cannot be opened for reading (a folder, no access, locked).
    HRESULT openError = 0;
};

OpenablePath_ST CheckOpenable(const std::wstring& path);

// heldByEditor: some editor's registry record names the path; documentHeld: this editor has
// an open document, or an untitled one with edits that can be undone. A path that cannot be
// opened is refused here rather than handed to a new editor, which would open empty.
OpenStep_EN DecideOpen(bool heldByEditor, bool documentHeld, const OpenablePath_ST& path);

// The report of a refused path, in the words the dump view uses for the same failures.
void ReportUnopenable(HWND owner, const OpenablePath_ST& path);

// Restores the editor window that has the file when it is minimised, brings it to the top
// and tells the user there, over that window.
void RaiseHolder(HWND holder);
