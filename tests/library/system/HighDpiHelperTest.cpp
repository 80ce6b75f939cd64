/*
 * Checks how HighDpiHelper_CL scales a window's size with the screen resolution and when it leaves
 * the size alone. Scaling is tested on a real window with resolutions set by a derived class, so
 * it does not depend on the machine. Init is then compared with what Windows reports for this
 * process and screen.
 */
#include "library/system/HighDpiHelper.h"

#include <gtest/gtest.h>

namespace
{
// A helper with the resolution a test chooses.
class FixedDpiHelper : public HighDpiHelper_CL
{
public:
    // Writes the inherited fields directly and never calls Init, which would take the values from
    // the system.
    FixedDpiHelper(bool aware, int dpiX, int dpiY)
    {
        m_aware = aware ? 1 : 0;
        m_dpiX = dpiX;
        m_dpiY = dpiY;
    }
};

class Window
{
public:
    // A popup without caption or border has no minimum size forced on it by a frame, so the
    // rectangle read back is the size that was asked for. It is created hidden.
    Window()
        : m_handle(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr))
    {
    }
    ~Window()
    {
        if (m_handle)
            DestroyWindow(m_handle);
    }
    HWND Get() const { return m_handle; }

private:
    HWND m_handle;
};

TEST(HighDpiHelperTest, StartsAwareAt96DotsPerInch)
{
    HighDpiHelper_CL helper;
    EXPECT_TRUE(helper.IsAware());
    EXPECT_EQ(helper.GetDpiX(), 96);
    EXPECT_EQ(helper.GetDpiY(), 96);
}

TEST(HighDpiHelperTest, MoveWindowScaledScalesOnlyWhenNotAware)
{
    struct Case
    {
        bool aware;
        int dpiX, dpiY;
        int width, height;
    };
    // Each side is scaled by its own resolution over 96: at 120x144 a width of 480 becomes 480 *
    // 120 / 96 = 600 and a height of 56 becomes 56 * 144 / 96 = 84. At 96 the size stays as it
    // was.
    const Case cases[] = {
        {false, 144, 144, 720, 84},
        {true, 96, 96, 480, 56},
        {false, 96, 96, 480, 56},
        {false, 120, 144, 600, 84},
    };
    Window window;
    ASSERT_NE(window.Get(), nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.aware << " " << c.dpiX << "x" << c.dpiY);
        FixedDpiHelper(c.aware, c.dpiX, c.dpiY).MoveWindowScaled(window.Get(), 30, 40, 480, 56, TRUE);
        RECT rect;
        ASSERT_TRUE(GetWindowRect(window.Get(), &rect));
        // The position is passed through unscaled in each case; only width and height change.
        EXPECT_EQ(rect.left, 30);
        EXPECT_EQ(rect.top, 40);
        EXPECT_EQ(rect.right - rect.left, c.width);
        EXPECT_EQ(rect.bottom - rect.top, c.height);
    }
}

// Wine makes every process per-monitor DPI-aware and refuses to change that, so
// only the aware answer can be seen here; the scaling of an unaware process is
// covered by MoveWindowScaledScalesOnlyWhenNotAware.
TEST(HighDpiHelperTest, InitFollowsTheProcessAwareness)
{
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    const int screenX = GetDeviceCaps(screen, LOGPIXELSX);
    const int screenY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);

    HighDpiHelper_CL helper;
    helper.Init();
    EXPECT_EQ(helper.IsAware(), IsProcessDPIAware() != FALSE);
    // An aware helper keeps 96, so its scaling factor is 1; an unaware one takes the resolution of
    // the screen.
    if (helper.IsAware())
    {
        EXPECT_EQ(helper.GetDpiX(), 96);
        EXPECT_EQ(helper.GetDpiY(), 96);
    }
    else
    {
        EXPECT_EQ(helper.GetDpiX(), screenX);
        EXPECT_EQ(helper.GetDpiY(), screenY);
    }
}
}
