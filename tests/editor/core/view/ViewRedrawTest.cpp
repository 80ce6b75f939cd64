// How the dump view brings a change to the screen: only the rows whose keys changed are
// rendered again, a scroll by fewer rows than fit moves the back buffer and renders only the
// exposed rows (and ends with the same frame as a full render), the chip atlas draws the
// same cells as text drawing, and the Direct2D painter recovers from a lost target.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "editor/core/drawing/BinDumpPainterD2D.h"
#include "editor/core/drawing/BinDumpPainterGdiplus.h"
#include "editor/options/theme/ThemeHelper.h"
#include "tests/support/SteppedProbeClock.h"
#include "tests/support/LogCapture.h"
#include "tests/editor/core/drawing/DrawingTestSupport.h"
#include "tests/editor/core/support/ViewTestSupport.h"

namespace
{
// The GDI+ painter, watched: which rows it is asked to render, and full renders by kind.
class CountingPainter : public BinDumpPainterGdiplus_CL
{
public:
    void RenderAll(BinDump_CL& view, int32_t kind) override
    {
        fullRenders.push_back(kind);
        BinDumpPainterGdiplus_CL::RenderAll(view, kind);
    }
    int32_t RedrawLines(BinDump_CL& view, int32_t first, int32_t count) override
    {
        redrawnRows.push_back({first, count});
        return BinDumpPainterGdiplus_CL::RedrawLines(view, first, count);
    }
    int32_t ScrollLines(BinDump_CL& view, int32_t rowDelta) override
    {
        scrolls.push_back(rowDelta);
        return BinDumpPainterGdiplus_CL::ScrollLines(view, rowDelta);
    }
    void Clear()
    {
        fullRenders.clear();
        redrawnRows.clear();
        scrolls.clear();
    }

    std::vector<int32_t> fullRenders;
    std::vector<std::pair<int32_t, int32_t>> redrawnRows;
    std::vector<int32_t> scrolls;
};

// The Direct2D painter whose device is lost at the next end of drawing, when asked.
class LosingPainter : public BinDumpPainterD2D_CL
{
public:
    HRESULT EndDraw(ID2D1RenderTarget* target) override
    {
        const HRESULT hr = BinDumpPainterD2D_CL::EndDraw(target);
        if (!loseNext && !loseAlways)
            return hr;
        loseNext = false;
        ++losses;
        if (tally)
            ++*tally;
        return D2D_TARGET_LOST;
    }
    bool loseNext = false;
    bool loseAlways = false;
    int losses = 0;
    int* tally = nullptr;  // counts on after the view has let the painter go
};

// The Direct2D painter whose probe page's drawings end with the answer given, each taking
// the milliseconds given on the probe's clock.
class ProbedPainter : public BinDumpPainterD2D_CL
{
public:
    ProbedPainter(HRESULT answer, double drawingMs) : answer(answer), clock(SteppedProbeClock::Every(drawingMs)) {}
    EndDrawFunction ProbeEndDraw() const override { return SteppedProbeClock::EndDraw(clock, answer); }
    Direct2DProbeTiming_ST ProbeTiming() const override { return SteppedProbeClock::Timing(clock); }
    const HRESULT answer;
    const std::shared_ptr<SteppedProbeClock> clock;
};

// Pixels in which two bitmaps of the same size differ, from row fromY down.
int DifferingPixels(Gdiplus::Bitmap& a, Gdiplus::Bitmap& b, UINT fromY = 0)
{
    int differing = 0;
    for (UINT y = fromY; y < a.GetHeight(); ++y)
        for (UINT x = 0; x < a.GetWidth(); ++x)
            if (PixelAt(a, static_cast<int>(x), static_cast<int>(y)) != PixelAt(b, static_cast<int>(x), static_cast<int>(y)))
                ++differing;
    return differing;
}

// The frame a full render of the view's state gives, in a back buffer like the view's and
// drawn the way the painter draws into it: the screen cells read again from the document,
// the background and rows, then the header and rows as a command draws them. What the
// view's own frame cache holds is left as it was.
std::unique_ptr<BackBuffer_CL> FullFrame(BinDump_CL& view)
{
    Gdiplus::Bitmap* buffer = view.GetBackBuffer().GetBitmap();
    std::unique_ptr<BackBuffer_CL> frame(new BackBuffer_CL(view.GetBackBuffer().GetPixelFormat()));
    frame->Resize(static_cast<int>(buffer->GetWidth()), static_cast<int>(buffer->GetHeight()));
    const DumpFrameCache_ST kept = view.m_FrameCache;
    const int32_t redrawAll = view.m_RedrawAll;
    view.RefillScreen();
    BinDumpPainterGdiplus_CL::DrawInto(*frame, [&](IBinDumpRenderContext& context) {
        view.Render(context, RENDER_KIND_FULL);
        view.m_RedrawAll = 0;
        view.Render(context, RENDER_KIND_COMMAND);
    });
    view.m_FrameCache = kept;
    view.m_RedrawAll = redrawAll;
    return frame;
}

// Pixels in which the view's back buffer differs from a full render of its state.
int StaleFramePixels(BinDump_CL& view)
{
    Gdiplus::Bitmap* shown = view.GetBackBuffer().GetBitmap();
    if (!shown)
        return -1;
    return DifferingPixels(*shown, *FullFrame(view)->GetBitmap());
}

std::string Counting(size_t n)
{
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(i * 7);
    return bytes;
}
}

class ViewRedraw : public DumpViewTest
{
protected:
    void SetUp() override
    {
        DumpViewTest::SetUp();
        auto counting = std::make_unique<CountingPainter>();
        painter = counting.get();
        view->SetPainter(std::move(counting));
        SetModifiers(false, false);
    }
    void Key(UINT key)
    {
        SendMessageW(view->Window(), WM_KEYDOWN, key, 0);
    }

    CountingPainter* painter = nullptr;
};

TEST_F(ViewRedraw, ACaretMoveRendersOnlyTheRowsWhoseKeysChanged)
{
    OpenBytes(Counting(4000));
    view->JumpToAddress(40);
    const int32_t row = static_cast<int32_t>(40 / view->m_BytesPerRow);
    painter->Clear();

    // The caret's column moved: the header (screen row -1) and the caret's row.
    Key(VK_RIGHT);
    EXPECT_EQ(painter->redrawnRows, (std::vector<std::pair<int32_t, int32_t>>{{-1, 1}, {row, 1}}));
    EXPECT_TRUE(painter->fullRenders.empty());

    painter->Clear();
    Key(VK_DOWN);
    ASSERT_EQ(painter->redrawnRows.size(), 1u);
    EXPECT_EQ(painter->redrawnRows[0], std::make_pair(row, 2));

    // Nothing changed: no row is rendered.
    painter->Clear();
    Key(VK_F24);
    EXPECT_TRUE(painter->redrawnRows.empty());
    EXPECT_TRUE(painter->fullRenders.empty());
}

TEST_F(ViewRedraw, DrawnAsTextAFrameIsRenderedOnceForAKeyAndNotAtAllWhenNothingChanged)
{
    OpenBytes(Counting(40000));
    view->m_HexChip = 0;
    view->JumpToAddress(40);
    painter->Clear();

    // The page command redraws, and so does the stroke that ran it: one render.
    Key(VK_NEXT);
    EXPECT_EQ(painter->fullRenders, std::vector<int32_t>{RENDER_KIND_COMMAND});
    EXPECT_EQ(StaleFramePixels(*view), 0);

    painter->Clear();
    Key(VK_F24);
    view->Redraw();
    EXPECT_TRUE(painter->fullRenders.empty());
    EXPECT_TRUE(painter->redrawnRows.empty());
}

TEST_F(ViewRedraw, ARowThatLostItsLastBytesIsRenderedAgain)
{
    // The row's cells past the new end keep their old values; the row must still be redrawn.
    std::string bytes(40, '\0');
    OpenBytes(bytes);
    const int32_t lastRow = static_cast<int32_t>(39 / view->m_BytesPerRow);
    view->SetCaret(36, false);
    view->Redraw();
    view->GetExecutor()->DeleteRange(36, 4);
    view->m_DocumentSize = 36;
    painter->Clear();

    view->RefillScreen();
    view->Redraw();

    ASSERT_EQ(painter->redrawnRows.size(), 1u);
    EXPECT_EQ(painter->redrawnRows[0].first, lastRow);
}

TEST_F(ViewRedraw, TypedDigitsShowAtOnceAndLeaveNothingBehind)
{
    OpenBytes(Counting(400));
    view->JumpToAddress(0x18);
    painter->Clear();
    // Each key against a full render: the first digit shows in the caret's cell, the
    // second writes the byte and no digit stays in the next cell.
    struct Step
    {
        UINT key;
        int64_t caret;
        int32_t pending;
    } steps[] = {{'C', 0x18, 1}, {'A', 0x19, 0}, {'F', 0x19, 1}, {'E', 0x1A, 0}};
    for (const Step& step : steps)
    {
        Key(step.key);
        ASSERT_EQ(view->m_Caret, step.caret) << static_cast<char>(step.key);
        ASSERT_EQ(view->m_NibblePending, step.pending) << static_cast<char>(step.key);
        EXPECT_EQ(StaleFramePixels(*view), 0) << "after " << static_cast<char>(step.key);
        EXPECT_TRUE(painter->fullRenders.empty()) << "after " << static_cast<char>(step.key);
    }
    EXPECT_EQ(Bytes().substr(0x18, 2), "\xCA\xFE");
}

TEST_F(ViewRedraw, TheHeaderFollowsTheCaretColumnAndTheSidewaysScroll)
{
    OpenBytes(Counting(3000));
    view->JumpToAddress(3);
    for (UINT key : {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_LEFT})
    {
        Key(key);
        EXPECT_EQ(StaleFramePixels(*view), 0) << "after key " << key;
    }
    // Drawn without chips, a sideways scroll renders the whole frame from the background
    // bitmap, which was made while the caret stood in another column.
    view->m_HexChip = 0;
    MoveWindow(view->Window(), 0, 0, 300, 400, TRUE);
    PumpMessages();
    Key(VK_RIGHT);
    for (int i = 0; i < 3; ++i)
        SendMessageW(view->Window(), WM_HSCROLL, SB_LINERIGHT, 0);
    ASSERT_EQ(view->m_HorizontalScroll, 3 * view->m_Style.charWidth);
    EXPECT_EQ(StaleFramePixels(*view), 0);
}

TEST_F(ViewRedraw, ATimerAutoscrollShowsTheBytesOfTheNewRows)
{
    OpenBytes(Counting(20000));
    view->SetTextEncoding(TEXT_ENCODING_ASCII);
    RECT client = {};
    GetClientRect(view->Window(), &client);
    const POINT from = HexCell(3 * view->m_BytesPerRow + 2);
    SendMessageW(view->Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x + 2, from.y + 2));
    // Held still below the rows: only the caret timer scrolls.
    POINT below = {client.right / 2, client.bottom - 2};
    ClientToScreen(view->Window(), &below);
    SetCursorPos(below.x, below.y);
    const int64_t top = view->m_TopRow;
    SendMessageW(view->Window(), WM_TIMER, BinDump_CL::TIMER_CARET_BLINK, 0);
    EXPECT_GT(view->m_TopRow, top);
    EXPECT_EQ(StaleFramePixels(*view), 0);
    SendMessageW(view->Window(), WM_LBUTTONUP, 0, 0);
}

TEST_F(ViewRedraw, AScrollByFewerRowsThanFitMovesTheBackBufferAndEndsLikeAFullRender)
{
    // ASCII decodes each byte by itself, so a row's text does not depend on where it stands.
    OpenBytes(Counting(20000));
    view->SetTextEncoding(TEXT_ENCODING_ASCII);
    view->m_SelectionAnchor = 700;
    view->m_SelectionActive = view->m_Caret = 760;
    view->Refresh();
    const int64_t top = view->m_TopRow;
    painter->Clear();

    SendMessageW(view->Window(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    SendMessageW(view->Window(), WM_VSCROLL, SB_LINEUP, 0);
    SendMessageW(view->Window(), WM_VSCROLL, SB_LINEDOWN, 0);
    SendMessageW(view->Window(), WM_VSCROLL, SB_LINEDOWN, 0);

    EXPECT_EQ(view->m_TopRow, top + 4);
    EXPECT_EQ(painter->scrolls, (std::vector<int32_t>{2, -2, 2, 2}));
    EXPECT_TRUE(painter->fullRenders.empty());
    Gdiplus::Bitmap* blitted = view->GetBackBuffer().GetBitmap();
    ASSERT_NE(blitted, nullptr);
    EXPECT_EQ(DifferingPixels(*blitted, *FullFrame(*view)->GetBitmap()), 0);

    // A page is as many rows as fit: rendered in full, not moved.
    painter->Clear();
    SendMessageW(view->Window(), WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_TRUE(painter->scrolls.empty());
    EXPECT_EQ(painter->fullRenders, std::vector<int32_t>{RENDER_KIND_ROWS});
}

TEST_F(ViewRedraw, ASidewaysScrollMovesTheBackBufferAndEndsLikeAFullRender)
{
    OpenBytes(Counting(3000));
    view->SetTextEncoding(TEXT_ENCODING_ASCII);
    MoveWindow(view->Window(), 0, 0, 300, 400, TRUE);
    PumpMessages();
    view->Refresh();
    for (int i = 0; i < 5; ++i)
        SendMessageW(view->Window(), WM_HSCROLL, SB_LINERIGHT, 0);
    SendMessageW(view->Window(), WM_HSCROLL, SB_LINELEFT, 0);

    EXPECT_EQ(view->m_HorizontalScroll, 4 * view->m_Style.charWidth);
    Gdiplus::Bitmap* blitted = view->GetBackBuffer().GetBitmap();
    ASSERT_NE(blitted, nullptr);
    EXPECT_EQ(DifferingPixels(*blitted, *FullFrame(*view)->GetBitmap()), 0);

    // A page is the client's width: not moved but drawn again, header and background too.
    const int32_t furthest = view->GetRowWidth() - view->GetClientWidth() + 1;
    SendMessageW(view->Window(), WM_HSCROLL, SB_PAGERIGHT, 0);
    EXPECT_EQ(view->m_HorizontalScroll, std::min(4 * view->m_Style.charWidth + view->GetClientWidth(), furthest));
    EXPECT_EQ(DifferingPixels(*blitted, *FullFrame(*view)->GetBitmap(), static_cast<UINT>(view->m_Style.lineHeight)), 0);
    EXPECT_EQ(PixelAt(*blitted, view->GetClientWidth() - 2, 1), PixelAt(*blitted, view->GetClientWidth() / 2, 1));
}

TEST(ViewWithTheme, APictureKeepsChipsAndMovedRowsAwayAThemeWithoutOneDoesNot)
{
    // The theme's picture stays where it is while the rows move: with one every scroll is
    // drawn in full. The editor always hands its theme object over, also without a theme.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    {
        RecordingParent parent(600, 400);
        ScratchFolder folder;
        InitInifile(folder.File(L"test.ini"));
        const std::wstring themeJson = WriteRedPictureTheme(folder, 50, 50);
        ASSERT_TRUE(WriteFileBytes(folder.File(L"doc.bin"), Counting(5000)));
        for (bool picture : {true, false})
        {
            SCOPED_TRACE(picture ? "a theme picture" : "no theme");
            ThemeHelper_CL theme;
            if (picture)
            {
                ASSERT_EQ(theme.LoadTheme(themeJson), S_OK);
                ASSERT_EQ(theme.PickBackgroundImage(), "red");
            }
            BinDump_CL view;
            view.SetDumpStyle(MeasuredTestStyle());
            auto counting = std::make_unique<CountingPainter>();
            CountingPainter* painter = counting.get();
            view.SetPainter(std::move(counting));
            ASSERT_NE(view.CreateView(parent.Window(), 0, &theme), nullptr);
            MoveWindow(view.Window(), 0, 0, 500, 300, TRUE);
            ASSERT_EQ(view.GetExecutor()->Open(folder.File(L"doc.bin"), std::wstring(), true), S_OK);
            view.Relayout();
            painter->Clear();

            SendMessageW(view.Window(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);

            EXPECT_EQ(view.m_TopRow, 2);
            EXPECT_EQ(painter->scrolls.empty(), picture);
            EXPECT_EQ(painter->fullRenders, picture ? std::vector<int32_t>{RENDER_KIND_ROWS} : std::vector<int32_t>{});
            EXPECT_EQ(view.m_ChipAtlas.keySet, picture ? 0 : 1);
            EXPECT_EQ(StaleFramePixels(view), 0);
            DestroyWindow(view.Window());
        }
    }
    CoUninitialize();
}

TEST_F(DumpViewTest, ChipsDrawTheSameCellsAsText)
{
    OpenBytes(Counting(2000));
    const int width = view->GetClientWidth();
    const int height = view->GetClientHeight();
    const auto draw = [&](bool chips) {
        std::unique_ptr<Gdiplus::Bitmap> frame(new Gdiplus::Bitmap(width, height, PixelFormat32bppARGB));
        Gdiplus::Graphics graphics(frame.get());
        BinDumpRenderContextGdiplus_CL context(&graphics);
        view->Render(context, RENDER_KIND_FULL);
        if (chips)
            view->DrawRows(context, 0, view->m_VisibleRows);
        else
            view->DrawRowRange(context, 0, view->m_VisibleRows, false);
        return frame;
    };
    std::unique_ptr<Gdiplus::Bitmap> text = draw(false);
    std::unique_ptr<Gdiplus::Bitmap> chips = draw(true);
    ASSERT_EQ(view->m_ChipAtlas.gdiplusValid, 1);

    // Outside the hexadecimal area nothing differs.
    const int hexLeft = view->m_AddressColumnWidth;
    const int hexRight = hexLeft + view->m_HexAreaWidth;
    for (int y = 0; y < height; y += 3)
        for (int x = 0; x < width; ++x)
        {
            if (x < hexLeft || x >= hexRight)
            {
                ASSERT_EQ(PixelAt(*text, x, y), PixelAt(*chips, x, y)) << x << "," << y;
            }
        }
    // Each cell shows the same digits (the atlas centres them, so they may sit a pixel
    // apart). The caret's byte is drawn twice as text, never as a chip.
    const int w = view->m_Style.hexCellWidth;
    const int p = view->m_Style.rowPitch;
    const auto ink = [&](Gdiplus::Bitmap& frame, POINT cell, int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= p)
            return false;
        const Gdiplus::Color colour(PixelAt(frame, cell.x + x, cell.y + y));
        return colour.GetR() + colour.GetG() + colour.GetB() < 384;
    };
    for (int64_t offset = view->m_TopRow * view->m_BytesPerRow; offset < 2000; ++offset)
    {
        int64_t row = 0;
        if (offset == view->m_Caret || !view->GetOffsetRow(offset, &row))
            continue;
        const POINT cell = HexCell(offset);
        int inked = 0;
        int best = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                int same = 0;
                inked = 0;
                for (int y = 0; y < p; ++y)
                    for (int x = 0; x < w; ++x)
                        if (ink(*text, cell, x, y))
                        {
                            ++inked;
                            same += ink(*chips, cell, x + dx, y + dy) ? 1 : 0;
                        }
                best = std::max(best, same);
            }
        ASSERT_GT(inked, 0) << offset;
        ASSERT_GE(best * 10, inked * 9) << "offset " << offset;
    }
}

// Wine ties its Direct2D device to the window of a window render target: once that window
// is gone, Direct2D drawing later in the process silently draws nothing. The tests that give
// a view a window target therefore run in a process of their own (see CMakeLists.txt).
using D2DWindowTarget = DumpViewTest;

TEST_F(DumpViewTest, TheStoredBackEndAndTheProbeChooseThePainter)
{
    // GDI+ is taken without a probe; Direct2D only after its probe page, whose outcome the
    // log tells (under a Direct2D that draws text slowly, it is GDI+ again).
    struct Case
    {
        const wchar_t* backend;
        bool probed;
    } cases[] = {{L"0", false}, {L"1", true}, {L"7", true}};
    for (const Case& c : cases)
    {
        LogCapture log;
        g_Inifile.WriteString(L"DISP_INFO", L"render_backend", c.backend);
        view->CreatePainter();
        ASSERT_NE(view->GetPainter(), nullptr);
        const bool direct2D = log.Contains(L"Direct2Dで描画します");
        EXPECT_EQ(log.Contains(L"Direct2Dの試し描き"), c.probed) << Utf8(c.backend);
        EXPECT_EQ(view->GetPainter()->IsDirect2D(), direct2D ? 1 : 0) << Utf8(c.backend);
        EXPECT_EQ(view->m_Style.direct2D, direct2D ? 1 : 0) << Utf8(c.backend);
        EXPECT_EQ(view->DrawingEngineText().rfind(direct2D ? L"Direct2D" : L"GDI+", 0), 0u) << Utf8(c.backend);
    }
}

TEST_F(DumpViewTest, ADirect2DProbeThatFailsOrIsSlowLeavesTheViewOnGdiplus)
{
    OpenBytes(Counting(3000));
    const double slow = Direct2DProbeResult_ST::FRAME_BUDGET_MS + 1;
    struct Case
    {
        const char* name;
        HRESULT answer;
        double drawingMs;  // each drawing of the probe page, on its clock
        const wchar_t* logged;
        const wchar_t* shown;
    } cases[] = {
        {"the device is lost", D2D_TARGET_LOST, 0, L"Direct2Dの試し描きに失敗(0x8899000C)", L"GDI+（Direct2Dで描画できないため）"},
        {"drawing fails", E_FAIL, 0, L"Direct2Dの試し描きに失敗(0x80004005)", L"GDI+（Direct2Dで描画できないため）"},
        {"the page takes longer than a frame may", S_OK, slow, L"Direct2Dの試し描きに51 ms(上限50 ms)。GDI+で描画します",
         L"GDI+（Direct2Dの描画が遅いため）"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        view->UseDirect2DIfItDraws(std::make_unique<ProbedPainter>(c.answer, c.drawingMs));
        ASSERT_NE(view->GetPainter(), nullptr);
        EXPECT_EQ(view->GetPainter()->IsDirect2D(), 0);
        EXPECT_EQ(view->m_Style.direct2D, 0);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(view->DrawingEngineText(), c.shown);
        // And the view draws: its back buffer holds the document.
        view->Relayout();
        EXPECT_EQ(StaleFramePixels(*view), 0);
    }
}

TEST_F(D2DWindowTarget, ALostTargetIsMadeAgainAndNeverDrawnIntoAfterTheLoss)
{
    OpenBytes(Counting(3000));
    auto losing = std::make_unique<LosingPainter>();
    LosingPainter* painter = losing.get();
    view->SetPainter(std::move(losing));
    view->Relayout();
    ASSERT_EQ(painter->IsReady(), 1);
    ASSERT_EQ(painter->IsBackBufferValid(*view), 1);
    ASSERT_EQ(view->m_ChipAtlas.d2dValid, 1);
    // The background is drawn with Direct2D too.
    ASSERT_NE(view->GetBackgroundBitmap(), nullptr);
    EXPECT_EQ(PixelAt(*view->GetBackgroundBitmap(), view->m_AddressColumnWidth + 5, 200),
              view->m_Style.GetBrushColor(DUMP_BRUSH_DATA_BACK));

    // Lost while rendering rows: both targets and what was made on them are gone at once.
    painter->loseNext = true;
    EXPECT_EQ(painter->RedrawLines(*view, 0, 2), 0);
    EXPECT_EQ(painter->losses, 1);
    EXPECT_EQ(painter->GetWindowTarget().target, nullptr);
    EXPECT_EQ(painter->GetWindowTarget().backBuffer, nullptr);
    EXPECT_EQ(painter->IsReady(), 0);
    EXPECT_EQ(painter->IsBackBufferValid(*view), 0);
    EXPECT_EQ(view->m_ChipAtlas.d2dValid, 0);
    // A scroll cannot move a back buffer that is gone: the view renders in full instead.
    EXPECT_EQ(painter->ScrollLines(*view, 1), 0);

    // The next paint makes new targets, renders into them and shows the frame.
    InvalidateRect(view->Window(), nullptr, FALSE);
    UpdateWindow(view->Window());
    EXPECT_NE(painter->GetWindowTarget().target, nullptr);
    EXPECT_EQ(painter->IsReady(), 1);
    EXPECT_EQ(painter->IsBackBufferValid(*view), 1);
    EXPECT_EQ(view->m_ChipAtlas.d2dValid, 1);

    // Lost while painting to the window: made again, and painted once more.
    painter->loseNext = true;
    InvalidateRect(view->Window(), nullptr, FALSE);
    UpdateWindow(view->Window());
    EXPECT_EQ(painter->losses, 2);
    EXPECT_EQ(painter->IsBackBufferValid(*view), 0);
    PumpMessages(100);
    EXPECT_EQ(painter->IsReady(), 1);
    EXPECT_EQ(painter->IsBackBufferValid(*view), 1);
}

TEST_F(D2DWindowTarget, ATargetThatStaysLostGivesWayToGdiplusInsteadOfPaintingForever)
{
    OpenBytes(Counting(3000));
    auto losing = std::make_unique<LosingPainter>();
    LosingPainter* painter = losing.get();
    view->SetPainter(std::move(losing));
    view->Relayout();
    UpdateWindow(view->Window());
    ASSERT_EQ(painter->IsReady(), 1);

    LogCapture log;
    int losses = 0;
    painter->tally = &losses;
    painter->loseAlways = true;
    InvalidateRect(view->Window(), nullptr, FALSE);
    UpdateWindow(view->Window());
    // Each try renders a frame with Direct2D, slow under Wine.
    PumpUntil([&] { return view->GetPainter()->IsDirect2D() == 0; }, 30000);
    PumpMessages(300);
    EXPECT_EQ(losses, BinDumpPainterD2D_CL::FAILURES_BEFORE_GIVING_UP);
    ASSERT_NE(view->GetPainter(), nullptr);
    EXPECT_EQ(view->GetPainter()->IsDirect2D(), 0);
    EXPECT_TRUE(log.Contains(L"Direct2Dの描画先が失われたまま戻らない。GDI+で描画します"));
    EXPECT_EQ(view->DrawingEngineText(), L"GDI+（Direct2Dの描画先が失われたため）");
    // Nothing waits to be painted again, and what GDI+ paints from holds the document.
    EXPECT_FALSE(GetUpdateRect(view->Window(), nullptr, FALSE));
    EXPECT_EQ(StaleFramePixels(*view), 0);
}

TEST_F(D2DWindowTarget, AnEmptyClientLeavesTheTargetUnmadeAndPaintsWithoutFailing)
{
    OpenBytes(Counting(100));
    auto direct2D = std::make_unique<BinDumpPainterD2D_CL>();
    BinDumpPainterD2D_CL* painter = direct2D.get();
    view->SetPainter(std::move(direct2D));
    MoveWindow(view->Window(), 0, 0, 0, 0, TRUE);
    PumpMessages();
    EXPECT_EQ(painter->IsReady(), 0);
    view->Redraw();
    EXPECT_EQ(painter->GetWindowTarget().target, nullptr);

    MoveWindow(view->Window(), 0, 0, 400, 300, TRUE);
    UpdateWindow(view->Window());
    PumpMessages();
    EXPECT_EQ(painter->IsReady(), 1);
    EXPECT_EQ(painter->GetWindowTarget().width, 400u - GetSystemMetrics(SM_CXVSCROLL));
}

TEST_F(D2DWindowTarget, ADpiChangeMovesTheWindowAndMakesTheTargetsAgain)
{
    OpenBytes(Counting(1000));
    auto direct2D = std::make_unique<BinDumpPainterD2D_CL>();
    BinDumpPainterD2D_CL* painter = direct2D.get();
    view->SetPainter(std::move(direct2D));
    view->Relayout();
    UpdateWindow(view->Window());
    ASSERT_EQ(painter->IsReady(), 1);

    RECT suggested = {10, 10, 410, 310};
    EXPECT_EQ(SendMessageW(view->Window(), 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(96, 96),
                           reinterpret_cast<LPARAM>(&suggested)),
              0);
    UpdateWindow(view->Window());

    const RECT placed = RectInParent(view->Window());
    EXPECT_EQ(placed.left, 10);
    EXPECT_EQ(placed.right - placed.left, 400);
    EXPECT_EQ(painter->IsReady(), 1);
    EXPECT_EQ(painter->IsBackBufferValid(*view), 1);
    EXPECT_EQ(painter->GetWindowTarget().width, static_cast<UINT32>(view->GetClientWidth()));
}
