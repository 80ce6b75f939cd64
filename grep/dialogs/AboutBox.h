#pragma once
// The grep tool's about box (dialog resource 103) and its version.
#include <windows.h>

#include <string>

#define GREP_VERSION L"1.3.0"

// "Siltmorran, Version " and the version with full-width full stops.
std::wstring AboutVersionLine();
// Runs the about box modally over owner.
INT_PTR ShowAboutBox(HWND owner);
