// The settings sheet: pages in order with their captions, apply notifications in page order
// to the pages the user opened, what OK, Apply, Cancel and Esc return, and the owner variable.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/options/sheet/PropSheet.h"
#include "editor/options/sheet/PropPageBase.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/EscapeKey.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
using PropSheetTest = WindowTest;

// A page that logs its creation and its apply notifications.
class LoggingPage : public PropPageBase_CL
{
public:
    // The pages of a sheet write into one shared log, so its order shows the order across pages.
    // The page keeps only a pointer, so the log has to outlive it.
    LoggingPage(std::vector<std::wstring>* log, const wchar_t* name) : m_log(log), m_name(name) {}

    void OnInitPage(HWND) override { m_log->push_back(m_name + L" init"); }
    // The text is the page's name plus the event, so a page called "first" logs "first apply". The
    // expected lists in the tests compare these strings exactly.
    void OnApply() override { m_log->push_back(m_name + L" apply"); }

private:
    std::vector<std::wstring>* m_log;
    std::wstring m_name;
};

// A page gets its window when it is first shown, so callers use index 0, which opens with the
// sheet, or select the tab beforehand.
HWND PageWindow(HWND sheet, int index)
{
    return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_INDEXTOHWND, index, 0));
}

std::vector<std::wstring> TabTexts(HWND sheet)
{
    HWND tab = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
    std::vector<std::wstring> texts;
    int count = static_cast<int>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        texts.push_back(TabText(tab, i));
    return texts;
}

// One sheet with three pages, built new for each run so that the log starts empty. Member order
// matters: the pages take the address of the log and the sheet that of the owner, and destruction
// in reverse removes the sheet before its pages and the pages before the log. A copy would still
// point into the original.
struct SheetRun
{
    std::vector<std::wstring> log;
    LoggingPage first{&log, L"first"};
    LoggingPage second{&log, L"second"};
    LoggingPage third{&log, L"third"};
    HWND owner = nullptr;
    PropSheet_CL sheet{&owner};

    SheetRun()
    {
        // The order of these calls gives the tab indexes: 0, 1 and 2, which the tests use to reach
        // a page.
        sheet.AddPage(&first, L"アプリ設定");
        sheet.AddPage(&second, L"表示設定");
        sheet.AddPage(&third, L"印刷設定");
    }
};

TEST_F(PropSheetTest, ShowsThePagesInOrderUnderItsCaptionAndPublishesTheSheet)
{
    TestParentWindow parent(700, 600);
    SheetRun run;
    DialogDriver driver;
    HWND seenSheet = nullptr;
    // Registered before Run, because Run returns only when the sheet is closed. The callback works
    // the open sheet from inside that call and has to close it.
    driver.OnNextDialog([&](DialogView& view) {
        seenSheet = view.Window();
        EXPECT_EQ(Utf8(view.Title()), Utf8(L"アプリ設定"));
        EXPECT_EQ(GetWindow(view.Window(), GW_OWNER), parent.Window());
        const std::vector<std::wstring> tabs = TabTexts(view.Window());
        ASSERT_EQ(tabs.size(), 3u);
        EXPECT_EQ(Utf8(tabs[0]), Utf8(L"アプリ設定"));
        EXPECT_EQ(Utf8(tabs[1]), Utf8(L"表示設定"));
        EXPECT_EQ(Utf8(tabs[2]), Utf8(L"印刷設定"));
        // The owner variable is read while the sheet is open, since it has to hold the sheet's
        // window during that time.
        EXPECT_EQ(run.owner, view.Window());
        view.Click(view.Item(IDCANCEL));
    });
    // A cancelled sheet without an applied change returns 0.
    EXPECT_EQ(run.sheet.Run(parent.Window(), L"アプリ設定"), 0);
    // Shows that the callback ran; without it the checks inside would be skipped unnoticed.
    EXPECT_EQ(driver.Done(), 1u);
    EXPECT_NE(seenSheet, nullptr);
    // Only the page shown first was created; nothing was applied.
    EXPECT_EQ(run.log, std::vector<std::wstring>{L"first init"});
}

TEST_F(PropSheetTest, OkAppliesTheOpenedPagesInPageOrderAndReportsTheChange)
{
    TestParentWindow parent(700, 600);
    SheetRun run;
    DialogDriver driver;
    driver.OnNextDialog([&](DialogView& view) {
        HWND sheet = view.Window();
        // The third page is opened before the first changes; the second is never opened.
        SendMessageW(sheet, PSM_SETCURSEL, 2, 0);
        // Returning to the first page leaves the third one created, so both take part when OK is
        // clicked.
        SendMessageW(sheet, PSM_SETCURSEL, 0, 0);
        MarkPageChanged(PageWindow(sheet, 0));
        EXPECT_TRUE(view.IsEnabled(view.Item(0x3021))) << "the apply button follows a change";
        view.Click(view.Item(IDOK));
    });
    EXPECT_GT(run.sheet.Run(parent.Window(), L"アプリ設定"), 0);
    // The third page is applied although only the first was marked as changed: having been opened
    // is what counts. The second page was never created and so appears in neither phase.
    const std::vector<std::wstring> expected = {L"first init", L"third init", L"first apply", L"third apply"};
    EXPECT_EQ(run.log, expected);
}

TEST_F(PropSheetTest, ApplyCountsAsConfirmedHoweverTheSheetIsLeft)
{
    TestParentWindow parent(700, 600);
    struct Case
    {
        const char* name;
        int closingButton;
        std::vector<std::wstring> log;
    };
    // The log column lists what each way of closing leaves behind. OK sends a second apply after
    // the button's own, while Cancel adds none and takes nothing back.
    const Case cases[] = {
        {"apply, then OK applies again", IDOK, {L"first init", L"first apply", L"first apply"}},
        {"apply, then cancel", IDCANCEL, {L"first init", L"first apply"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SheetRun run;
        DialogDriver driver;
        driver.OnNextDialog([&](DialogView& view) {
            MarkPageChanged(PageWindow(view.Window(), 0));
            view.Click(view.Item(0x3021));
            EXPECT_FALSE(view.IsEnabled(view.Item(0x3021))) << "nothing left to apply";
            view.Click(view.Item(c.closingButton));
        });
        // The cancel row expects a positive result too, because its change was already applied
        // before the sheet closed.
        EXPECT_GT(run.sheet.Run(parent.Window(), L"アプリ設定"), 0);
        EXPECT_EQ(run.log, c.log);
        // Applied() stays 1 even in the row whose log holds two applies, so it tells that the page
        // was applied and not how often. The second page was never opened and stays at 0.
        EXPECT_EQ(run.first.Applied(), 1);
        EXPECT_EQ(run.second.Applied(), 0);
    }
}

TEST_F(PropSheetTest, CancelAfterAChangeAppliesNothing)
{
    TestParentWindow parent(700, 600);
    SheetRun run;
    DialogDriver driver;
    driver.OnNextDialog([&](DialogView& view) {
        MarkPageChanged(PageWindow(view.Window(), 0));
        view.Click(view.Item(IDCANCEL));
    });
    EXPECT_EQ(run.sheet.Run(parent.Window(), L"アプリ設定"), 0);
    EXPECT_EQ(run.log, std::vector<std::wstring>{L"first init"});
}

TEST_F(PropSheetTest, EscAfterAChangeAppliesNothingWhereverTheFocusIs)
{
    TestParentWindow parent(700, 600);
    // Held outside the callbacks because the log is read after the sheet has returned, in a
    // different callback from the one that created the run.
    std::unique_ptr<SheetRun> run;
    std::vector<std::wstring> kinds;
    // The three callbacks open the sheet, change its first page, and check the outcome for the
    // kind of control that had the focus.
    EscapeFromEveryKind(
        [&] {
            // Each round gets a new run; with a reused one the log would hold the init lines of
            // earlier rounds.
            run.reset(new SheetRun);
            return static_cast<INT_PTR>(run->sheet.Run(parent.Window(), L"アプリ設定"));
        },
        [](DialogView& view) { MarkPageChanged(PageWindow(view.Window(), 0)); },
        [&](const std::wstring& kind, INT_PTR result) {
            kinds.push_back(kind);
            EXPECT_EQ(0, result);
            EXPECT_EQ(run->log, std::vector<std::wstring>{L"first init"});
        });
    // The tab control and the sheet's buttons at least.
    EXPECT_GE(kinds.size(), 2u);
}

TEST_F(PropSheetTest, ASheetWithoutPagesFailsWithoutShowingAnything)
{
    HWND owner = nullptr;
    PropSheet_CL sheet(&owner);
    // E_FAIL is negative, so a caller can tell it from 0 for a cancelled sheet and from the
    // positive result of an applied one.
    EXPECT_EQ(sheet.Run(nullptr, L"アプリ設定"), E_FAIL);
    EXPECT_EQ(owner, nullptr);
}

TEST_F(PropSheetTest, TheVersionSheetRunsAgainWithTheSamePageObject)
{
    TestParentWindow parent(700, 600);
    std::vector<std::wstring> log;
    // Declared outside the loop: the page object survives both rounds, while the sheet and the
    // owner variable are new in each.
    LoggingPage page(&log, L"version");
    for (int round = 0; round < 2; ++round)
    {
        HWND owner = nullptr;
        PropSheet_CL sheet(&owner);
        sheet.AddPage(&page, L"バージョン情報");
        DialogDriver driver;
        driver.OnNextDialog([&](DialogView& view) {
            EXPECT_EQ(Utf8(view.Title()), Utf8(L"バージョン情報"));
            view.Click(view.Item(IDOK));
        });
        sheet.Run(parent.Window(), L"バージョン情報");
        EXPECT_EQ(driver.Done(), 1u);
        EXPECT_EQ(page.Window(), nullptr) << "the page's window is gone once the sheet returned";
    }
    // The second init shows that the page's window is created again for the second sheet. OK sends
    // an apply although nothing was marked as changed.
    const std::vector<std::wstring> expected = {L"version init", L"version apply", L"version init", L"version apply"};
    EXPECT_EQ(log, expected);
}
}
