#pragma once
// Windows version test, the shell's special folders, and opening documents and web pages
// through the shell.
#include <string>

// True on a workstation edition of Windows 6.minor or later; a negative minor is not tested.
bool IsClientWindows6OrLater(int minor);
// True when "c:\MyHome.txt" exists: a developer's machine, where ShellOpen stays quiet.
bool HasDeveloperMarkerFile();
// Opens a file or web address with the shell's default verb, unless HasDeveloperMarkerFile.
void ShellOpen(const std::wstring& target);
// The current path of a special folder (CSIDL_DESKTOP, CSIDL_PERSONAL, ...); empty when the
// system cannot tell.
std::wstring GetShellFolderPath(int csidl);
