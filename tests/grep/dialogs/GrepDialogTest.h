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
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WindowTestHelpers.h"

namespace greptest
{
using siltmorran::MainWindow_CL;

// Runs a search from the dialog as the search button does; returns the result box's text
// (and its icon through type when given).
inline std::wstring RunSearch(MainWindow_CL& dialog, const std::wstring& folder, const wchar_t* filter,
                              const wchar_t* hexPattern, UINT* type = nullptr)
{
    dialog.PathEdit()->SetText(folder.c_str());
    SetWindowTextW(dialog.Panel().PatternEdit(), hexPattern);
    HWND filterEdit = reinterpret_cast<HWND>(SendMessageW(dialog.FilterCombo()->Window(), CBEM_GETEDITCONTROL, 0, 0));
    SetWindowTextW(filterEdit, filter);
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    dialog.StartSearch();
    std::vector<RecordedMessageBox> shown = boxes.Boxes();
    if (shown.size() != 1)
    {
        ADD_FAILURE() << "expected one message box, saw " << shown.size();
        return L"";
    }
    EXPECT_EQ(L"検索結果", shown[0].caption);
    EXPECT_EQ(dialog.Window(), shown[0].owner);
    if (type)
        *type = shown[0].type;
    return shown[0].text;
}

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
    std::wstring CellText(int item, int column) { return ListCellText(main.ResultList()->Window(), item, column); }

    ScratchFolder scratch;
    MainWindow_CL main;
};
}
