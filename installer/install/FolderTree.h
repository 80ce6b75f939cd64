#pragma once
// Deleting and moving whole theme folders.
#include <windows.h>

#include <string>

// Deletes a folder with everything in it; 0, or the first failure as an HRESULT (the rest
// stays). A linked folder inside is removed as a link: what it points to is not entered.
// Read-only files are not made writable, so they fail the deletion.
HRESULT DeleteFolderTree(const std::wstring& folder);

// Whether DeleteFolderTree would delete the whole folder: 0, or the failure it would meet
// first (a read-only entry, or a file that cannot be opened for deletion, such as one that
// another program holds), found without deleting anything.
HRESULT CanDeleteFolderTree(const std::wstring& folder);

// Moves a folder to target, which must not exist. Where the system cannot move it (access
// denied, or another volume) the folder is copied instead and stays where it was; a copy
// that fails is removed again. 0, or the failure as an HRESULT.
HRESULT MoveOrCopyFolder(const std::wstring& folder, const std::wstring& target);
