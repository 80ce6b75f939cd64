#pragma once
// The installer's main dialog on a data folder of the test's own, shown modelessly so that a
// test can work it directly, with files dropped on it as the shell drops them.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "editor/options/theme/ThemeHelper.h"
#include "installer/dialogs/MainWindow.h"
#include "library/controls/ListView.h"
#include "tests/installer/InstallerTestFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WindowTestHelpers.h"

namespace installertest
{
class MainDialogTest : public WindowTest
{
protected:
    HWND Open()
    {
        HWND dialog = main.CreateModeless(0, 0, nullptr);
        PumpMessages();
        return dialog;
    }
    void Drop(const std::vector<std::wstring>& paths)
    {
        SendMessageW(main.Window(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(paths)), 0);
    }
    int Rows() { return static_cast<int>(SendMessageW(main.ThemeList()->Window(), LVM_GETITEMCOUNT, 0, 0)); }
    std::vector<std::wstring> Table()
    {
        std::vector<std::wstring> rows;
        for (int row = 0; row < Rows(); ++row)
            rows.push_back(ListCellText(main.ThemeList()->Window(), row, 0) + L" | " +
                           ListCellText(main.ThemeList()->Window(), row, 1));
        return rows;
    }
    // An archive in the scratch folder made of the entries.
    std::wstring Archive(const std::wstring& name, const std::vector<TestZipEntry>& entries)
    {
        std::wstring path = scratch.File(name);
        EXPECT_TRUE(WriteArchive(path, entries));
        return path;
    }

    DataFolder data;
    LogCapture log;
    ScratchFolder scratch;
    installer::MainWindow_CL main;
};
}
