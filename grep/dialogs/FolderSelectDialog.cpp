#include "grep/dialogs/FolderSelectDialog.h"

#include <objbase.h>
#include <shlobj.h>

namespace
{
// BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT | BIF_EDITBOX | BIF_NEWDIALOGSTYLE
const UINT BROWSE_FLAGS = 0x55;
}

int CALLBACK FolderSelectDialog_CL::BrowseCallbackProc(HWND window, UINT message, LPARAM, LPARAM data)
{
    if (message == BFFM_INITIALIZED && data)
        SendMessageW(window, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
}

bool FolderSelectDialog_CL::Run(HWND owner, std::wstring* folder)
{
    // The new dialog style needs COM on this thread, in an apartment.
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    BROWSEINFOW info = {};
    info.hwndOwner = owner;
    info.lpszTitle = L"検索あるフォルダを選択してください。";
    info.ulFlags = BROWSE_FLAGS;
    if (!m_initialFolder.empty())
    {
        info.lpfn = &FolderSelectDialog_CL::BrowseCallbackProc;
        info.lParam = reinterpret_cast<LPARAM>(m_initialFolder.c_str());
    }
    bool chosen = false;
    PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&info);
    if (item)
    {
        wchar_t path[MAX_PATH] = L"";
        // Virtual folders have no path: such a choice changes nothing.
        if (SHGetPathFromIDListW(item, path) && path[0])
        {
            *folder = path;
            chosen = true;
        }
        CoTaskMemFree(item);
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return chosen;
}
