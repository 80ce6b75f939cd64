// The probe page drawn through Direct2D before the dump view takes it: read back, a page
// that drew passes; a drawing that fails, that reaches the pixels without anything drawn,
// or that takes longer than a frame may, does not, and each says why.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <memory>

#include "editor/core/drawing/Direct2DFactory.h"
#include "editor/core/drawing/Direct2DProbe.h"
#include "tests/support/Direct2DProbeWarmUp.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// A page small enough to be drawn in time even where Direct2D draws text as geometry.
Direct2DProbePage_ST SmallPage()
{
    Direct2DProbePage_ST page;
    page.width = 240;
    page.height = 64;
    page.face = L"MS Gothic";
    page.lineHeight = 16;
    page.backgroundArgb = 0xFF000078;
    page.textArgb = 0xFFE6E6E6;
    return page;
}
}

TEST(Direct2DProbe, APageThatDrewInTimePasses)
{
    ASSERT_EQ(IsDirect2DAvailable(), 1);
    ASSERT_TRUE(WarmUpDirect2DProbe());
    const Direct2DProbeResult_ST probe = ProbeDirect2D(SmallPage(), nullptr);
    EXPECT_EQ(probe.result, S_OK);
    EXPECT_EQ(probe.drew, 1);
    EXPECT_GT(probe.milliseconds, 0.0);
    EXPECT_TRUE(probe.Passed()) << probe.milliseconds << " ms";
    EXPECT_TRUE(probe.Refusal().empty());
    EXPECT_NE(probe.Describe().find(L"Direct2Dで描画します"), std::wstring::npos);
}

TEST(Direct2DProbe, AProbeThatFailsDrawsNothingOrIsSlowDoesNotPass)
{
    ASSERT_EQ(IsDirect2DAvailable(), 1);
    ASSERT_TRUE(WarmUpDirect2DProbe());
    const DWORD slow = static_cast<DWORD>(Direct2DProbeResult_ST::FRAME_BUDGET_MS) + 30;
    struct Case
    {
        const char* name;
        EndDrawFunction endDraw;
        HRESULT result;
        int32_t drew;
        const wchar_t* refusal;
    } cases[] = {
        {"the device is lost",
         [](ID2D1RenderTarget* target) {
             target->EndDraw();
             return D2D_TARGET_LOST;
         },
         D2D_TARGET_LOST, 0, L"Direct2Dで描画できないため"},
        // What a target without a device does: it reports success, the pixels stay as they were.
        {"nothing reaches the pixels", [](ID2D1RenderTarget*) { return S_OK; }, S_OK, 0,
         L"Direct2Dで描画できないため"},
        {"each drawing takes longer than a frame may",
         [slow](ID2D1RenderTarget* target) {
             Sleep(slow);
             return target->EndDraw();
         },
         S_OK, 1, L"Direct2Dの描画が遅いため"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Direct2DProbeResult_ST probe = ProbeDirect2D(SmallPage(), c.endDraw);
        EXPECT_EQ(probe.result, c.result);
        EXPECT_EQ(probe.drew, c.drew);
        EXPECT_FALSE(probe.Passed());
        EXPECT_EQ(probe.Refusal(), c.refusal);
        EXPECT_NE(probe.Describe().find(L"GDI+で描画します"), std::wstring::npos);
    }
    Direct2DProbePage_ST empty = SmallPage();
    empty.width = 0;
    EXPECT_EQ(ProbeDirect2D(empty, nullptr).result, E_INVALIDARG);
}

// Drawings of the probe page, counted on the probe thread; the first is held up.
struct SlowStart
{
    explicit SlowStart(DWORD firstMs) : firstMs(firstMs), ended(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~SlowStart() { CloseHandle(ended); }
    // Holds the counts itself: the probe thread may call it after the test has moved on.
    static EndDrawFunction EndDraw(const std::shared_ptr<SlowStart>& self)
    {
        return [self](ID2D1RenderTarget* target) {
            if (++self->drawings == 1)
                Sleep(self->firstMs);
            const HRESULT hr = target->EndDraw();
            SetEvent(self->ended);
            return hr;
        };
    }
    const DWORD firstMs;
    std::atomic<int> drawings{0};
    HANDLE ended;
};

TEST(Direct2DProbe, ASlowFirstDrawingCountsAndNothingMoreIsDrawnAfterIt)
{
    // The first drawing makes the device and loads the font: the window waits for it as for
    // the rest of the page, and once it has spent the budget nothing more is drawn.
    ASSERT_EQ(IsDirect2DAvailable(), 1);
    ASSERT_TRUE(WarmUpDirect2DProbe());
    const DWORD slow = static_cast<DWORD>(Direct2DProbeResult_ST::FRAME_BUDGET_MS) + 30;
    auto start = std::make_shared<SlowStart>(slow);
    const Direct2DProbeResult_ST probe = ProbeDirect2D(SmallPage(), SlowStart::EndDraw(start));
    EXPECT_EQ(probe.finished, 1);
    EXPECT_EQ(probe.result, S_OK);
    EXPECT_GE(probe.milliseconds, static_cast<double>(slow));
    EXPECT_FALSE(probe.Passed());
    EXPECT_EQ(probe.Refusal(), L"Direct2Dの描画が遅いため");
    EXPECT_NE(probe.Describe().find(L"ms(上限50 ms)。GDI+で描画します"), std::wstring::npos) << Utf8(probe.Describe());
    EXPECT_EQ(start->drawings, 1) << "the page went on being drawn after the budget was spent";
}

TEST(Direct2DProbe, AFirstDrawingThatDoesNotEndIsGivenUpWithoutHoldingTheCallerUp)
{
    ASSERT_EQ(IsDirect2DAvailable(), 1);
    ASSERT_TRUE(WarmUpDirect2DProbe());
    const DWORD stuck = 2000;
    auto start = std::make_shared<SlowStart>(stuck);
    const DWORD before = GetTickCount();
    const Direct2DProbeResult_ST probe = ProbeDirect2D(SmallPage(), SlowStart::EndDraw(start));
    EXPECT_LT(GetTickCount() - before, static_cast<DWORD>(Direct2DProbeResult_ST::WAIT_MS) + 150);
    EXPECT_EQ(probe.finished, 0);
    EXPECT_GE(probe.milliseconds, Direct2DProbeResult_ST::WAIT_MS);
    EXPECT_FALSE(probe.Passed());
    EXPECT_EQ(probe.Refusal(), L"Direct2Dの描画が遅いため");
    EXPECT_NE(probe.Describe().find(L"で終わらなかった(上限50 ms)。GDI+で描画します"), std::wstring::npos)
        << Utf8(probe.Describe());
    // The given-up probe ends alone once its drawing returns, and draws nothing more; the
    // next probe then runs as before.
    ASSERT_TRUE(PumpUntil([&] { return WaitForSingleObject(start->ended, 0) == WAIT_OBJECT_0; }, stuck + 5000));
    ASSERT_TRUE(WarmUpDirect2DProbe());
    EXPECT_EQ(start->drawings, 1);
}
