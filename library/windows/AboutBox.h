#pragma once
// The about box of a dialog program: a dialog resource whose version line is filled in
// when it opens.
#include <windows.h>

#include <string>

// program followed by ", Version " and the version with full-width full stops
// ("Siltmorran, Version 1．3．0").
std::wstring VersionLineOf(const wchar_t* program, const wchar_t* version);
// Runs the dialog resource modally over owner with versionLine in the control versionId;
// OK and Cancel close it. Returns the button that closed it, or -1.
INT_PTR ShowResourceAboutBox(HWND owner, int dialogId, int versionId, const std::wstring& versionLine);
