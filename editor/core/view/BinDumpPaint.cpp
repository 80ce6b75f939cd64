// How the dump view draws itself. Everything goes through an IBinDumpRenderContext, so the
// same code serves GDI+ and Direct2D. Rendering is retained: the painter's back buffer
// holds the last frame, a paint only copies it and adds the blinking caret. The background
// and header are rendered once per size or style into a bitmap and copied per band; the
// frame cache lets a caret move re-render only the rows that changed; blit scrolling moves
// the back buffer and renders only the exposed rows; the chip atlas replaces the text
// layout of plain bytes.
#include "editor/core/view/BinDump.h"

#include <imm.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>

#include "editor/core/drawing/BinDumpPainterGdiplus.h"
#include "editor/core/drawing/BinDumpRenderContextD2D.h"
#include "editor/core/drawing/BinDumpRenderContextGdiplus.h"
#include "editor/core/drawing/D2DBitmapCache.h"
#include "editor/core/drawing/WicRender.h"
#include "editor/core/viewmodel/ScreenCell.h"
#include "editor/options/theme/ThemeHelper.h"
#include "library/text/StringHelpers.h"

namespace
{
const BinDumpColor_ST MARK_FRAME = {255, 0, 0, 255};
const uint32_t PENDING_DIGIT_ARGB = 0xFFFF1E1E;
const wchar_t HEX_DIGITS[] = L"0123456789ABCDEF";

// Keys that a cell or row can take, beyond the cell's own 16 bits.
const uint32_t KEY_CARET = 0x10000000;
const uint32_t KEY_SELECTED = 0x20000000;
const uint32_t KEY_PAST_END = 0x40000000;
const uint32_t KEY_PENDING_DIGIT = 0x00100000;  // with the digit in bits 16-19
const uint32_t KEY_CARET_ROW = 0x80000000;

Gdiplus::RectF Rect(float x, float y, float width, float height)
{
    return Gdiplus::RectF(x, y, width, height);
}

// A watch-point colour (0x00BBGGRR), opaque.
BinDumpColor_ST FromColorRef(uint32_t colour)
{
    return {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour >> 16), 255};
}

bool SameRect(const BinDumpModel_CL::CellRect_ST& a, const BinDumpModel_CL::CellRect_ST& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

BinDumpColor_ST BrushColor(const DumpStyle_ST& style, int brush)
{
    return BinDumpColor_ST::FromArgb(style.GetBrushColor(brush));
}

// Fills the parts of the areas that lie right of or below a frame of width x height.
void FillBeyond(HDC dc, const std::vector<RECT>& areas, LONG width, LONG height, COLORREF colour)
{
    HBRUSH brush = nullptr;
    for (const RECT& area : areas)
    {
        const RECT beyond[] = {{std::max(area.left, width), area.top, area.right, area.bottom},
                               {area.left, std::max(area.top, height), std::min(area.right, width), area.bottom}};
        for (const RECT& part : beyond)
        {
            if (part.left >= part.right || part.top >= part.bottom)
                continue;
            if (!brush)
                brush = CreateSolidBrush(colour);
            FillRect(dc, &part, brush);
        }
    }
    if (brush)
        DeleteObject(brush);
}

// The measures one drawing works with, as floats: horizontal scroll, line height, row
// pitch, character width, cell width, first cell's x, text column's x, the width of the
// surface drawn on and of the full row.
struct Geometry
{
    float s, h, p, c, w, x0, textX, surfaceWidth, rowWidth;
};

Geometry GeometryOf(const BinDump_CL& view, int32_t scroll, int32_t surfaceWidth)
{
    const DumpStyle_ST& style = view.m_Style;
    return {static_cast<float>(scroll),
            static_cast<float>(style.lineHeight),
            static_cast<float>(style.rowPitch),
            static_cast<float>(style.charWidth),
            static_cast<float>(style.hexCellWidth),
            static_cast<float>(view.m_AddressColumnWidth),
            static_cast<float>(view.m_AddressColumnWidth + view.m_HexAreaWidth + BinDump_CL::TEXT_COLUMN_GAP),
            static_cast<float>(surfaceWidth),
            static_cast<float>(view.GetRowWidth())};
}
}

void BinDump_CL::Render(IBinDumpRenderContext& context, int32_t kind)
{
    const int32_t rows = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(m_VisibleRows, m_RowCount - m_TopRow)));
    switch (kind)
    {
    case RENDER_KIND_FULL:
        RenderBackground(context);
        DrawColumnHeader(context);
        DrawRows(context, 0, rows);
        break;
    case RENDER_KIND_ROWS:
        DrawRows(context, 0, rows);
        break;
    default:
        m_Style.caretVisible = 1;
        if (m_RedrawAll)
        {
            RenderBackground(context);
            m_RedrawAll = 0;
        }
        DrawColumnHeader(context);
        if (!IsWorkerRunning())
            DecodeVisibleText();
        DrawRows(context, 0, m_VisibleRows);
        break;
    }
}

void BinDump_CL::DrawBackground(IBinDumpRenderContext& context)
{
    const DumpStyle_ST& style = m_Style;
    const float h = static_cast<float>(style.lineHeight);
    const float width = static_cast<float>(GetRowWidth());
    const float height = static_cast<float>(GetClientHeight());
    const float address = static_cast<float>(m_AddressTextWidth);
    context.FillRect(Rect(0, 0, width, height), BrushColor(style, DUMP_BRUSH_DATA_BACK));
    context.FillRect(Rect(0, 0, address, height), BrushColor(style, DUMP_BRUSH_ADDRESS_BACK));
    // The bitmap outlives caret moves and scrolls: its header shows no caret column.
    DrawColumnHeaderAt(context, 0, GetRowWidth(), false);
    context.FillRect(Rect(0, 0, address, h), BrushColor(style, DUMP_BRUSH_ADDRESS_BACK));
    Gdiplus::StringFormat centred;
    centred.SetAlignment(Gdiplus::StringAlignmentCenter);
    centred.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    context.DrawString(L"Address", -1, Rect(0, 0, address, h), BrushColor(style, DUMP_BRUSH_TEXT), m_Style.font.get(),
                       &centred);
    context.DrawLine(0, h - 1, width, h - 1, BrushColor(style, DUMP_BRUSH_TEXT), 1);
}

void BinDump_CL::ReleaseBackground()
{
    DropCachedBitmap(m_Background.GetBitmap());
    m_Background.Release();
}

void BinDump_CL::RenderBackground(IBinDumpRenderContext& context)
{
    // The bitmap is made once per layout and style (they release it) and reused by every
    // render until then; what changes with a command is drawn over it.
    const int width = GetRowWidth();
    const int height = GetClientHeight();
    if (!m_Background.GetBitmap() && width > 0 && height > 0)
    {
        ReleaseThemeLayer();
        std::unique_ptr<Gdiplus::Bitmap> drawn;
        if (context.IsDirect2D())
            drawn = RenderGdiplusBitmapD2D(width, height, context.GetDpiX(), context.GetDpiY(), *this);
        m_Background.Resize(width, height);
        if (Gdiplus::Bitmap* bitmap = m_Background.GetBitmap())
        {
            Gdiplus::Graphics graphics(bitmap);
            if (drawn)
            {
                graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
                graphics.DrawImage(drawn.get(), Gdiplus::Rect(0, 0, width, height), 0, 0, width, height,
                                   Gdiplus::UnitPixel);
            }
            else
            {
                BinDumpRenderContextGdiplus_CL gdiplus(&graphics);
                DrawBackground(gdiplus);
            }
        }
    }
    const int32_t clientWidth = GetClientWidth();
    DrawBackgroundColumns(context, 0, clientWidth);
    DrawThemeLayer(context, nullptr);
    if (m_window)
    {
        const RECT header = {0, 0, clientWidth, m_Style.lineHeight};
        InvalidateRect(m_window, &header, FALSE);
    }
}

void BinDump_CL::DrawBackgroundColumns(IBinDumpRenderContext& context, int32_t x, int32_t width)
{
    // Columns x to x + width of the client show the bitmap's columns from s + x on; right of
    // the row there is only the data background.
    const float height = static_cast<float>(GetClientHeight());
    const int32_t rowEnd = GetRowWidth() - m_HorizontalScroll;
    const int32_t shown = std::max(0, std::min(x + width, rowEnd) - x);
    if (Gdiplus::Bitmap* bitmap = m_Background.GetBitmap())
    {
        const Gdiplus::RectF source(float(m_HorizontalScroll + x), 0, float(shown), height);
        const Gdiplus::RectF destination(float(x), 0, float(shown), height);
        if (shown > 0 && context.IsDirect2D())
            context.DrawImage(bitmap, destination, source.X, 0, source.Width, height, 1.0f);
        else if (shown > 0)
            context.DrawImageNearest({bitmap, nullptr, m_Background.GetDc(), &m_Background}, source, destination, 1.0f);
    }
    if (width > shown)
        context.FillRect(Rect(float(x + shown), 0, float(width - shown), height), BrushColor(m_Style, DUMP_BRUSH_DATA_BACK));
}

void BinDump_CL::DrawColumnHeader(IBinDumpRenderContext& context)
{
    DrawColumnHeaderAt(context, m_HorizontalScroll, GetClientWidth(), true);
    m_FrameCache.headerKey = HeaderKey();
}

uint32_t BinDump_CL::HeaderKey() const
{
    // What the header shows besides the column numbers: the caret's column, the text
    // column's highlight, and where it stands.
    const int32_t n = std::max(1, m_BytesPerRow);
    uint32_t key = static_cast<uint32_t>(m_Caret % n) | (m_TextColumn ? 0x100u : 0u);
    key = key * 0x01000193u ^ static_cast<uint32_t>(m_HorizontalScroll);
    key = key * 0x01000193u ^ static_cast<uint32_t>(n);
    return key * 0x01000193u ^ static_cast<uint32_t>(GetClientWidth());
}

void BinDump_CL::DrawColumnHeaderAt(IBinDumpRenderContext& context, int32_t scroll, int32_t surfaceWidth,
                                    bool withCaret)
{
    const DumpStyle_ST& style = m_Style;
    const auto [s, h, p, c, w, x0, textX, clientWidth, rowWidth] = GeometryOf(*this, scroll, surfaceWidth);
    const int n = m_BytesPerRow;

    const float left = std::max(0.0f, m_AddressTextWidth - s);
    const float right = std::min(clientWidth, rowWidth - s);
    if (right > left)
        context.FillRect(Rect(left, 0, right - left, h), BrushColor(style, DUMP_BRUSH_ADDRESS_BACK));
    if (m_TextColumn && withCaret)
        context.FillRect(Rect(textX - s, 0, n * c + 8, h), BrushColor(style, DUMP_BRUSH_HEADER_HIGHLIGHT));
    const BinDumpColor_ST text = BrushColor(style, DUMP_BRUSH_TEXT);
    const int caretColumn = n > 0 && withCaret ? static_cast<int>(m_Caret % n) : -1;
    for (int k = 0; k < n; ++k)
    {
        wchar_t number[3];
        FormatHexDigits(static_cast<uint64_t>(k), 2, number);
        const int times = k == caretColumn ? 2 : 1;
        for (int bold = 0; bold < times; ++bold)
        {
            context.DrawString(number, 2, Rect(x0 - s + k * w + bold, 0, w, p), text, style.font.get(), nullptr);
            context.DrawString(number + 1, 1, Rect(textX - s + k * c + bold, 0, c + 8, h), text, style.font.get(),
                               nullptr);
        }
    }
    context.DrawLine(0, h - 1, std::min(rowWidth - s, clientWidth), h - 1, text, 1);
    if (m_window)
    {
        const RECT band = {m_AddressColumnWidth - scroll, 0, GetClientWidth(), style.lineHeight};
        InvalidateRect(m_window, &band, FALSE);
    }
}

bool BinDump_CL::EnsureChipAtlas(IBinDumpRenderContext& context)
{
    const DumpStyle_ST& style = m_Style;
    const uint32_t text = style.GetBrushColor(DUMP_BRUSH_TEXT);
    const uint32_t back = style.GetBrushColor(DUMP_BRUSH_DATA_BACK);
    if (context.IsDirect2D())
        return m_ChipAtlas.EnsureD2D(static_cast<BinDumpRenderContextD2D_CL&>(context).GetTarget(), style.font.get(),
                                     text, back, style.fontWeight, style.italic, style.charWidth, style.lineHeight,
                                     style.hexCellWidth, style.rowPitch, m_HexTexts) != 0;
    return m_ChipAtlas.EnsureGdiplus(style.font.get(), text, back, style.fontWeight, style.italic, style.charWidth,
                                     style.lineHeight, style.hexCellWidth, style.rowPitch, context.GetDpiX(),
                                     context.GetDpiY(), m_HexTexts, m_BackBuffer.GetPixelFormat()) != 0;
}

void BinDump_CL::DrawRows(IBinDumpRenderContext& context, int32_t first, int32_t count)
{
    // Screen row -1 is the column header above the first data row.
    if (first < 0 && count > 0)
    {
        DrawColumnHeader(context);
        count = std::max(0, first + count);
        first = 0;
    }
    bool useChips = m_HexChip && !ShowsThemePicture();
    if (useChips)
        useChips = EnsureChipAtlas(context);
    DrawRowRange(context, first, count, useChips);
}

void BinDump_CL::OnDrawingTargetLost()
{
    // Direct2D copies belong to the device of the lost target: made again on the next use.
    m_ChipAtlas.Release();
    DropAllCachedBitmaps();
}

void BinDump_CL::DrawRowRange(IBinDumpRenderContext& context, int32_t first, int32_t count, bool useChips)
{
    if (count <= 0 || m_BytesPerRow <= 0)
        return;
    const DumpStyle_ST& style = m_Style;
    const int32_t n = m_BytesPerRow;
    const int32_t visible = m_VisibleRows;
    const auto [s, h, p, c, w, x0, textX, clientWidth, rowWidth] =
        GeometryOf(*this, m_HorizontalScroll, GetClientWidth());
    const float visibleWidth = std::min(clientWidth, rowWidth - s);
    const Gdiplus::Font* font = style.font.get();

    // The glyph boxes of the rows drawn now are replaced; those of the other rows stay,
    // so that clicks in the text column of rows not redrawn still find their characters.
    m_GlyphBoxes.resize(static_cast<size_t>(std::max(0, visible)));
    for (int32_t i = first; i < first + count && i < visible; ++i)
        if (i >= 0)
            m_GlyphBoxes[static_cast<size_t>(i)].clear();
    const int64_t firstOffset = (m_TopRow + first) * n;
    if (m_DocumentSize > 0 && firstOffset < m_DocumentSize && !IsWorkerRunning() &&
        (firstOffset < m_TextDecoder.RangeStart() || firstOffset >= m_TextDecoder.RangeEnd()))
        DecodeVisibleText();

    // The band: the address part and, right of it, the data background; below the header
    // the background bitmap holds nothing else, so two fills draw what copying it would.
    // A band that ends at the last row takes the pixel row below it too (a mark's frame
    // reaches there); one that ends above another row must not wipe that row's top.
    const float bandY = (first + 1) * h;
    const float bandHeight = count * h + (count >= 2 && first + count >= visible ? 1 : 0);
    const BinDumpColor_ST dataBack = BrushColor(style, DUMP_BRUSH_DATA_BACK);
    context.FillRect(Rect(-s, bandY, static_cast<float>(m_AddressTextWidth), bandHeight),
                     BrushColor(style, DUMP_BRUSH_ADDRESS_BACK));
    if (clientWidth > m_AddressTextWidth - s)
        context.FillRect(Rect(m_AddressTextWidth - s, bandY, clientWidth - (m_AddressTextWidth - s), bandHeight),
                         dataBack);
    const Gdiplus::RectF band = Rect(0, bandY, clientWidth, bandHeight);
    if (ShowsThemePicture())
        DrawThemeLayer(context, &band);
    context.PushClip(band);

    int64_t selectionStart = 0;
    int64_t selectionLength = 0;
    GetSelection(&selectionStart, &selectionLength);
    const int64_t selectionEnd = selectionStart + selectionLength;
    const auto selected = [&](int64_t offset) {
        return selectionLength > 0 && offset >= selectionStart && offset < selectionEnd;
    };
    const BinDumpColor_ST textColour = BrushColor(style, DUMP_BRUSH_TEXT);
    const BinDumpColor_ST selectedText = BrushColor(style, DUMP_BRUSH_SELECTED_TEXT);
    const BinDumpColor_ST selectionBack = BrushColor(style, DUMP_BRUSH_SELECTION_BACK);
    const DisplayCell_ST* decoded = m_TextDecoder.Cells();
    const int64_t decodedStart = m_TextDecoder.RangeStart();
    const int64_t decodedEnd = decodedStart + m_TextDecoder.CellCount();
    const BinDumpImage_ST atlas = {m_ChipAtlas.gdiplusAtlas.get(), m_ChipAtlas.d2dAtlas,
                                   m_ChipAtlas.gdiAtlas ? m_ChipAtlas.gdiAtlas->GetDc() : nullptr,
                                   m_ChipAtlas.gdiAtlas.get()};
    const bool atlasValid = context.IsDirect2D() ? m_ChipAtlas.d2dValid != 0 : m_ChipAtlas.gdiplusValid != 0;

    for (int32_t i = first; i < first + count && m_TopRow + i < m_RowCount; ++i)
    {
        const float y = (i + 1) * h;
        const int64_t rowOffset = (m_TopRow + i) * n;
        const bool caretRow = m_Caret >= rowOffset && m_Caret < rowOffset + n;
        if (rowOffset <= m_DocumentSize)
        {
            wchar_t address[17];
            FormatHexDigits(static_cast<uint64_t>(rowOffset), m_WideAddress ? 16 : 8, address);
            context.DrawString(address, -1, Rect(-s, y, x0, h), textColour, font, nullptr);
            if (caretRow)
                context.DrawString(address, -1, Rect(-s + 1, y, x0, h), textColour, font, nullptr);
        }

        for (int32_t k = 0; k < n; ++k)
        {
            const int64_t offset = rowOffset + k;
            if (offset > m_DocumentSize)
                break;
            const float x = x0 + k * w - s;
            const size_t index = static_cast<size_t>(i) * n + k;
            const bool atCaret = offset == m_Caret;
            if (offset < m_DocumentSize && index < m_ScreenCells.size())
            {
                const uint16_t cell = m_ScreenCells[index];
                BinDumpColor_ST brush = textColour;
                bool plain = true;
                if (selected(offset))
                {
                    const float fill = std::min(w, visibleWidth - x);
                    if (fill > 0)
                        context.FillRect(Rect(x, y, fill, p), selectionBack);
                    brush = selectedText;
                    plain = false;
                }
                if (cell & 0xFF00)
                {
                    if (cell & CELL_IN_MARK)
                    {
                        const float filled = (cell & CELL_MARK_END) ? w - c / 2 : w;
                        const size_t colour = cell >> CELL_MARK_COLOUR_SHIFT;
                        const uint32_t markColour =
                            colour < m_MarkColours.size() ? m_MarkColours[colour] : 0x00FFFFFF;
                        context.FillRect(Rect(x, y, filled, p), FromColorRef(markColour));
                        brush = BrushColor(style, DUMP_BRUSH_MARK_TEXT);
                        plain = false;
                        if (cell & CELL_MARK_START)
                            context.DrawLine(x, y, x, y + p, MARK_FRAME, 2);
                        if (cell & CELL_MARK_END)
                            context.DrawLine(x + w - c / 2, y, x + w - c / 2, y + p, MARK_FRAME, 2);
                        context.DrawLine(x, y, x + filled, y, MARK_FRAME, 2);
                        context.DrawLine(x, y + p, x + filled, y + p, MARK_FRAME, 2);
                    }
                    else if (cell & CELL_DIFFERS)
                    {
                        context.FillRect(Rect(x, y, w, p), BrushColor(style, DUMP_BRUSH_DIFFERS_BACK));
                        // A chip would cover the difference with the data background.
                        plain = false;
                    }
                }
                const int byte = cell & CELL_BYTE_MASK;
                if (useChips && plain && atlasValid)
                {
                    const Gdiplus::RectF cellRect(std::round(x), std::round(y), std::round(w), std::round(p));
                    context.DrawImageNearest(atlas, m_ChipAtlas.ChipRect(byte), cellRect, 1.0f);
                }
                else
                {
                    context.DrawString(m_HexTexts[byte], 2, Rect(x, y, w, p), brush, font, nullptr);
                    if (atCaret)
                        context.DrawString(m_HexTexts[byte], 2, Rect(x + 1, y, w, p), brush, font, nullptr);
                }
            }
            if (atCaret && m_NibblePending)
            {
                context.FillRect(Rect(x, y, w, p), BrushColor(style, DUMP_BRUSH_CARET));
                const wchar_t* digit = &HEX_DIGITS[m_TypedByte & 0x0F];
                const BinDumpColor_ST red = BinDumpColor_ST::FromArgb(PENDING_DIGIT_ARGB);
                context.DrawString(digit, 1, Rect(x, y, w, p), red, font, nullptr);
                context.DrawString(digit, 1, Rect(x + 1, y, w, p), red, font, nullptr);
            }
        }

        if (!decoded)
            continue;
        // The decoded character that begins at slot k of the row, or null.
        const auto characterAt = [&](int32_t k) -> const DisplayCell_ST* {
            const int64_t offset = rowOffset + k;
            if (offset >= m_DocumentSize || offset < decodedStart || offset >= decodedEnd)
                return nullptr;
            const DisplayCell_ST* character = &decoded[offset - decodedStart];
            return character->byteCount > 0 ? character : nullptr;
        };
        // Text column: one selection rectangle per row, grown over the selected characters.
        float highlightX = -1;
        float highlightWidth = 0;
        for (int32_t k = 0; k < n; ++k)
        {
            const DisplayCell_ST* character = characterAt(k);
            if (!character || !selected(rowOffset + k))
                continue;
            if (highlightX < 0)
                highlightX = textX + k * c - s;
            highlightWidth += character->byteCount * c;
        }
        if (highlightX >= 0)
        {
            const float fill = std::min(highlightWidth, visibleWidth - highlightX);
            if (fill > 0)
                context.FillRect(Rect(highlightX, y, fill, h), selectionBack);
        }
        std::vector<GlyphBox_ST>* boxes =
            i < static_cast<int32_t>(m_GlyphBoxes.size()) ? &m_GlyphBoxes[static_cast<size_t>(i)] : nullptr;
        for (int32_t k = 0; k < n; ++k)
        {
            const DisplayCell_ST* character = characterAt(k);
            if (!character)
                continue;
            const int64_t offset = rowOffset + k;
            const float x = textX + k * c - s;
            context.DrawString(character->text, -1, Rect(x, y, 3 * c, h), selected(offset) ? selectedText : textColour,
                               font, nullptr);
            if (boxes)
                boxes->push_back({x + s, y, character->byteCount * c, h, offset});
        }
    }

    context.PopClip();
    UpdateCaretRect(false);
    if (!SameRect(m_HexCaretRect, m_AppliedHexCaret))
        m_AppliedHexCaret = m_HexCaretRect;
    if (!SameRect(m_TextCaretRect, m_AppliedTextCaret))
    {
        m_AppliedTextCaret = m_TextCaretRect;
        // The input method's composition window follows the text caret.
        if (m_window)
        {
            if (HIMC input = ImmGetContext(m_window))
            {
                COMPOSITIONFORM form = {CFS_POINT,
                                        {static_cast<LONG>(m_TextCaretRect.x), static_cast<LONG>(m_TextCaretRect.y)},
                                        {}};
                ImmSetCompositionWindow(input, &form);
                ImmReleaseContext(m_window, input);
            }
        }
    }
    if (m_window)
    {
        const RECT rows = {0, static_cast<LONG>((first + 1) * h), GetClientWidth(), static_cast<LONG>((first + count + 1) * h)};
        InvalidateRect(m_window, &rows, FALSE);
    }
}

void BinDump_CL::UpdateCaretRect(bool invalidate)
{
    if (!IsCaretRowVisible())
        return;
    const int32_t n = m_BytesPerRow;
    const float s = static_cast<float>(m_HorizontalScroll);
    const float p = static_cast<float>(m_Style.rowPitch);
    const float c = static_cast<float>(m_Style.charWidth);
    const int32_t w = m_Style.hexCellWidth;
    const int64_t r = m_Caret / n - m_TopRow;
    const int64_t k = m_Caret % n;
    const float y = static_cast<float>((r + 1) * m_Style.lineHeight);
    m_HexCaretRect = {m_AddressColumnWidth + k * w - s, y, m_Overwrite ? static_cast<float>(2 * w / 3) : 2.0f, p};
    m_TextCaretRect = {m_AddressColumnWidth + m_HexAreaWidth + TEXT_COLUMN_GAP + k * c - s, y,
                       m_Overwrite ? static_cast<float>(w / 3) : 2.0f, p};
    if (!invalidate || !m_window)
        return;
    const RECT hex = {static_cast<LONG>(m_HexCaretRect.x), static_cast<LONG>(y),
                      static_cast<LONG>(m_HexCaretRect.x + 2 * w / 3), static_cast<LONG>(y + p)};
    const RECT text = {static_cast<LONG>(m_TextCaretRect.x), static_cast<LONG>(y),
                       static_cast<LONG>(m_TextCaretRect.x + w / 3), static_cast<LONG>(y + p)};
    InvalidateRect(m_window, &hex, FALSE);
    InvalidateRect(m_window, &text, FALSE);
}

uint32_t BinDump_CL::RowKey(int32_t row) const
{
    const int64_t offset = (m_TopRow + row) * m_BytesPerRow;
    uint32_t key = static_cast<uint32_t>(uint64_t(offset) >> 32) ^ static_cast<uint32_t>(offset);
    if (m_Caret >= offset && m_Caret < offset + m_BytesPerRow)
        key ^= KEY_CARET_ROW;
    // A character may run on from the row before or into the next one: an edit there
    // changes this row's text column although none of its bytes changed.
    const DisplayCell_ST* decoded = m_TextDecoder.Cells();
    const int64_t decodedStart = m_TextDecoder.RangeStart();
    const int64_t decodedEnd = decodedStart + m_TextDecoder.CellCount();
    uint32_t text = 0x811C9DC5;
    for (int64_t at = std::max(offset, decodedStart); decoded && at < std::min(offset + m_BytesPerRow, decodedEnd); ++at)
    {
        const DisplayCell_ST& cell = decoded[at - decodedStart];
        text = (text ^ static_cast<uint32_t>(cell.byteCount)) * 0x01000193u;
        for (const wchar_t* c = cell.text; cell.byteCount > 0 && *c; ++c)
            text = (text ^ static_cast<uint32_t>(*c)) * 0x01000193u;
    }
    return key ^ text;
}

uint32_t BinDump_CL::CellKey(int32_t row, int32_t column) const
{
    if (m_ScreenCells.empty() || row < 0 || column < 0)
        return 0;
    const int64_t offset = (m_TopRow + row) * m_BytesPerRow + column;
    uint32_t key = 0;
    // Cells past the end keep whatever they held: their key says only that they are empty.
    if (offset >= m_DocumentSize)
    {
        key = KEY_PAST_END;
    }
    else
    {
        const size_t index = static_cast<size_t>(row) * m_BytesPerRow + column;
        const uint32_t cell = index < m_ScreenCells.size() ? m_ScreenCells[index] : 0;
        key = cell ^ ((cell & 0xFF00) << 16);
    }
    if (offset == m_Caret)
    {
        key ^= KEY_CARET;
        // The first of two typed digits shows in the caret's cell.
        if (m_NibblePending)
            key ^= KEY_PENDING_DIGIT | (static_cast<uint32_t>(m_TypedByte & 0x0F) << 16);
    }
    int64_t start = 0;
    int64_t length = 0;
    GetSelection(&start, &length);
    if (length > 0 && offset >= start && offset < start + length)
        key ^= KEY_SELECTED;
    return key;
}

void BinDump_CL::StoreFrameKeys(int32_t row)
{
    m_FrameCache.rowKeys[static_cast<size_t>(row)] = RowKey(row);
    for (int32_t k = 0; k < m_FrameCache.columns; ++k)
        m_FrameCache.CellKey(row, k) = CellKey(row, k);
}

void BinDump_CL::SnapshotCells()
{
    if (m_VisibleRows < 1 || m_BytesPerRow < 1)
    {
        m_FrameCache.Reset();
        return;
    }
    m_FrameCache.Ensure(m_VisibleRows, m_BytesPerRow);
    for (int32_t i = 0; i < m_VisibleRows; ++i)
        StoreFrameKeys(i);
    m_FrameCache.topRow = m_TopRow;
}

void BinDump_CL::ShiftSnapshot(int32_t rowDelta, int32_t first, int32_t count)
{
    if (m_VisibleRows < 1 || m_BytesPerRow < 1)
        return;
    m_FrameCache.Ensure(m_VisibleRows, m_BytesPerRow);
    const int32_t rows = m_FrameCache.rows;
    const int32_t columns = m_FrameCache.columns;
    std::vector<uint32_t> rowKeys(static_cast<size_t>(rows), DumpFrameCache_ST::UNKNOWN);
    std::vector<uint32_t> cellKeys(static_cast<size_t>(rows) * columns, DumpFrameCache_ST::UNKNOWN);
    // A positive delta moves the rows towards the top.
    for (int32_t to = 0; to < rows; ++to)
    {
        const int32_t from = to + rowDelta;
        if (from < 0 || from >= rows)
            continue;
        rowKeys[static_cast<size_t>(to)] = m_FrameCache.rowKeys[static_cast<size_t>(from)];
        std::copy_n(&m_FrameCache.cellKeys[static_cast<size_t>(from) * columns], columns,
                    &cellKeys[static_cast<size_t>(to) * columns]);
    }
    m_FrameCache.rowKeys.swap(rowKeys);
    m_FrameCache.cellKeys.swap(cellKeys);
    for (int32_t i = std::max(0, first); i < first + count && i < rows; ++i)
        StoreFrameKeys(i);
    m_FrameCache.topRow = m_TopRow;
}

void BinDump_CL::StoreChangedKeys(int32_t* firstChanged, int32_t* lastChanged)
{
    // The row keys hold the decoded text: every refill decodes it, so only a decoder that
    // holds another range decodes here.
    if (!IsWorkerRunning() && m_TextDecoder.RangeStart() != m_TopRow * m_BytesPerRow)
        DecodeVisibleText();
    *firstChanged = -1;
    *lastChanged = -1;
    for (int32_t i = 0; i < m_VisibleRows; ++i)
    {
        bool changed = false;
        const uint32_t rowKey = RowKey(i);
        if (m_FrameCache.rowKeys[static_cast<size_t>(i)] != rowKey)
        {
            m_FrameCache.rowKeys[static_cast<size_t>(i)] = rowKey;
            changed = true;
        }
        for (int32_t k = 0; k < m_BytesPerRow; ++k)
        {
            const uint32_t key = CellKey(i, k);
            uint32_t& cached = m_FrameCache.CellKey(i, k);
            if (cached != key)
            {
                cached = key;
                changed = true;
            }
        }
        if (changed)
        {
            if (*firstChanged < 0)
                *firstChanged = i;
            *lastChanged = i;
        }
    }
}

bool BinDump_CL::IsFrameUnchanged()
{
    if (m_VisibleRows < 1 || m_BytesPerRow < 1 || m_ScreenCells.empty() || !m_pPainter ||
        !m_pPainter->IsBackBufferValid(*this) || m_FrameCache.rows != m_VisibleRows ||
        m_FrameCache.columns != m_BytesPerRow || m_FrameCache.topRow != m_TopRow)
        return false;
    int32_t firstChanged = -1;
    int32_t lastChanged = -1;
    StoreChangedKeys(&firstChanged, &lastChanged);
    return firstChanged < 0 && m_FrameCache.headerKey == HeaderKey();
}

bool BinDump_CL::RedrawChangedRows()
{
    if (m_VisibleRows < 1 || m_BytesPerRow < 1 || m_ScreenCells.empty() || !m_pPainter)
        return false;
    m_FrameCache.Ensure(m_VisibleRows, m_BytesPerRow);
    // Rows that only moved are moved, on the window too, not drawn again.
    const int64_t moved = m_FrameCache.topRow >= 0 ? m_TopRow - m_FrameCache.topRow : 0;
    if (moved != 0 && moved > -m_VisibleRows && moved < m_VisibleRows && !ShowsThemePicture())
        m_pPainter->ScrollLines(*this, static_cast<int32_t>(moved));
    int32_t firstChanged = -1;
    int32_t lastChanged = -1;
    StoreChangedKeys(&firstChanged, &lastChanged);
    const bool headerChanged = m_FrameCache.headerKey != HeaderKey();
    if (firstChanged < 0 && !headerChanged)
    {
        if (!m_pPainter->IsBackBufferValid(*this))
            return false;
        // The frame is unchanged: only the caret, shown again and perhaps in the other
        // mode's width, reaches the window.
        UpdateCaretRect(true);
    }
    else
    {
        // The header is screen row -1.
        bool drawn = !headerChanged || m_pPainter->RedrawLines(*this, -1, 1);
        if (drawn && firstChanged >= 0)
            drawn = m_pPainter->RedrawLines(*this, firstChanged, lastChanged - firstChanged + 1) != 0;
        if (!drawn)
        {
            m_pPainter->RenderAll(*this, RENDER_KIND_COMMAND);
            SnapshotCells();
        }
    }
    m_FrameCache.topRow = m_TopRow;
    if (m_window)
        UpdateWindow(m_window);
    UpdateScrollBars();
    return true;
}

void BinDump_CL::Redraw()
{
    m_Style.caretVisible = 1;
    const bool keyed = m_pPainter && !m_RedrawAll && !m_Dragging;
    if (keyed && m_HexChip && RedrawChangedRows())
        return;
    // Drawn as text the frame is rendered whole, but not again when nothing in it changed:
    // a command that moves the caret redraws, and so does the key stroke that ran it.
    if (keyed && !m_HexChip && IsFrameUnchanged())
    {
        UpdateCaretRect(true);
        if (m_window)
            UpdateWindow(m_window);
        UpdateScrollBars();
        return;
    }
    if (m_pPainter)
        m_pPainter->RenderAll(*this, RENDER_KIND_COMMAND);
    SnapshotCells();
    if (m_window)
    {
        InvalidateRect(m_window, nullptr, FALSE);
        UpdateWindow(m_window);
    }
    UpdateScrollBars();
}

void BinDump_CL::RedrawColumns(IBinDumpRenderContext& context, int32_t x, int32_t width)
{
    if (width <= 0)
        return;
    const float height = static_cast<float>(GetClientHeight());
    context.PushClip(Rect(float(x), 0, float(width), height));
    // The strip's background first, so that the part below the last row is right too.
    DrawBackgroundColumns(context, x, width);
    DrawColumnHeader(context);
    DrawRows(context, 0, m_VisibleRows);
    context.PopClip();
}

void BinDump_CL::RedrawScrolledRows(IBinDumpRenderContext& context, int32_t rowDelta, int32_t exposedRows)
{
    // The theme picture does not move with the rows: the moved rows are drawn again over it.
    if (!ShowsThemePicture() || exposedRows <= 0 || exposedRows >= m_VisibleRows)
        return;
    DrawRows(context, rowDelta > 0 ? 0 : exposedRows, m_VisibleRows - exposedRows);
}

void BinDump_CL::SetScrollBarIfChanged(int bar, const SCROLLINFO& wanted)
{
    // Every frame asks for its bars, and Wine draws a bar again whenever it is set (a good
    // part of a frame): only a bar whose values changed is set, and it is drawn again only
    // when its thumb, track or arrows now look different. On a large document a page moves
    // the thumb by less than a pixel.
    SCROLLINFO current = {sizeof(current), SIF_RANGE | SIF_PAGE | SIF_POS};
    if (GetScrollInfo(m_window, bar, &current) && current.nMin == wanted.nMin && current.nMax == wanted.nMax &&
        current.nPage == wanted.nPage && current.nPos == wanted.nPos)
        return;
    const LONG object = bar == SB_VERT ? OBJID_VSCROLL : OBJID_HSCROLL;
    SCROLLBARINFO before = {sizeof(before)};
    const bool known = GetScrollBarInfo(m_window, object, &before) != FALSE;
    SCROLLINFO info = wanted;
    SetScrollInfo(m_window, bar, &info, FALSE);
    SCROLLBARINFO after = {sizeof(after)};
    if (known && GetScrollBarInfo(m_window, object, &after) && EqualRect(&before.rcScrollBar, &after.rcScrollBar) &&
        before.dxyLineButton == after.dxyLineButton && before.xyThumbTop == after.xyThumbTop &&
        before.xyThumbBottom == after.xyThumbBottom &&
        memcmp(before.rgstate, after.rgstate, sizeof(before.rgstate)) == 0)
        return;
    SetScrollInfo(m_window, bar, &info, TRUE);
}

void BinDump_CL::UpdateScrollBars()
{
    if (!m_window)
        return;
    const double scale = static_cast<double>(SCROLL_RANGE);
    SCROLLINFO vertical = {sizeof(vertical), SIF_RANGE | SIF_PAGE | SIF_POS};
    vertical.nMin = 0;
    vertical.nMax = SCROLL_RANGE;
    if (m_RowCount > 0 && m_VisibleRows <= m_RowCount)
        vertical.nPage = static_cast<UINT>(static_cast<double>(m_VisibleRows) * scale / static_cast<double>(m_RowCount));
    else
        vertical.nPage = 0xFFFFFFFF;
    vertical.nPos = m_RowCount > 0 ? static_cast<int>(static_cast<double>(m_TopRow) * scale / static_cast<double>(m_RowCount)) : 0;
    SetScrollBarIfChanged(SB_VERT, vertical);
    SCROLLINFO horizontal = {sizeof(horizontal), SIF_RANGE | SIF_PAGE | SIF_POS};
    horizontal.nMin = 0;
    horizontal.nMax = GetRowWidth();
    horizontal.nPage = static_cast<UINT>(std::max(0, GetClientWidth()));
    horizontal.nPos = m_HorizontalScroll;
    SetScrollBarIfChanged(SB_HORZ, horizontal);
}

void BinDump_CL::PaintGdiplus()
{
    // Only what changed is copied: the rectangles of the update region, not their bounds
    // (a typed byte changes its row and the header, far apart).
    std::vector<RECT> areas;
    if (HRGN update = CreateRectRgn(0, 0, 0, 0))
    {
        if (GetUpdateRgn(m_window, update, FALSE) > NULLREGION)
        {
            std::vector<char> data(GetRegionData(update, 0, nullptr));
            RGNDATA* region = reinterpret_cast<RGNDATA*>(data.data());
            if (!data.empty() && GetRegionData(update, static_cast<DWORD>(data.size()), region))
            {
                const RECT* rects = reinterpret_cast<const RECT*>(region->Buffer);
                areas.assign(rects, rects + region->rdh.nCount);
            }
        }
        DeleteObject(update);
    }
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_window, &paint);
    if (areas.empty())
        areas.push_back(paint.rcPaint);
    RECT client = {};
    ::GetClientRect(m_window, &client);
    if (!m_BackBuffer.GetBitmap() && client.right > 0 && client.bottom > 0)
    {
        m_BackBuffer.Resize(client.right, client.bottom);
        BinDumpPainterGdiplus_CL::DrawInto(m_BackBuffer,
                                           [&](IBinDumpRenderContext& context) { Render(context, RENDER_KIND_FULL); });
    }
    Gdiplus::Bitmap* bitmap = m_BackBuffer.GetBitmap();
    for (const RECT& area : areas)
    {
        if (!bitmap || m_BackBuffer.CopyToDevice(dc, area))
            continue;
        Gdiplus::Graphics graphics(dc);
        graphics.DrawImage(bitmap, Gdiplus::Rect(area.left, area.top, area.right - area.left, area.bottom - area.top),
                           area.left, area.top, area.right - area.left, area.bottom - area.top, Gdiplus::UnitPixel);
    }
    // While a layout waits for a job, the frame keeps the size of the last one: a window grown
    // meanwhile shows the data background beyond it, not what happened to be on the screen.
    if (m_WaitedForJob)
        FillBeyond(dc, areas, GetClientWidth(), GetClientHeight(),
                   Gdiplus::Color(m_Style.GetBrushColor(DUMP_BRUSH_DATA_BACK)).ToCOLORREF());
    if (m_Style.caretVisible && IsCaretRowVisible())
    {
        const Gdiplus::Color caret(m_Style.GetBrushColor(DUMP_BRUSH_CARET));
        HBRUSH brush = CreateSolidBrush(caret.ToCOLORREF());
        HGDIOBJ old = SelectObject(dc, brush);
        for (const CellRect_ST& rect : {m_HexCaretRect, m_TextCaretRect})
            PatBlt(dc, static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.width),
                   static_cast<int>(rect.height), PATINVERT);
        SelectObject(dc, old);
        DeleteObject(brush);
    }
    EndPaint(m_window, &paint);
}

Gdiplus::Bitmap* BinDump_CL::BuildThemeLayer()
{
    const int width = m_ClientRect.right - m_ClientRect.left;
    const int height = m_ClientRect.bottom - m_ClientRect.top;
    if (m_pThemeLayer && m_ThemeLayerWidth == width && m_ThemeLayerHeight == height &&
        m_ThemeLayerScroll == m_HorizontalScroll)
        return m_pThemeLayer.get();
    ReleaseThemeLayer();
    if (width <= 0 || height <= 0)
        return nullptr;
    std::unique_ptr<Gdiplus::Bitmap> layer(new Gdiplus::Bitmap(width, height, PixelFormat32bppPARGB));
    if (layer->GetLastStatus() != Gdiplus::Ok)
        return nullptr;
    {
        Gdiplus::Graphics graphics(layer.get());
        graphics.Clear(Gdiplus::Color(0, 0, 0, 0));
        BinDumpRenderContextGdiplus_CL context(&graphics);
        const float x = std::max(0.0f, static_cast<float>(m_AddressColumnWidth - m_HorizontalScroll));
        const float h = static_cast<float>(m_Style.lineHeight);
        DrawThemePicture(context, Rect(x, h, width - x, height - h));
    }
    m_pThemeLayer = std::move(layer);
    m_ThemeLayerWidth = width;
    m_ThemeLayerHeight = height;
    m_ThemeLayerScroll = m_HorizontalScroll;
    return m_pThemeLayer.get();
}

bool BinDump_CL::ShowsThemePicture() const
{
    // The main window always hands over its theme object, also when no theme is chosen or
    // the theme has no picture: only a picture keeps the rows from moving and from chips.
    return m_pTheme && m_pTheme->HasImage(false, m_pTheme->BackgroundImageName());
}

void BinDump_CL::DrawThemeLayer(IBinDumpRenderContext& context, const Gdiplus::RectF* clip)
{
    if (!ShowsThemePicture())
        return;
    if (clip)
        context.PushClip(*clip);
    if (Gdiplus::Bitmap* layer = BuildThemeLayer())
    {
        const float width = static_cast<float>(layer->GetWidth());
        const float height = static_cast<float>(layer->GetHeight());
        context.DrawImage(layer, Rect(0, 0, width, height), 0, 0, width, height, 1.0f);
    }
    else
    {
        const float x = std::max(0.0f, static_cast<float>(m_AddressColumnWidth - m_HorizontalScroll));
        const float h = static_cast<float>(m_Style.lineHeight);
        DrawThemePicture(context, Rect(x, h, GetClientWidth() - x, GetClientHeight() - h));
    }
    if (clip)
        context.PopClip();
}

void BinDump_CL::ReleaseThemeLayer()
{
    DropCachedBitmap(m_pThemeLayer.get());
    m_pThemeLayer.reset();
    m_ThemeLayerWidth = 0;
    m_ThemeLayerHeight = 0;
    m_ThemeLayerScroll = static_cast<int32_t>(0x80000000);
}

void BinDump_CL::DrawThemePicture(IBinDumpRenderContext& context, const Gdiplus::RectF& area)
{
    if (m_pTheme)
        m_pTheme->DrawImage(context, false, area.X, area.Y, area.Width, area.Height, m_pTheme->BackgroundImageName());
}
