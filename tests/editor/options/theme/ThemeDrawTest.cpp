// Theme images drawn through a GDI+ render context into an off-screen bitmap: placement at
// every alignment and with the override, scale, opacity and its override, time-of-day
// names, the override image, and pictures that are missing or cannot be read.
#include "tests/editor/core/drawing/DrawingTestSupport.h"
#include "tests/editor/core/support/GdiplusEnvironment.h"
#include "tests/editor/options/theme/ThemeTestFiles.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// Colours are 0xAARRGGBB and fully opaque, the same form in which the canvas returns its pixels,
// so they can be compared directly.
constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t RED = 0xFFFF0000;
constexpr uint32_t GREEN = 0xFF00FF00;
constexpr uint32_t BLUE = 0xFF0000FF;
const std::wstring THEME = L"theme";

// A white 200 x 100 canvas unless told otherwise.
struct Canvas : GdiplusCanvas
{
    // The default size leaves a white border of 10 pixels around the target used by Draw (10 + 180
    // + 10 by 10 + 80 + 10). Probes just outside a picture at the target's edge therefore still
    // hit the bitmap.
    explicit Canvas(int width = 200, int height = 100) : GdiplusCanvas(width, height) {}
};

class ThemeDrawTest : public ThemeTest
{
protected:
    // A picture in the theme's "img" folder.
    void Picture(const wchar_t* file, int width, int height, uint32_t argb)
    {
        // CreateDirectoryW makes one level at a time, so the theme folder comes first. The results
        // are ignored because the folders already exist from the second picture on.
        CreateDirectoryW(m_root.File(THEME).c_str(), nullptr);
        CreateDirectoryW(m_root.File(THEME + L"\\img").c_str(), nullptr);
        ASSERT_TRUE(WriteSolidPicture(PicturePath(file), width, height, argb));
    }
    std::wstring PicturePath(const wchar_t* file) const { return m_root.File(THEME + L"\\img\\" + file); }
    // Loads a theme of one image group "all_normal" in "img" holding these image objects.
    void LoadImages(const std::string& images)
    {
        // The argument is a comma-separated list of JSON objects without the enclosing brackets;
        // the closing text here ends the image array, the group and the group list, in that order.
        WriteTheme(THEME, ThemeJson(R"("images": [{"name": "all_normal", "folder": "img", "image": [)" + images + "]}]"));
        ASSERT_EQ(Load(THEME), S_OK);
    }
    // Draws into the target 10, 10, 180 x 80 of a fresh 200 x 100 canvas.
    void Draw(Canvas& canvas, const std::string& name, bool withTime = false)
    {
        m_theme.DrawImage(canvas.context, withTime, 10, 10, 180, 80, name);
    }
};

TEST_F(ThemeDrawTest, ImagesArePlacedByTheirAlignmentOrTheOverride)
{
    Picture(L"red.png", 40, 20, RED);
    LoadImages(R"({"name": "own", "file": "red.png", "alignH": "left", "alignV": "top"},
                  {"name": "default", "file": "red.png"},
                  {"name": "centred", "file": "red.png", "alignH": "center", "alignV": "middle"})");
    // Left, centre and right edges of a 40 x 20 picture in the target 10, 10, 180 x 80.
    const int lefts[3] = {10, 80, 150};
    // Top, middle and bottom: 10, then 10 + (80 - 20) / 2 = 40, then 10 + 80 - 20 = 70. The left
    // edges follow the same way from the widths 180 and 40.
    const int tops[3] = {10, 40, 70};
    // An override from 0 to 8 wins over the image's own alignment. With -1, and with the
    // out-of-range values 9 and -2, the image's own setting applies; an image without one lands at
    // the bottom right, code 8.
    const struct
    {
        const char* name;
        int override;
        int code;  // where the picture must land
    } cases[] = {
        {"own", -1, 0},    {"default", -1, 8}, {"centred", -1, 4}, {"own", 0, 0},     {"own", 1, 1},
        {"own", 2, 2},     {"own", 3, 3},      {"default", 4, 4},  {"centred", 5, 5}, {"own", 6, 6},
        {"own", 7, 7},     {"own", 8, 8},      {"own", 9, 0},      {"own", -2, 0},
    };
    for (const auto& c : cases)
    {
        // The theme object is shared by all rows, so the override is set again for each, including
        // those that want none.
        m_theme.SetAlignmentOverride(c.override);
        Canvas canvas;
        Draw(canvas, c.name);
        // The code counts row by row through a 3 x 3 grid. Code 5 gives column 5 % 3 = 2 and row 5
        // / 3 = 1, so the picture starts at 150, 40.
        const int left = lefts[c.code % 3], top = tops[c.code / 3];
        SCOPED_TRACE(testing::Message() << c.name << " override " << c.override);
        EXPECT_EQ(canvas.At(left, top), RED);
        EXPECT_EQ(canvas.At(left + 39, top + 19), RED);
        EXPECT_EQ(canvas.At(left - 1, top + 10), WHITE);
        EXPECT_EQ(canvas.At(left + 40, top + 10), WHITE);
        EXPECT_EQ(canvas.At(left + 20, top - 1), WHITE);
        EXPECT_EQ(canvas.At(left + 20, top + 20), WHITE);
        // The probes check corners and edges only; the count of 800 pixels also rules out gaps and
        // stray drawing elsewhere.
        EXPECT_EQ(CountPixelsNot(canvas.bitmap, WHITE), 40 * 20);
    }
}

TEST_F(ThemeDrawTest, OpacityComesFromTheImageOrTheOverride)
{
    Picture(L"red.png", 40, 20, RED);
    LoadImages(R"({"name": "solid", "file": "red.png"}, {"name": "half", "file": "red.png", "alpha": 0.5})");
    // Over white, green and blue become 255 * (1 - opacity): 0.5 gives about 128, 0.25 about 191
    // and 0.7 about 77. An override that is switched on replaces the image's alpha and is not
    // multiplied with it, so "half" at 1.0 is solid red.
    const struct
    {
        const char* name;
        int overrideOn;
        float overrideAlpha;
        int green;  // green and blue of red drawn over white at that opacity
    } cases[] = {
        {"solid", 0, 0.7f, 0}, {"half", 0, 0.7f, 128}, {"half", 1, 0.25f, 191}, {"solid", 1, 0.7f, 77},
        {"half", 1, 1.0f, 0},  {"half", 1, 0.0f, 255}, {"half", 1, 7.0f, 77},  // out of range: the default 0.7
    };
    for (const auto& c : cases)
    {
        m_theme.SetAlphaOverride(c.overrideAlpha, c.overrideOn);
        Canvas canvas;
        Draw(canvas, c.name);
        // Neither image sets an alignment, so the picture covers 150 to 189 by 70 to 89 and this
        // is a pixel well inside it.
        const Gdiplus::Color pixel(canvas.At(170, 80));
        SCOPED_TRACE(testing::Message() << c.name << " " << c.overrideOn << " " << c.overrideAlpha);
        // Red is 255 in both the picture and the canvas, so it stays the same at every opacity.
        EXPECT_EQ(pixel.GetRed(), 255);
        // The tolerance absorbs rounding in the blending; the nearest expected values are still
        // far more than 3 apart.
        EXPECT_NEAR(pixel.GetGreen(), c.green, 3);
        EXPECT_NEAR(pixel.GetBlue(), c.green, 3);
    }
}

TEST_F(ThemeDrawTest, ScaleTruncatesTheDrawnSize)
{
    // Odd sizes make the rounding visible: 301 * 0.5 = 150.5 and 201 * 0.5 = 100.5 have to become
    // 150 and 100. Rounded up, the picture would reach column 150 or row 100, which are checked to
    // be white.
    Picture(L"big.png", 301, 201, BLUE);
    LoadImages(R"({"name": "half", "file": "big.png", "scale": 0.5, "alignH": "left", "alignV": "top"},
                  {"name": "whole", "file": "big.png", "alignH": "left", "alignV": "top"})");
    // Larger than the default canvas so that the unscaled 301 x 201 picture fits as well.
    Canvas half(400, 300);
    m_theme.DrawImage(half.context, false, 0, 0, 400, 300, "half");
    EXPECT_EQ(half.At(149, 99), BLUE);
    EXPECT_EQ(half.At(150, 50), WHITE);
    EXPECT_EQ(half.At(75, 100), WHITE);
    EXPECT_EQ(CountPixelsNot(half.bitmap, WHITE), 150 * 100);

    Canvas whole(400, 300);
    m_theme.DrawImage(whole.context, false, 0, 0, 400, 300, "whole");
    EXPECT_EQ(whole.At(300, 200), BLUE);
    EXPECT_EQ(whole.At(301, 100), WHITE);
    EXPECT_EQ(whole.At(150, 201), WHITE);
}

TEST_F(ThemeDrawTest, TimeOfDayAndTheOverrideImageChooseThePicture)
{
    Picture(L"night.png", 40, 20, BLUE);
    Picture(L"morning.png", 40, 20, GREEN);
    Picture(L"red.png", 40, 20, RED);
    LoadImages(R"({"name": "bg_night", "file": "night.png"}, {"name": "bg_morning", "file": "morning.png"},
                  {"name": "bg", "file": "red.png"})");
    // With the time of day, "bg" turns into "bg_night" at 22 and 0 and "bg_morning" at 7. At 12 no
    // matching picture is loaded and nothing is drawn: plain "bg" is no fallback. An override name
    // that exists is used as it stands, whatever the hour; one that does not exist leaves the
    // normal choice in place.
    const struct
    {
        int hour;
        bool withTime;
        const wchar_t* overrideName;
        uint32_t expected;  // WHITE: nothing drawn
    } cases[] = {
        {22, true, L"", BLUE},        {0, true, L"", BLUE},         {7, true, L"", GREEN},
        {12, true, L"", WHITE},       {12, false, L"", RED},        {22, false, L"bg_morning", GREEN},
        {22, true, L"bg", RED},       {7, true, L"absent", GREEN},  {12, true, L"absent", WHITE},
    };
    for (const auto& c : cases)
    {
        SetClock(3, c.hour);
        m_theme.SetOverrideImageName(c.overrideName);
        Canvas canvas;
        Draw(canvas, "bg", c.withTime);
        EXPECT_EQ(canvas.At(170, 80), c.expected) << c.hour << " " << c.withTime << " " << Utf8(c.overrideName);
    }
    Canvas canvas;
    // The last row left its override name in the theme object, so it is replaced before the
    // unknown name is drawn.
    m_theme.SetOverrideImageName(L"");
    Draw(canvas, "none");
    EXPECT_EQ(CountPixelsNot(canvas.bitmap, WHITE), 0);
    // A name without an image is an ordinary case and logs nothing, unlike an image whose file is
    // missing.
    EXPECT_TRUE(m_log.Messages().empty());
}

TEST_F(ThemeDrawTest, APictureIsDecodedOnceAndKept)
{
    Picture(L"red.png", 40, 20, RED);
    LoadImages(R"({"name": "pic", "file": "red.png"})");
    Canvas first;
    Draw(first, "pic");
    ASSERT_NE(m_theme.Images().at("pic")->image, nullptr);
    // The file is no longer needed (nor held open).
    ASSERT_TRUE(DeleteFileW(PicturePath(L"red.png").c_str()));
    // A new white canvas, so the red pixel can only come from the picture kept since the first
    // draw.
    Canvas second;
    Draw(second, "pic");
    EXPECT_EQ(second.At(170, 80), RED);
    EXPECT_TRUE(m_log.Messages().empty());
}

TEST_F(ThemeDrawTest, MissingAndUnreadablePicturesDrawNothingAndAreLoggedOnce)
{
    Picture(L"gone.png", 40, 20, RED);
    // The file exists but its 300 equal bytes form no picture, so it fails at decoding and not at
    // the search for the file.
    ASSERT_TRUE(WriteFileBytes(PicturePath(L"bad.png"), std::string(300, '\x42')));
    LoadImages(R"({"name": "gone", "file": "gone.png"}, {"name": "bad", "file": "bad.png"})");
    // Deleted after the load, so that it is the drawing that meets the missing file.
    ASSERT_TRUE(DeleteFileW(PicturePath(L"gone.png").c_str()));
    // Three paints but two expected messages: a failed picture is remembered and not reported
    // again at each repaint.
    for (int paint = 0; paint < 3; ++paint)
    {
        Canvas canvas;
        Draw(canvas, "gone");
        Draw(canvas, "bad");
        EXPECT_EQ(CountPixelsNot(canvas.bitmap, WHITE), 0);
    }
    // The messages follow the drawing order of the first paint, and each names the full path.
    EXPECT_EQ(m_log.Messages(), (std::vector<std::wstring>{L"テーマイメージが存在しない = " + PicturePath(L"gone.png"),
                                                            L"テーマイメージを読み込めない = " + PicturePath(L"bad.png")}));
    EXPECT_TRUE(Errors().empty()) << "drawing logs no theme errors";
}
}
