#pragma once
// One choice of the search folder with the shell's folder browser, the current folder
// preselected.
#include <windows.h>

#include <string>

class FolderSelectDialog_CL
{
public:
    explicit FolderSelectDialog_CL(const std::wstring& initialFolder) : m_initialFolder(initialFolder) {}
    virtual ~FolderSelectDialog_CL() = default;

    // Shows the browser over owner; true with the chosen folder's path, false when the user
    // cancelled or the choice has no file-system path.
    bool Run(HWND owner, std::wstring* folder);

    static int CALLBACK BrowseCallbackProc(HWND window, UINT message, LPARAM lParam, LPARAM data);

private:
    std::wstring m_initialFolder;
};
