// The entry points of the command dispatch: each opens its dialog over the view and leaves
// the view with the focus.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/app/dialogs/EditDialogs.h"
#include "tests/editor/app/dialogs/DialogBench.h"

// Runs each dialog entry point in turn over one shared view. The focus is put on the main window
// first, so the final focus check can only pass if the call itself moved it to the view. The
// callback is queued before the entry runs, because the call does not return until the dialog is
// closed. Inside it the title is noted, the dialog's owner is compared with the view's parent, and
// the dialog is closed unused.
TEST(EditDialogs, EachEntryOpensItsDialogAndGivesTheFocusBack)
{
    struct Case
    {
        const wchar_t* title;
        std::function<void(BinDump_CL&)> run;
    } cases[] = {
        {L"検索", [](BinDump_CL& view) { RunSearchDialog(view, false, nullptr); }},
        {L"不一致検索", [](BinDump_CL& view) { RunSearchDialog(view, true, nullptr); }},
        {L"敷き詰め", [](BinDump_CL& view) { RunFillDialog(view); }},
        {L"テキストの入力", [](BinDump_CL& view) { RunTextInputDialog(view); }},
        {L"ダンプイメージの保存", [](BinDump_CL& view) { RunDumpImageDialog(view, 1); }},
    };
    DialogBench bench("0123");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Utf8(c.title));
        SetFocus(bench.MainWindow());
        DialogDriver driver;
        std::wstring title;
        driver.OnNextDialog([&](DialogView& view) {
            title = view.Title();
            EXPECT_EQ(GetParent(bench.ViewWindow()), GetWindow(view.Window(), GW_OWNER));
            view.Close();
        });
        c.run(bench.view);
        EXPECT_EQ(1u, driver.Done());
        EXPECT_EQ(c.title, title);
        EXPECT_EQ(bench.ViewWindow(), GetFocus());
        EXPECT_EQ(bench.ViewWindow(), bench.view.m_DialogOwner);
    }
    // Closing the dialogs without using them must leave the bytes as they were.
    EXPECT_EQ("0123", bench.Bytes());
}
