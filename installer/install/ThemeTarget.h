#pragma once
// Where an installed theme goes: the folder named after its themeName directly in the
// themes folder. The name comes from an archive, and the folder is deleted before the
// theme is moved there, so only a name that is one plain folder name is taken.
#include <string>

// True for a name that is one folder name as it stands: not empty, not "." or "..", no path
// separator, drive, wildcard or control character, no trailing dot or space (which the
// system drops), and no device name such as "CON" or "LPT1.txt".
bool IsPlainFolderName(const std::wstring& name);

// themesFolder + "\\" + themeName when the name is plain, that path, resolved, lies
// directly in the themes folder, and an entry already there has that name as its own long
// name (not as its short alias); empty otherwise.
std::wstring ThemeInstallTarget(const std::wstring& themesFolder, const std::wstring& themeName);
