// The probe page drawn through Direct2D before the dump view takes it: read back, a page
// that drew within the budget passes; a drawing that fails, that reaches the pixels without
// anything drawn, or that takes longer than a frame may, does not, and each says why. The
// time a page took is read from a clock the test moves, so the verdicts hold on a machine
// however busy; only the wait of the caller runs on the real clock.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <memory>

#include "editor/core/drawing/Direct2DFactory.h"
#include "editor/core/drawing/Direct2DProbe.h"
#include "tests/support/Direct2DProbeWarmUp.h"
#include "tests/support/SteppedProbeClock.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// A page of the given rows of text, small enough to be drawn soon even where Direct2D draws
// text as geometry. The probe draws one row first, then the rows in quarters.
Direct2DProbePage_ST SmallPage(int rows = 2)
{
    Direct2DProbePage_ST page;
    page.width = 240;
    page.lineHeight = 16;
    page.height = (rows + 2) * page.lineHeight;
    page.face = L"MS Gothic";
    page.backgroundArgb = 0xFF000078;
    page.textArgb = 0xFFE6E6E6;
    return page;
}

const double BUDGET = Direct2DProbeResult_ST::FRAME_BUDGET_MS;
}

TEST(Direct2DProbe, APageDrawnWithinTheBudgetPassesAndOneOverItStopsAndDoesNot)
{
    ASSERT_EQ(IsDirect2DAvailable(), 1);
    // Eight rows: the first row, then four quarters of two rows.
    const int allDrawings = 5;
    struct Case
    {
        const char* name;
        std::shared_ptr<SteppedProbeClock> clock;
        bool passes;
        int drawings;
        double milliseconds;
    } cases[] = {
        {"every drawing quick", SteppedProbeClock::Every(4), true, allDrawings, 4.0 * allDrawings},
        {"the first drawing makes the device and spends the budget exactly", SteppedProbeClock::First(BUDGET), true,
         allDrawings, BUDGET},
        // Nothing more is drawn once the budget is spent: the window waits for none of it.
        {"the first drawing goes one millisecond over", SteppedProbeClock::First(BUDGET + 1), false, 1, BUDGET + 1},
        {"the third drawing goes over", SteppedProbeClock::Every(20), false, 3, 60},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Direct2DProbeResult_ST probe =
            ProbeDirect2D(SmallPage(8), SteppedProbeClock::EndDraw(c.clock), SteppedProbeClock::Timing(c.clock));
        EXPECT_EQ(probe.finished, 1);
        EXPECT_EQ(probe.result, S_OK);
        EXPECT_EQ(probe.drew, 1);
        EXPECT_EQ(c.clock->Drawings(), c.drawings);
        EXPECT_EQ(probe.milliseconds, c.milliseconds);
        EXPECT_EQ(probe.Passed(), c.passes);
        EXPECT_EQ(probe.Refusal(), c.passes ? L"" : L"Direct2Dの描画が遅いため");
        const std::wstring described = probe.Describe();
        EXPECT_NE(described.find(c.passes ? L"ms。Direct2Dで描画します" : L" ms(上限50 ms)。GDI+で描画します"),
                  std::wstring::npos)
            << Utf8(described);
    }
}

TEST(Direct2DProbe, AProbeThatFailsOrDrawsNothingDoesNotPass)
{
    ASSERT_EQ(IsDirect2DAvailable(), 1);
    struct Case
    {
        const char* name;
        EndDrawFunction endDraw;
        HRESULT result;
        int32_t drew;
        const wchar_t* described;
    } cases[] = {
        {"the device is lost",
         [](ID2D1RenderTarget* target) {
             target->EndDraw();
             return D2D_TARGET_LOST;
         },
         D2D_TARGET_LOST, 0, L"Direct2Dの試し描きに失敗(0x8899000C)。GDI+で描画します"},
        // What a target without a device does: it reports success, the pixels stay as they were.
        {"nothing reaches the pixels", [](ID2D1RenderTarget*) { return S_OK; }, S_OK, 0,
         L"Direct2Dの試し描きで何も描かれなかった。GDI+で描画します"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A clock that stands still: however long this machine took, the page was in time.
        const Direct2DProbeResult_ST probe =
            ProbeDirect2D(SmallPage(), c.endDraw, SteppedProbeClock::Timing(SteppedProbeClock::Every(0)));
        EXPECT_EQ(probe.finished, 1);
        EXPECT_EQ(probe.result, c.result);
        EXPECT_EQ(probe.drew, c.drew);
        EXPECT_FALSE(probe.Passed());
        EXPECT_EQ(probe.Refusal(), L"Direct2Dで描画できないため");
        EXPECT_EQ(probe.Describe(), c.described);
    }
    Direct2DProbePage_ST empty = SmallPage();
    empty.width = 0;
    EXPECT_EQ(ProbeDirect2D(empty, nullptr).result, E_INVALIDARG);
}

// A drawing held until the test lets it go (or a bound passes, so that nothing hangs).
struct HeldDrawing
{
    HeldDrawing()
        : release(CreateEventW(nullptr, TRUE, FALSE, nullptr)), ended(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
    }
    ~HeldDrawing()
    {
        CloseHandle(release);
        CloseHandle(ended);
    }
    // Holds the drawing itself: the probe thread may call it after the test has moved on.
    static EndDrawFunction EndDraw(const std::shared_ptr<HeldDrawing>& self)
    {
        return [self](ID2D1RenderTarget* target) {
            ++self->drawings;
            WaitForSingleObject(self->release, HOLD_BOUND_MS);
            const HRESULT hr = target->EndDraw();
            SetEvent(self->ended);
            return hr;
        };
    }
    static constexpr DWORD HOLD_BOUND_MS = 30000;
    HANDLE release;
    HANDLE ended;
    std::atomic<int> drawings{0};
};

TEST(Direct2DProbe, AProbeThatDoesNotEndIsGivenUpAfterTheShippedWaitWithoutHoldingTheCallerUp)
{
    ASSERT_EQ(IsDirect2DAvailable(), 1);
    ASSERT_TRUE(WarmUpDirect2DProbe());
    auto held = std::make_shared<HeldDrawing>();
    const Direct2DProbeResult_ST probe = ProbeDirect2D(SmallPage(), HeldDrawing::EndDraw(held));
    EXPECT_EQ(WaitForSingleObject(held->ended, 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the caller waited for the drawing to end";
    EXPECT_EQ(probe.finished, 0);
    EXPECT_EQ(probe.result, E_PENDING);
    EXPECT_GE(probe.milliseconds, Direct2DProbeResult_ST::WAIT_MS);
    EXPECT_FALSE(probe.Passed());
    EXPECT_EQ(probe.Refusal(), L"Direct2Dの描画が遅いため");
    EXPECT_NE(probe.Describe().find(L"で終わらなかった(上限50 ms)。GDI+で描画します"), std::wstring::npos)
        << Utf8(probe.Describe());
    // The given-up probe ends alone once its drawing returns (on a busy machine it may not
    // have begun yet, and is then passed over) and draws nothing more; probes run in order,
    // so the next one ends after it, as before.
    SetEvent(held->release);
    ASSERT_TRUE(WarmUpDirect2DProbe());
    EXPECT_LE(held->drawings, 1);
}
