#pragma once
// The install step proper: the unpacked theme is checked with the editor's own theme
// reader and moved into the themes folder under its themeName, replacing a theme of that
// name. Only a target that is a plain folder directly in the themes folder is ever deleted.
#include <windows.h>

#include <string>

// The application name a theme's theme.json must give.
const wchar_t THEME_APPLICATION_NAME[] = L"Corvelnaut";

// 0 when the theme in unpackedFolder now lies in themesFolder (created when missing); else
// the failure, logged (the reader's trace lines and errors included).
HRESULT InstallThemeFolder(const std::wstring& unpackedFolder, const std::wstring& themesFolder);
