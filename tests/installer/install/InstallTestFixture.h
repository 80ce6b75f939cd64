#pragma once
// The install and uninstall procedures on a data folder of the test's own, with an unpacked
// theme ready, the log captured and the message boxes answered by the test.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "installer/install/ThemeInfoDialog.h"
#include "tests/installer/InstallerTestFiles.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/WindowTestHelpers.h"

namespace installertest
{
const wchar_t INFO_CAPTION[] = L"お知らせ";

// The dialog with the log's opening recorded instead of done.
class RecordingThemeDialog : public ThemeInfoDialog_CL
{
public:
    using ThemeInfoDialog_CL::ThemeInfoDialog_CL;
    void OpenLog(const std::wstring& path) override { openedLogs.push_back(path); }
    std::vector<std::wstring> openedLogs;
};

class InstallTest : public WindowTest
{
protected:
    void SetUp() override
    {
        unpacked = scratch.File(L"unpacked");
        ASSERT_TRUE(WriteThemeFolder(unpacked, ThemeJsonOf(L"Spring")));
        ASSERT_TRUE(WriteThemeFolder(data.Theme(L"Installed"), ThemeJsonOf(L"Installed")));
    }
    bool Installed(const std::wstring& name) { return FileExists(data.Theme(name) + L"\\theme.json"); }

    // Runs the procedure with the message boxes answered in order; returns what each box
    // said, as "caption: text", and their types through types.
    std::vector<std::wstring> WithBoxes(std::vector<int> answers, const std::function<void()>& procedure,
                                        std::vector<UINT>* types = nullptr)
    {
        MessageBoxRecorder boxes;
        for (int answer : answers)
            boxes.Expect(answer);
        procedure();
        std::vector<std::wstring> texts;
        for (const RecordedMessageBox& box : boxes.Boxes())
        {
            texts.push_back(box.caption + L": " + box.text);
            if (types)
                types->push_back(box.type);
        }
        return texts;
    }

    // Runs the dialog modally and presses its action button; returns what DoModal gave.
    static INT_PTR RunAndPress(ThemeInfoDialog_CL& dialog)
    {
        DialogDriver driver;
        driver.OnNextDialog([&](DialogView& view) { view.Click(dialog.ActionButton()->Window()); });
        INT_PTR result = dialog.DoModal(0, 0, nullptr);
        EXPECT_EQ(1u, driver.Done());
        return result;
    }

    DataFolder data;
    LogCapture log;
    ScratchFolder scratch;
    std::wstring unpacked;
};
}
