#pragma once
// Reading and working the controls of settings pages from a test, as a user would change
// them: selections that notify the page, list cells, combo items, and the sheet's pages.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <string>
#include <vector>

#include "tests/support/WindowTestHelpers.h"

// The page window at a tab index of a running sheet.
inline HWND SheetPage(HWND sheet, int index)
{
    return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_INDEXTOHWND, static_cast<WPARAM>(index), 0));
}

// Opens the tab (creating its page when it was never shown) and returns the page.
inline HWND OpenSheetPage(HWND sheet, int index)
{
    SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
    return SheetPage(sheet, index);
}

inline void PressSheetButton(HWND sheet, int button)
{
    SendMessageW(sheet, PSM_PRESSBUTTON, static_cast<WPARAM>(button), 0);
}

inline int ListImage(HWND list, int row)
{
    LVITEMW request = {};
    request.mask = LVIF_IMAGE;
    request.iItem = row;
    SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&request));
    return request.iImage;
}

inline int ListRows(HWND list)
{
    return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

// Column 0 of every row.
inline std::vector<std::wstring> ListColumn(HWND list, int column = 0)
{
    std::vector<std::wstring> texts;
    for (int row = 0; row < ListRows(list); ++row)
        texts.push_back(ListCellText(list, row, column));
    return texts;
}

inline int ListSelection(HWND list)
{
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

// Selects the row as a click would: the list tells its parent (LVN_ITEMCHANGED).
inline void ClickListRow(HWND list, int row)
{
    LVITEMW state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
}

inline void ClearListSelection(HWND list)
{
    LVITEMW state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = 0;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
}

inline int ComboSelection(HWND combo)
{
    return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
}

inline int ComboCount(HWND combo)
{
    return static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
}

inline std::wstring ComboItem(HWND combo, int index)
{
    wchar_t buffer[512] = L"";
    COMBOBOXEXITEMW item = {};
    item.mask = CBEIF_TEXT;
    item.iItem = index;
    item.pszText = buffer;
    item.cchTextMax = 512;
    SendMessageW(combo, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return buffer;
}

inline std::vector<std::wstring> ComboItems(HWND combo)
{
    std::vector<std::wstring> items;
    for (int i = 0; i < ComboCount(combo); ++i)
        items.push_back(ComboItem(combo, i));
    return items;
}

// Chooses an entry as the user would: the selection changes and the parent hears of it.
inline void ChooseComboItem(HWND combo, int index)
{
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
}
