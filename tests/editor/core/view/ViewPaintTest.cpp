// What the dump view draws, rendered off-screen through the GDI+ and the Direct2D render
// contexts and checked by colour at known cells (never text pixels): selection, watch marks,
// compare differences and the caret; and, through a recording context, the texts of the
// header and the address column.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "editor/core/drawing/BinDumpPainterD2D.h"
#include "editor/core/drawing/BinDumpRenderContextD2D.h"
#include "editor/core/drawing/WicRender.h"
#include "editor/core/viewmodel/ScreenCell.h"
#include "editor/core/watch/BinDumpMark.h"
#include "editor/options/theme/ThemeHelper.h"
#include "tests/editor/core/drawing/DrawingTestSupport.h"
#include "tests/editor/core/support/GdiplusEnvironment.h"
#include "tests/editor/core/support/RecordingRenderContext.h"
#include "tests/editor/core/support/ViewTestSupport.h"

namespace
{
// Renders the whole frame with one back end's context into a 32-bpp bitmap; draw adds to it.
std::unique_ptr<Gdiplus::Bitmap> RenderFrame(BinDump_CL& view, bool direct2D,
                                             const std::function<void(IBinDumpRenderContext&)>& extra = nullptr)
{
    const int width = view.GetClientWidth();
    const int height = view.GetClientHeight();
    const auto draw = [&](IBinDumpRenderContext& context) {
        view.Render(context, RENDER_KIND_FULL);
        if (extra)
            extra(context);
    };
    if (direct2D)
        return RenderWithWic(width, height, 96.0f, 96.0f, draw);
    std::unique_ptr<Gdiplus::Bitmap> bitmap(new Gdiplus::Bitmap(width, height, PixelFormat32bppARGB));
    Gdiplus::Graphics graphics(bitmap.get());
    BinDumpRenderContextGdiplus_CL context(&graphics);
    draw(context);
    return bitmap;
}

// Marks offsets as differing from a compared editor on every refill.
class DifferenceListener : public BinDumpModel_CL::UpdateHexDumpListener_IF
{
public:
    void OnUpdate(uint16_t* cells, int64_t firstOffset, int32_t count) override
    {
        for (int64_t offset : differing)
            if (offset >= firstOffset && offset < firstOffset + count)
                cells[offset - firstOffset] |= CELL_DIFFERS;
    }
    std::vector<int64_t> differing;
};
}

class ViewPaint : public DumpViewTest, public testing::WithParamInterface<bool>
{
protected:
    // A pixel of a cell that its two digits never cover: near its right edge, half way down.
    uint32_t CellPixel(Gdiplus::Bitmap& frame, int64_t offset)
    {
        const POINT cell = HexCell(offset);
        return PixelAt(frame, cell.x + view->m_Style.hexCellWidth - 2, cell.y + view->m_Style.rowPitch / 2);
    }
    std::string Pattern(size_t n)
    {
        std::string bytes(n, '\0');
        for (size_t i = 0; i < n; ++i)
            bytes[i] = static_cast<char>(i);
        return bytes;
    }
};

TEST_P(ViewPaint, SelectionWatchMarksAndDifferencesFillTheirCells)
{
    OpenBytes(Pattern(600));
    DifferenceListener listener;
    listener.differing = {70, 200, 201};
    view->m_pUpdateListener = &listener;
    WatchEntry_ST mark;
    mark.colour = 3;
    mark.size = 4;
    mark.address = 198;  // 198-201: holds two differing bytes
    view->GetExecutor()->GetMarks().Add(mark);
    view->m_SelectionAnchor = 33;
    view->m_SelectionActive = view->m_Caret = 40;
    view->Refresh();
    ASSERT_TRUE(view->IsCaretRowVisible());

    std::unique_ptr<Gdiplus::Bitmap> frame = RenderFrame(*view, GetParam());
    ASSERT_NE(frame, nullptr);

    const uint32_t data = view->m_Style.GetBrushColor(DUMP_BRUSH_DATA_BACK);
    EXPECT_EQ(CellPixel(*frame, 32), data);
    EXPECT_EQ(CellPixel(*frame, 33), view->m_Style.GetBrushColor(DUMP_BRUSH_SELECTION_BACK));
    EXPECT_EQ(CellPixel(*frame, 39), view->m_Style.GetBrushColor(DUMP_BRUSH_SELECTION_BACK));
    EXPECT_EQ(CellPixel(*frame, 40), data);
    EXPECT_EQ(CellPixel(*frame, 70), view->m_Style.GetBrushColor(DUMP_BRUSH_DIFFERS_BACK));
    EXPECT_EQ(CellPixel(*frame, 71), data);
    // The mark's colour (stored as 0x00BBGGRR), also over the differing bytes inside it.
    const uint32_t markArgb = 0xFF000000 | 0xFDC44F;
    EXPECT_EQ(CellPixel(*frame, 199), markArgb);
    EXPECT_EQ(CellPixel(*frame, 200), markArgb);
    EXPECT_EQ(CellPixel(*frame, 197), data);
    // The text column's selection: one band from the first selected character on.
    const POINT slot = TextSlot(35);
    EXPECT_EQ(PixelAt(*frame, slot.x + view->m_Style.charWidth - 1, slot.y + view->m_Style.lineHeight - 1),
              view->m_Style.GetBrushColor(DUMP_BRUSH_SELECTION_BACK));
    view->m_pUpdateListener = nullptr;
}

INSTANTIATE_TEST_SUITE_P(BackEnds, ViewPaint, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Direct2D" : "Gdiplus"; });

TEST_F(DumpViewTest, TheDirect2DCaretOverlayCoversTheCaretCellsOnly)
{
    OpenBytes(std::string(300, 'a'));
    // Dark blue data background with a white caret; overwrite mode makes the caret wide.
    view->SetDumpStyle(MeasuredTestStyle(2));
    // Wide enough for the text column: the text caret must be inside the frame.
    MoveWindow(view->Window(), 0, 0, 1200, 360, TRUE);
    PumpMessages();
    view->m_Overwrite = 1;
    view->JumpToAddress(37);
    // Shown, whatever the blink timer did meanwhile.
    view->m_Style.caretVisible = 1;
    std::unique_ptr<Gdiplus::Bitmap> frame = RenderFrame(*view, true, [&](IBinDumpRenderContext& context) {
        DrawCaretOverlayD2D(static_cast<BinDumpRenderContextD2D_CL&>(context).GetTarget(), *view);
    });
    ASSERT_NE(frame, nullptr);
    const POINT cell = HexCell(37);
    const POINT slot = TextSlot(37);
    const int middle = cell.y + view->m_Style.rowPitch / 2;
    EXPECT_EQ(view->m_HexCaretRect.x, cell.x);
    EXPECT_EQ(view->m_TextCaretRect.x, slot.x);
    ASSERT_LT(slot.x + view->m_Style.charWidth, static_cast<LONG>(frame->GetWidth()));
    // Inside the carets the white shows through the data background; right of them it does not.
    EXPECT_GE(Gdiplus::Color(PixelAt(*frame, cell.x + 1, middle)).GetR(), 120);
    EXPECT_GE(Gdiplus::Color(PixelAt(*frame, slot.x, middle)).GetR(), 120);
    EXPECT_EQ(Gdiplus::Color(PixelAt(*frame, cell.x + view->m_Style.hexCellWidth - 2, middle)).GetR(), 0);
}

TEST_F(DumpViewTest, TheGdiplusPaintCopiesTheBackBufferAndInvertsTheCaret)
{
    OpenBytes(std::string(300, 'a'));
    view->SetDumpStyle(MeasuredTestStyle(2));
    view->m_Overwrite = 1;
    view->m_SelectionAnchor = 10;
    view->m_SelectionActive = view->m_Caret = 12;
    view->Refresh();
    view->m_Style.caretVisible = 1;
    InvalidateRect(view->Window(), nullptr, FALSE);
    UpdateWindow(view->Window());

    const POINT caret = HexCell(12);
    const POINT selected = HexCell(10);
    const int middle = caret.y + view->m_Style.rowPitch / 2;
    HDC dc = GetDC(view->Window());
    const COLORREF insideCaret = GetPixel(dc, caret.x + 1, middle);
    const COLORREF besideCaret = GetPixel(dc, caret.x + view->m_Style.hexCellWidth - 2, middle);
    const COLORREF selection = GetPixel(dc, selected.x + view->m_Style.hexCellWidth - 2, middle);
    ReleaseDC(view->Window(), dc);
    // The caret is white XOR the dark blue beneath.
    const COLORREF darkBlue = RGB(0, 0, 0x78);
    EXPECT_EQ(besideCaret, darkBlue);
    EXPECT_EQ(insideCaret, darkBlue ^ RGB(255, 255, 255));
    EXPECT_EQ(selection, RGB(0, 0, 255));
}

TEST_F(DumpViewTest, AddressesAndHeaderPastFourGibibytesUseSixteenDigitsAndMoveWithTheScroll)
{
    OpenBytes(std::string(40, 'a'));
    const int32_t narrowColumn = view->m_AddressColumnWidth;
    const int64_t size = (int64_t(5) << 30) + 100;
    OpenSparse(size);
    EXPECT_EQ(view->m_WideAddress, 1);
    EXPECT_GT(view->m_AddressColumnWidth, narrowColumn);
    view->JumpToAddress(int64_t(0x140000005));
    view->m_HorizontalScroll = 30;

    RecordingRenderContext recorded;
    view->Render(recorded, RENDER_KIND_COMMAND);

    const int64_t caretRow = view->m_Caret / view->m_BytesPerRow - view->m_TopRow;
    const float caretY = static_cast<float>((caretRow + 1) * view->m_Style.lineHeight);
    const std::vector<RecordingRenderContext::Text> caretAddress = recorded.TextsOf(L"0000000140000000");
    ASSERT_EQ(caretAddress.size(), 2u) << "drawn twice: emboldened";
    EXPECT_EQ(caretAddress[0].box.X, -30.0f);
    EXPECT_EQ(caretAddress[1].box.X, -29.0f);
    EXPECT_EQ(caretAddress[0].box.Y, caretY);
    EXPECT_EQ(recorded.TextsOf(L"000000013FFFFFF0").size(), 1u);
    // The header's numbers: the caret's column twice, the others once, shifted by the scroll.
    const float firstCell = static_cast<float>(view->m_AddressColumnWidth - 30);
    int header05 = 0;
    int header06 = 0;
    for (const RecordingRenderContext::Text& text : recorded.texts)
    {
        if (text.box.Y != 0.0f)
            continue;
        if (text.text == L"05" && (text.box.X == firstCell + 5 * view->m_Style.hexCellWidth ||
                                   text.box.X == firstCell + 5 * view->m_Style.hexCellWidth + 1))
            ++header05;
        if (text.text == L"06" && text.box.X == firstCell + 6 * view->m_Style.hexCellWidth)
            ++header06;
    }
    EXPECT_EQ(header05, 2);
    EXPECT_EQ(header06, 1);
}

TEST(ViewThemePicture, ShowsBehindTheDataAndNotOverTheAddressesOrTheHeader)
{
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    {
        RecordingParent parent(500, 300);
        ScratchFolder folder;
        InitInifile(folder.File(L"test.ini"));
        // A theme whose background picture is one red picture larger than the view.
        const std::wstring themeJson = WriteRedPictureTheme(folder, 1000, 800);
        ThemeHelper_CL theme;
        ASSERT_EQ(theme.LoadTheme(themeJson), S_OK);
        ASSERT_EQ(theme.PickBackgroundImage(), "red");

        BinDump_CL view;
        view.SetDumpStyle(MeasuredTestStyle());
        ASSERT_NE(view.CreateView(parent.Window(), 0, &theme), nullptr);
        MoveWindow(view.Window(), 0, 0, 480, 280, TRUE);
        ASSERT_TRUE(WriteFileBytes(folder.File(L"doc.bin"), std::string(300, 'a')));
        ASSERT_EQ(view.GetExecutor()->Open(folder.File(L"doc.bin"), std::wstring(), true), S_OK);
        view.Relayout();
        for (bool direct2D : {false, true})
        {
            view.ReleaseThemeLayer();
            view.ReleaseBackground();
            std::unique_ptr<Gdiplus::Bitmap> frame = RenderFrame(view, direct2D);
            ASSERT_NE(frame, nullptr);
            const int h = view.m_Style.lineHeight;
            const int cellRight = view.m_AddressColumnWidth + 3 * view.m_Style.hexCellWidth - 2;
            EXPECT_EQ(PixelAt(*frame, cellRight, 2 * h + h / 2), 0xFFFF0000u) << direct2D;
            EXPECT_EQ(PixelAt(*frame, view.m_AddressColumnWidth - 2, 2 * h + h / 2),
                      view.m_Style.GetBrushColor(DUMP_BRUSH_DATA_BACK))
                << direct2D;
            EXPECT_NE(PixelAt(*frame, cellRight, h / 2), 0xFFFF0000u) << direct2D;
        }
        DestroyWindow(view.Window());
    }
    CoUninitialize();
}
