#pragma once
// A dropped theme archive on its way in: recognised by its extension, unpacked into a
// fresh folder in the temporary folder, and checked for the two files every theme has.
#include <string>

enum ThemeUnpack_EN
{
    THEME_UNPACKED = 0,       // license.html and theme.json lie in the folder
    THEME_FILES_MISSING = 1,  // unpacked, but one of the two is missing
    THEME_DAMAGED = 2,        // no whole archive, or an entry that could not be unpacked
};

// Whether the text from the path's last '.' to its end is ".zip" in any case.
bool HasZipExtension(const std::wstring& path);
// Creates a new empty folder in the temporary folder, named like a temporary file from the
// prefix "Quillimond"; at most 1000 names are tried. Its path, or empty when none was had.
std::wstring MakeUnpackFolder();
// Unpacks the archive into folder and looks for license.html and theme.json directly in it.
// What failed is logged.
ThemeUnpack_EN UnpackThemeArchive(const std::wstring& archive, const std::wstring& folder);
// Whether license.html and theme.json both exist directly in folder.
bool HasThemeFiles(const std::wstring& folder);
