// The progress dialog of a search: its look, the progress it shows, ending by itself, and
// cancelling while the worker is busy, by the button or by Esc.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "grep/dialogs/FindDialog.h"
#include "grep/scan/SearchResults.h"
#include "tests/grep/GrepTestFiles.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/EscapeKey.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WindowTestHelpers.h"

using namespace greptest;

namespace
{
class FindDialog : public WindowTest
{
protected:
    void SetUp() override
    {
        tree = scratch.File(L"tree");
        ASSERT_TRUE(MakeFolder(tree));
        ASSERT_TRUE(WriteBytes(tree + L"\\a.bin", {0x41, 0x42, 0x41, 0x42}));
        ASSERT_TRUE(WriteBytes(tree + L"\\b.bin", {0x00, 0x41, 0x42}));
    }
    SearchRequest_ST Request(std::vector<uint8_t> pattern, const std::wstring& folder)
    {
        SearchRequest_ST request;
        request.pattern = pattern;
        request.folder = folder;
        request.filter = L"*.*";
        request.subfolders = 1;
        return request;
    }

    ScratchFolder scratch;
    std::wstring tree;
    TestParentWindow owner;
    SearchResults_CL results;
};
}

TEST_F(FindDialog, ShowsTheFileAndTheCountAndEndsByItself)
{
    FindDialog_CL progress(results);
    progress.SetSearch(Request({0x41, 0x42}, tree));
    DialogDriver driver;
    std::wstring title, initialCount, shownCount, shownFile;
    SIZE size = {};
    LONG_PTR style = 0;
    // The worker waits for the store's section, so the dialog is seen before the walk ends.
    results.Section().Enter();
    bool released = false;
    driver.OnNextDialog([&](DialogView& dialog) {
        title = dialog.Title();
        RECT rect;
        GetWindowRect(dialog.Window(), &rect);
        size = SIZE{rect.right - rect.left, rect.bottom - rect.top};
        style = StyleOf(dialog.Window());
        initialCount = WindowText(progress.HitCountStatic()->Window());
        results.Section().Leave();
        released = true;
        // The walk ends the dialog by itself; the display then shows where it stopped.
        EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(dialog.Window()); }));
        progress.RefreshProgress();
        shownCount = WindowText(progress.HitCountStatic()->Window());
        shownFile = WindowText(progress.CurrentFileStatic()->Window());
    });
    EXPECT_EQ(0, progress.DoModal(0, 0, owner.Window()));
    if (!released)
        results.Section().Leave();
    EXPECT_EQ(1u, driver.Done());
    EXPECT_FALSE(progress.IsCancelled());
    EXPECT_EQ(L"検索中", title);
    // 480 x 100 at least, more where the font needs it.
    EXPECT_GE(size.cx, 480);
    EXPECT_GE(size.cy, 100);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_EQ(L"一致件数 : 0件", initialCount);
    EXPECT_EQ(L"一致件数 : 3件", shownCount);
    EXPECT_TRUE(shownFile == L"a.bin" || shownFile == L"b.bin");
    EXPECT_EQ(3u, results.HitCount());
}

TEST_F(FindDialog, CancelEndsTheDialogWhileTheWorkerIsBusy)
{
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(WriteBytes(tree + L"\\f" + std::to_wstring(i) + L".bin", {0x41, 0x42}));
    FindDialog_CL progress(results);
    progress.SetSearch(Request({0x41, 0x42}, tree));
    DialogDriver driver;
    driver.OnNextDialog([&](DialogView& dialog) {
        EXPECT_EQ(L"一致件数 : 0件", WindowText(progress.HitCountStatic()->Window()));
        dialog.Click(progress.CancelButton()->Window());
    });
    {
        // Holding the store's section keeps the worker at its first file until the dialog
        // has been cancelled.
        CriticalSection_CL::Lock hold(results.Section());
        EXPECT_EQ(0, progress.DoModal(0, 0, owner.Window()));
        EXPECT_TRUE(progress.IsCancelled());
        EXPECT_EQ(0u, results.HitCount());
    }
    progress.Stop(); // the worker notices the flag before its first read and quits
    EXPECT_FALSE(progress.IsRunning());
    EXPECT_EQ(0u, results.HitCount());
}

TEST_F(FindDialog, ClosingTheDialogCancelsToo)
{
    FindDialog_CL progress(results);
    progress.SetSearch(Request({0x41, 0x42}, tree));
    DialogDriver driver;
    driver.OnNextDialog([&](DialogView& dialog) { dialog.Close(); });
    {
        CriticalSection_CL::Lock hold(results.Section());
        EXPECT_EQ(0, progress.DoModal(0, 0, owner.Window()));
    }
    EXPECT_TRUE(progress.IsCancelled());
}

TEST_F(FindDialog, EscCancelsLikeTheButton)
{
    std::unique_ptr<FindDialog_CL> progress;
    EscapeFromEveryKind(
        [&] {
            progress.reset(new FindDialog_CL(results));
            progress->SetSearch(Request({0x41, 0x42}, tree));
            // Holding the store's section keeps the worker at its first file: only the key
            // can end the dialog.
            CriticalSection_CL::Lock hold(results.Section());
            return progress->DoModal(0, 0, owner.Window());
        },
        nullptr,
        [&](const std::wstring&, INT_PTR result) {
            EXPECT_EQ(0, result);
            EXPECT_TRUE(progress->IsCancelled());
        });
}

TEST_F(FindDialog, MissingFolderEndsAtOnceWithNothing)
{
    FindDialog_CL progress(results);
    progress.SetSearch(Request({0x41}, scratch.File(L"missing")));
    EXPECT_EQ(0, progress.DoModal(0, 0, owner.Window()));
    EXPECT_FALSE(progress.IsCancelled());
    EXPECT_EQ(0u, results.HitCount());
}
