#pragma once
// The install step proper: the unpacked theme is checked with the editor's own theme
// reader and moved into the themes folder under its themeName, replacing a theme of that
// name. Only a target that is a plain folder directly in the themes folder, and the folders
// that replaced themes left aside there, are ever deleted.
#include <windows.h>

#include <string>

// The application name a theme's theme.json must give.
const wchar_t THEME_APPLICATION_NAME[] = L"Corvelnaut";

// 0 when the theme in unpackedFolder now lies in themesFolder (created when missing);
// S_FALSE when it does but the installed theme it replaced could not be deleted whole (what
// is left stands aside, is never listed, and goes at a later sweep); else the failure,
// logged (the reader's trace lines and errors included) with a line that says why the
// install was refused, which *reason (when given) then holds too. Folders left aside by
// earlier installs are swept first.
HRESULT InstallThemeFolder(const std::wstring& unpackedFolder, const std::wstring& themesFolder,
                           std::wstring* reason = nullptr);

// Deletes the folders that replaced themes left aside in the themes folder; one that cannot
// be deleted whole (a file of it is still held open) is logged and left for a later sweep.
void RemoveAsideThemeFolders(const std::wstring& themesFolder);
