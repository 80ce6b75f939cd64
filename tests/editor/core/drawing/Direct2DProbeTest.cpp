// The probe page drawn through Direct2D before the dump view takes it: read back, a page
// that drew passes; a drawing that fails, that reaches the pixels without anything drawn,
// or that takes longer than a frame may, does not, and each says why.
#include <gtest/gtest.h>

#include "editor/core/drawing/Direct2DFactory.h"
#include "editor/core/drawing/Direct2DProbe.h"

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
        {"each quarter takes longer than a frame may",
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
