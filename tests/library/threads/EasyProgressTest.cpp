// The progress dialog driven by scripted jobs on its worker: the bar's arithmetic as the
// job reports it, the delayed show, the cancel button and Esc, that only the job ends it, and
// that Run outlasts a dialog closed from outside until its job has ended.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "library/threads/EasyProgress.h"
#include "library/system/HighDpiHelper.h"
#include "tests/support/EscapeKey.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
class ScriptProgress : public EasyProgress_CL
{
public:
    explicit ScriptProgress(bool showCancel = true) : EasyProgress_CL(L"進行テスト", showCancel) {}
    ~ScriptProgress() override { JoinWorker(); }
    using EasyProgress_CL::Run;
    void Run(UINT_PTR, UINT_PTR) override
    {
        if (job)
            job(*this);
        PostClose();
    }
    void OnExit(int32_t) override {}
    void SetBarPos(int32_t position) override
    {
        barSends.push_back(position);
        EasyProgress_CL::SetBarPos(position);
    }
    INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const INT_PTR result = EasyProgress_CL::DialogProc(dialog, message, wParam, lParam);
        // Read on the user-interface thread before its loop runs: no timer can have fired yet.
        if (message == WM_INITDIALOG)
            GetWindowRect(dialog, &sizeAtSetUp);
        return result;
    }

    std::function<void(ScriptProgress&)> job;
    std::vector<int32_t> barSends;  // written by the worker, read after the run
    RECT sizeAtSetUp = {-1, -1, -1, -1};
};

int BarPos(ScriptProgress& progress)
{
    return static_cast<int>(SendMessageW(progress.BarWindow(), PBM_GETPOS, 0, 0));
}

RECT WindowRect(HWND window)
{
    RECT rect = {0, 0, 0, 0};
    GetWindowRect(window, &rect);
    return rect;
}

// Long enough for anything a test waits for, on a machine however busy.
constexpr DWORD PATIENCE_MS = 30000;

// Polls from the worker; true once done() holds.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (!done())
    {
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(10);
    }
    return true;
}

int Scaled(int pixels, bool x)
{
    HighDpiHelper_CL dpi;
    dpi.Init();
    return dpi.IsAware() ? pixels : MulDiv(pixels, x ? dpi.GetDpiX() : dpi.GetDpiY(), 96);
}

class EasyProgressTest : public WindowTest
{
protected:
    TestParentWindow owner{800, 600};
};
}

TEST_F(EasyProgressTest, BarFollowsDoneOverTotalAndSendsOnlyChanges)
{
    ScriptProgress progress;
    std::vector<int> positions;
    int rangeHigh = -1;
    size_t sendsBeforeTotal = 0;
    size_t sendsAfterHalf = 0;
    size_t sendsAfterZero = 0;
    progress.job = [&](ScriptProgress& p) {
        rangeHigh = static_cast<int>(SendMessageW(p.BarWindow(), PBM_GETRANGE, FALSE, 0));
        p.AddDone(5);  // no total yet: the bar stays at 0
        positions.push_back(BarPos(p));
        p.SetDone(0);
        sendsBeforeTotal = p.barSends.size();
        p.AddTotal(1000);  // done 0 of 1000: still 0, nothing to send
        p.AddDone(500);
        positions.push_back(BarPos(p));
        sendsAfterHalf = p.barSends.size();
        p.AddDone(0);
        sendsAfterZero = p.barSends.size();
        p.AddDone(499);
        positions.push_back(BarPos(p));
        p.SetDone(1000);
        positions.push_back(BarPos(p));
    };
    EXPECT_EQ(progress.Run(0, 0, owner.Window(), 0, 0), 0);
    EXPECT_EQ(rangeHigh, EasyProgress_CL::PROGRESS_STEPS);
    EXPECT_EQ(positions, (std::vector<int>{0, 1000, 1998, 2000}));
    EXPECT_EQ(sendsBeforeTotal, 0u);
    EXPECT_EQ(sendsAfterHalf, 1u);
    EXPECT_EQ(sendsAfterZero, 1u);
    EXPECT_EQ(progress.barSends, (std::vector<int32_t>{1000, 1998, 2000}));
    EXPECT_EQ(progress.GetTotal(), 1000);
    EXPECT_EQ(progress.GetDone(), 1000);
}

TEST_F(EasyProgressTest, WithoutDelayTheWindowHasItsSizeAtOnceAndNoCloseBox)
{
    ScriptProgress progress;
    RECT rect = {};
    LONG_PTR style = 0;
    progress.job = [&](ScriptProgress& p) {
        rect = WindowRect(p.Window());
        style = GetWindowLongPtrW(p.Window(), GWL_STYLE);
    };
    progress.Run(0, 0, owner.Window(), 0, 0);
    EXPECT_EQ(rect.right - rect.left, Scaled(EasyProgress_CL::WINDOW_WIDTH, true));
    EXPECT_EQ(rect.bottom - rect.top, Scaled(EasyProgress_CL::WINDOW_HEIGHT, false));
    EXPECT_EQ(style & (WS_SYSMENU | WS_MINIMIZEBOX), 0);
}

TEST_F(EasyProgressTest, AJobEndingWithinTheDelayNeverShowsTheWindow)
{
    ScriptProgress progress;
    // A delay that no job of this test outlasts, however busy the machine.
    progress.SetShowDelay(10 * 60 * 1000);
    LONG widest = -1;
    LONG tallest = -1;
    progress.job = [&](ScriptProgress& p) {
        for (int i = 0; i < 30; ++i)
        {
            const RECT rect = WindowRect(p.Window());
            widest = std::max(widest, rect.right - rect.left);
            tallest = std::max(tallest, rect.bottom - rect.top);
            Sleep(10);
        }
    };
    EXPECT_EQ(progress.Run(0, 0, owner.Window(), 0, 0), 0);
    EXPECT_EQ(progress.sizeAtSetUp.right - progress.sizeAtSetUp.left, 0);
    EXPECT_EQ(widest, 0);
    EXPECT_EQ(tallest, 0);
}

TEST_F(EasyProgressTest, AJobOutlastingTheDelayShowsTheWindowCentredOnTheOwner)
{
    ScriptProgress progress;
    progress.SetShowDelay(100);
    RECT shown = {};
    bool appeared = false;
    progress.job = [&](ScriptProgress& p) {
        appeared = WaitFor([&] { return WindowRect(p.Window()).right > WindowRect(p.Window()).left; }, PATIENCE_MS);
        shown = WindowRect(p.Window());
    };
    progress.Run(0, 0, owner.Window(), 0, 0);
    ASSERT_TRUE(appeared);
    EXPECT_EQ(progress.sizeAtSetUp.right - progress.sizeAtSetUp.left, 0);
    EXPECT_EQ(progress.sizeAtSetUp.bottom - progress.sizeAtSetUp.top, 0);
    EXPECT_EQ(shown.right - shown.left, Scaled(EasyProgress_CL::WINDOW_WIDTH, true));
    EXPECT_EQ(shown.bottom - shown.top, Scaled(EasyProgress_CL::WINDOW_HEIGHT, false));
    const RECT outer = WindowRect(owner.Window());
    EXPECT_EQ(shown.left, outer.left + ((outer.right - outer.left) - EasyProgress_CL::WINDOW_WIDTH) / 2);
    EXPECT_EQ(shown.top, outer.top + ((outer.bottom - outer.top) - EasyProgress_CL::WINDOW_HEIGHT) / 2);
}

TEST_F(EasyProgressTest, CancelSetsTheFlagAndOnlyTheJobEndsTheDialog)
{
    ScriptProgress progress;
    bool cancelledByButton = false;
    bool openAfterEach = true;
    int barPlusButton = 0;
    int clientWidth = -1;
    progress.job = [&](ScriptProgress& p) {
        HWND dialog = p.Window();
        HWND button = p.CancelButtonWindow();
        RECT client;
        GetClientRect(dialog, &client);
        clientWidth = client.right;
        barPlusButton = (WindowRect(p.BarWindow()).right - WindowRect(p.BarWindow()).left) +
                        (WindowRect(button).right - WindowRect(button).left);
        SendMessageW(button, BM_CLICK, 0, 0);
        cancelledByButton = p.IsCancelled();
        SendMessageW(button, BM_CLICK, 0, 0);
        // What a user could try besides the button: none of it may end the dialog.
        const std::vector<std::function<void()>> attempts = {
            [&] { SendMessageW(dialog, WM_KEYDOWN, VK_ESCAPE, 0); },
            [&] { SendMessageW(dialog, WM_KEYDOWN, VK_RETURN, 0); },
            [&] { SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0); },
            [&] { SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); },
        };
        for (const auto& attempt : attempts)
        {
            attempt();
            Sleep(30);
            openAfterEach = openAfterEach && IsWindow(dialog) && p.Window() == dialog;
        }
    };
    EXPECT_EQ(progress.Run(0, 0, owner.Window(), 0, 0), 0);
    EXPECT_TRUE(cancelledByButton);
    EXPECT_TRUE(progress.IsCancelled());
    EXPECT_TRUE(openAfterEach);
    EXPECT_EQ(barPlusButton, clientWidth);
}

TEST_F(EasyProgressTest, WithoutTheCancelButtonTheBarTakesTheWholeWidth)
{
    ScriptProgress progress(false);
    int barWidth = -1;
    int clientWidth = -2;
    bool buttonVisible = true;
    progress.job = [&](ScriptProgress& p) {
        RECT client;
        GetClientRect(p.Window(), &client);
        clientWidth = client.right;
        barWidth = WindowRect(p.BarWindow()).right - WindowRect(p.BarWindow()).left;
        buttonVisible = IsWindowVisible(p.CancelButtonWindow()) != FALSE;
    };
    progress.Run(0, 0, owner.Window(), 0, 0);
    EXPECT_EQ(barWidth, clientWidth);
    EXPECT_FALSE(buttonVisible);
}

TEST_F(EasyProgressTest, AJobOutlastingItsDialogKeepsRunAndItsSlotUntilItEnds)
{
    // The watchdog's way out (WM_CLOSE from outside) ends the dialog while the job still
    // runs. The job's later reports go nowhere, and Run, with the slot that names the job,
    // lasts until the job has ended: whoever reads the slot relies on no job running then.
    ScriptProgress progress;
    EasyThreadBase_CL* slot = nullptr;
    progress.SetJobSlot(&slot);
    EasyThreadBase_CL* slotAfterClose = nullptr;
    bool dialogEnded = false;
    std::atomic<bool> jobEnded{false};
    progress.job = [&](ScriptProgress& p) {
        PostMessageW(p.Window(), WM_CLOSE, 0, 0);
        dialogEnded = WaitFor([&] { return p.BarWindow() == nullptr; }, PATIENCE_MS);
        // Time enough for Run to hand the slot back, were it to do so before the job ends.
        Sleep(50);
        slotAfterClose = slot;
        p.AddTotal(10);
        p.AddDone(5);
        jobEnded = true;
    };
    EXPECT_EQ(progress.Run(0, 0, owner.Window(), 0, 0), 0);
    EXPECT_TRUE(jobEnded.load());
    EXPECT_TRUE(dialogEnded);
    EXPECT_EQ(slotAfterClose, static_cast<EasyThreadBase_CL*>(&progress));
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(progress.GetDone(), 5);
    EXPECT_EQ(progress.BarWindow(), nullptr);
}

TEST_F(EasyProgressTest, EscCancelsAsTheButtonDoesAndDoesNothingWithoutTheButton)
{
    for (bool showCancel : {true, false})
    {
        SCOPED_TRACE(showCancel ? "with the cancel button" : "without the cancel button");
        std::unique_ptr<ScriptProgress> progress;
        std::atomic<bool> keyPressed(false);
        bool jobSawCancel = false;
        EscapeFromEveryKind(
            [&] {
                keyPressed = false;
                progress.reset(new ScriptProgress(showCancel));
                progress->job = [&](ScriptProgress& p) {
                    // Runs until it is cancelled; one that cannot be gives the key time enough.
                    WaitFor([&] { return keyPressed.load(); }, PATIENCE_MS);
                    jobSawCancel = WaitFor([&] { return p.IsCancelled(); }, showCancel ? PATIENCE_MS : 300);
                };
                return progress->Run(0, 0, owner.Window(), 0, 0);
            },
            [&](DialogView&) { keyPressed = true; },
            [&](const std::wstring&, INT_PTR result) {
                EXPECT_EQ(0, result);
                EXPECT_EQ(showCancel, jobSawCancel);
                EXPECT_EQ(showCancel, progress->IsCancelled());
            });
    }
}
