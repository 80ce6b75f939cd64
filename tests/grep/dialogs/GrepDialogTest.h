#pragma once
// A main dialog of the grep tool on a throwaway settings file, shown modelessly so that a
// test can work it directly; the helpers read its controls.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "grep/dialogs/MainWindow.h"
#include "library/controls/ComboBox.h"
#include "library/settings/Inifile.h"
#include "library/controls/ListView.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WindowTestHelpers.h"

namespace greptest
{
class GrepDialogTest : public WindowTest
{
protected:
    void SetUp() override { InitInifile(scratch.File(L"Siltmorran.ini")); }

    HWND Open()
    {
        HWND dialog = main.CreateModeless(0, 0, nullptr);
        PumpMessages();
        return dialog;
    }
    static int Count(HWND combo) { return static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0)); }
    static int Selection(HWND combo) { return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)); }
    static SIZE SizeOf(const RECT& rect) { return SIZE{rect.right - rect.left, rect.bottom - rect.top}; }
    std::wstring Setting(const wchar_t* section, const wchar_t* key)
    {
        return g_Inifile.GetString(section, key, L"(none)");
    }
    std::wstring CellText(int item, int column)
    {
        wchar_t buffer[512] = L"";
        LVITEMW request = {};
        request.iSubItem = column;
        request.pszText = buffer;
        request.cchTextMax = 512;
        SendMessageW(main.ResultList()->Window(), LVM_GETITEMTEXTW, static_cast<WPARAM>(item),
                     reinterpret_cast<LPARAM>(&request));
        return buffer;
    }

    ScratchFolder scratch;
    siltmorran::MainWindow_CL main;
};
}
