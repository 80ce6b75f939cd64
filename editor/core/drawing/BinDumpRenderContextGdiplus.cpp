/*
 * Draws fills, lines, clips, text and images on a GDI+ graphics, with a faster GDI route when made
 * with gdiText. Drawing calls first try GDI on a DC borrowed from the graphics, and fall back to
 * GDI+ when the colour, shape or text does not suit it. The two cannot use the graphics at once,
 * so GDI work goes through GdiDc and GDI+ work is preceded by BeforeGdiplus. That call writes the
 * pending text run, returns the DC and hands over the clip, in that order. The clip is mirrored in
 * m_Clip, which PixelRect uses to cut GDI drawing to whole pixels.
 */
#include "editor/core/drawing/BinDumpRenderContextGdiplus.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "editor/core/drawing/BackBuffer.h"
#include "editor/core/drawing/GdiTextFontCache.h"

namespace
{
Gdiplus::Color ToGdiplus(BinDumpColor_ST color)
{
    return Gdiplus::Color(color.ToArgb());
}

// A length of -1 means the text ends at its null character; other values pass unchanged, so zero
// and other negatives reach the caller.
int32_t TextLength(const wchar_t* text, int32_t length)
{
    return length == -1 ? static_cast<int32_t>(wcslen(text)) : length;
}

// The first pixel at or after an edge: a pixel belongs to a rectangle when its centre does.
LONG PixelEdge(float edge)
{
    // An edge at 2.5 gives 2 and one at 2.6 gives 3. With the right edge exclusive, two rectangles
    // that share an edge neither overlap nor leave a gap.
    return static_cast<LONG>(std::ceil(edge - 0.5f));
}

// Either half of a surrogate pair counts. The GDI route gives each wchar_t an advance of its own,
// which does not fit a character made of two.
bool IsSurrogate(wchar_t character)
{
    return character >= 0xD800 && character <= 0xDFFF;
}
}

BinDumpRenderContextGdiplus_CL::BinDumpRenderContextGdiplus_CL(Gdiplus::Graphics* graphics, bool gdiText,
                                                               BackBuffer_CL* target)
    : m_pGraphics(graphics), m_GdiText(gdiText), m_pTarget(gdiText ? target : nullptr)
{
    // The resolution is read once here, so asking for it later does not need the DC given back.
    m_DpiX = m_pGraphics->GetDpiX();
    m_DpiY = m_pGraphics->GetDpiY();
    // If the clip cannot be read, a huge rectangle from -4194304 to 4194304 stands in, so
    // PixelRect cuts nothing that matters. Without gdiText the mirror starts empty, and PixelRect
    // is not used then.
    if (m_GdiText && m_pGraphics->GetClipBounds(&m_Clip) != Gdiplus::Ok)
        m_Clip = Gdiplus::RectF(-4194304.0f, -4194304.0f, 8388608.0f, 8388608.0f);
}

BinDumpRenderContextGdiplus_CL::~BinDumpRenderContextGdiplus_CL()
{
    // The last gathered line is still unwritten at this point, and the graphics outlives this
    // object, so it must get its DC and its clip back.
    BeforeGdiplus();
}

Gdiplus::Graphics* BinDumpRenderContextGdiplus_CL::GetGraphics()
{
    BeforeGdiplus();
    return m_pGraphics;
}

// Callers are about to draw with GDI, so the drew flag is set on each call, also when the DC is
// already held. Null when the graphics gives no DC.
HDC BinDumpRenderContextGdiplus_CL::GdiDc()
{
    m_GdiDrew = true;
    if (m_Dc)
        return m_Dc;
    m_Dc = m_pGraphics->GetHDC();
    if (!m_Dc)
        return nullptr;
    // What the text needs stays set while the DC is held; the DC is given back as it came.
    m_SavedDc = SaveDC(m_Dc);
    // Transparent mode keeps text from painting a box behind its glyphs; FillGdi may therefore
    // change the background colour without affecting later text.
    SetBkMode(m_Dc, TRANSPARENT);
    // FlushText passes the baseline as y, so the DC must align text on it.
    SetTextAlign(m_Dc, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
    return m_Dc;
}

void BinDumpRenderContextGdiplus_CL::ReleaseGdiDc()
{
    if (!m_Dc)
        return;
    // Restoring puts the DC's former font back, which is why m_SelectedFont is forgotten below. It
    // has to happen before the DC is released.
    if (m_SavedDc)
        RestoreDC(m_Dc, m_SavedDc);
    // GDI batches its calls; flushing puts them on the bitmap before GDI+ touches the same pixels.
    GdiFlush();
    m_pGraphics->ReleaseHDC(m_Dc);
    m_Dc = nullptr;
    m_SavedDc = 0;
    m_SelectedFont = nullptr;
}

void BinDumpRenderContextGdiplus_CL::UseFont(HDC dc, HFONT font)
{
    if (font == m_SelectedFont)
        return;
    SelectObject(dc, font);
    m_SelectedFont = font;
}

// Writes the run with one call and empties it. It may take the DC itself, so BeforeGdiplus calls
// it before ReleaseGdiDc, not after.
void BinDumpRenderContextGdiplus_CL::FlushText()
{
    if (m_Run.text.empty())
        return;
    HDC dc = GdiDc();
    if (dc)
    {
        UseFont(dc, m_Run.font->font);
        SetTextColor(dc, m_Run.color);
        ExtTextOutW(dc, m_Run.x, m_Run.baseline, ETO_CLIPPED, &m_Run.clip, m_Run.text.data(),
                    static_cast<UINT>(m_Run.text.size()), m_Run.advances.data());
    }
    m_Run.text.clear();
    m_Run.advances.clear();
}

void BinDumpRenderContextGdiplus_CL::BeforeGdiplus()
{
    FlushText();
    ReleaseGdiDc();
    // The caller is expected to draw with GDI+ next, so the next direct pixel copy has to flush
    // first.
    m_GdiDrew = true;
    if (!m_ClipChanged)
        return;
    m_ClipChanged = false;
    // The graphics refuses calls while its DC is out, so this comes after the release. Replacing
    // is right because m_Clip already holds the whole intersection, not just the latest rectangle.
    m_pGraphics->SetClip(m_Clip, Gdiplus::CombineModeReplace);
}

// Results are kept by the font's address for the life of this context, null ones included, so a
// font without a GDI counterpart is looked up once. A font must therefore stay alive while the
// context is in use.
GdiTextFont_ST* BinDumpRenderContextGdiplus_CL::FontFor(const Gdiplus::Font* font)
{
    auto found = m_Fonts.find(font);
    if (found != m_Fonts.end())
        return found->second;
    // Reading the font asks the graphics, which must have its DC back.
    BeforeGdiplus();
    GdiTextFont_ST* gdiFont = GetGdiTextFont(font, *m_pGraphics);
    m_Fonts.emplace(font, gdiFont);
    return gdiFont;
}

// Cuts in float coordinates first and rounds afterwards. A rectangle from 9.6 to 19.6 covers
// pixels 10 to 19, returned as left 10 and right 20. The output is written even when the result is
// false.
bool BinDumpRenderContextGdiplus_CL::PixelRect(const Gdiplus::RectF& rect, RECT* pixels) const
{
    const float left = std::max(rect.X, m_Clip.X);
    const float top = std::max(rect.Y, m_Clip.Y);
    const float right = std::min(rect.X + rect.Width, m_Clip.X + m_Clip.Width);
    const float bottom = std::min(rect.Y + rect.Height, m_Clip.Y + m_Clip.Height);
    *pixels = {PixelEdge(left), PixelEdge(top), PixelEdge(right), PixelEdge(bottom)};
    return pixels->right > pixels->left && pixels->bottom > pixels->top;
}

// True means the text is dealt with, which includes text wholly outside the clip; false sends the
// caller to GDI+. Characters are appended last, so a false return has not queued this text and it
// is not drawn twice.
bool BinDumpRenderContextGdiplus_CL::DrawGdiText(const wchar_t* text, int32_t length, const Gdiplus::RectF& layout,
                                                 BinDumpColor_ST color, const Gdiplus::Font* font)
{
    // GDI text has no alpha blending, so translucent colours go to GDI+.
    if (color.a != 255 || length <= 0)
        return false;
    for (int32_t i = 0; i < length; ++i)
        if (IsSurrogate(text[i]))
            return false;
    GdiTextFont_ST* gdiFont = FontFor(font);
    if (!gdiFont)
        return false;
    RECT clip;
    if (!PixelRect(layout, &clip))
        return true;
    const int x = static_cast<int>(std::lround(layout.X + gdiFont->offsetX));
    const int baseline = static_cast<int>(std::lround(layout.Y + gdiFont->baseline));
    const COLORREF colorRef = RGB(color.r, color.g, color.b);
    TextRun_ST& run = m_Run;
    // One ExtTextOutW has one font, colour, baseline and clip rectangle, so these must agree; left
    // and right may differ because the clip is widened. Starting at or after lastX keeps the
    // adjusted advance from being negative.
    const bool joins = !run.text.empty() && run.font == gdiFont && run.color == colorRef && run.baseline == baseline &&
                       run.clip.top == clip.top && run.clip.bottom == clip.bottom && x >= run.lastX;
    if (!joins)
    {
        // The old run must be written before its fields are overwritten, as FlushText reads them.
        FlushText();
        run.x = x;
        run.lastX = x;
        run.baseline = baseline;
        run.clip = clip;
        run.color = colorRef;
        run.font = gdiFont;
    }
    else
    {
        // The last character's advance reaches to where this text starts.
        run.advances.back() = x - run.lastX;
        run.clip.left = std::min(run.clip.left, clip.left);
        run.clip.right = std::max(run.clip.right, clip.right);
    }
    HDC dc = GdiDc();
    if (!dc)
        return false;
    UseFont(dc, gdiFont->font);
    int position = x;
    for (int32_t i = 0; i < length; ++i)
    {
        const int advance = gdiFont->Advance(dc, text[i]);
        run.text.push_back(text[i]);
        run.advances.push_back(advance);
        // Set before position moves on, so it ends as the start of the last character, not the end
        // of the text.
        run.lastX = position;
        position += advance;
    }
    return true;
}

float BinDumpRenderContextGdiplus_CL::GetDpiX()
{
    return m_DpiX;
}

float BinDumpRenderContextGdiplus_CL::GetDpiY()
{
    return m_DpiY;
}

void BinDumpRenderContextGdiplus_CL::FillRect(const Gdiplus::RectF& rect, BinDumpColor_ST color)
{
    if (m_GdiText && color.a == 255 && FillGdi(rect, color))
        return;
    BeforeGdiplus();
    Gdiplus::SolidBrush brush(ToGdiplus(color));
    m_pGraphics->FillRectangle(&brush, rect);
}

// True also when no pixel is visible, so callers do not repeat the work in GDI+.
bool BinDumpRenderContextGdiplus_CL::FillGdi(const Gdiplus::RectF& rect, BinDumpColor_ST color)
{
    RECT pixels;
    if (!PixelRect(rect, &pixels))
    {
        FlushText();
        return true;
    }
    // Text lying under the fill must be on the bitmap before it, or it would later appear on top.
    FlushTextOver(pixels);
    HDC dc = GdiDc();
    if (!dc)
        return false;
    SetBkColor(dc, RGB(color.r, color.g, color.b));
    // With no characters and ETO_OPAQUE this fills the rectangle with the background colour,
    // without creating a brush.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &pixels, nullptr, 0, nullptr);
    return true;
}

void BinDumpRenderContextGdiplus_CL::FlushTextOver(const RECT& pixels)
{
    // Gathered text that cannot reach these pixels may as well be written later, with the
    // rest of its line.
    RECT overlap;
    // The run is written clipped to m_Run.clip, so that box bounds what it can touch. Boxes that
    // merely share an edge do not count as overlapping.
    if (!m_Run.text.empty() && IntersectRect(&overlap, &m_Run.clip, &pixels))
        FlushText();
}

void BinDumpRenderContextGdiplus_CL::DrawRect(const Gdiplus::RectF& rect, BinDumpColor_ST color, float penWidth)
{
    BeforeGdiplus();
    Gdiplus::Pen pen(ToGdiplus(color), penWidth);
    m_pGraphics->DrawRectangle(&pen, rect);
}

void BinDumpRenderContextGdiplus_CL::DrawLine(float x1, float y1, float x2, float y2, BinDumpColor_ST color,
                                              float penWidth)
{
    // A line along a pixel row or column is a rectangle: the pixels GDI+ would cover, from
    // the start up to the end and half the pen on either side (GDI+ centres pixels on whole
    // coordinates, fills on half ones).
    if (m_GdiText && color.a == 255 && penWidth > 0 && (x1 == x2 || y1 == y2))
    {
        // A line from x 5 to 20 at y 10 with pen 1 becomes the rectangle 5.5, 10, 15 by 1, which
        // covers pixels 5 to 19 of row 10. A line of zero length covers none.
        const float half = penWidth / 2;
        const Gdiplus::RectF rect =
            y1 == y2 ? Gdiplus::RectF(std::min(x1, x2) + 0.5f, y1 - half + 0.5f, std::fabs(x2 - x1), penWidth)
                     : Gdiplus::RectF(x1 - half + 0.5f, std::min(y1, y2) + 0.5f, penWidth, std::fabs(y2 - y1));
        if (FillGdi(rect, color))
            return;
    }
    BeforeGdiplus();
    Gdiplus::Pen pen(ToGdiplus(color), penWidth);
    m_pGraphics->DrawLine(&pen, x1, y1, x2, y2);
}

// With gdiText just the mirror changes and BeforeGdiplus passes it on when GDI+ is next needed;
// otherwise the graphics' own state is saved and cut at once.
void BinDumpRenderContextGdiplus_CL::PushClip(const Gdiplus::RectF& rect)
{
    // One saved state: a second push forgets the state the first one saved.
    if (m_GdiText)
    {
        FlushText();
        m_SavedClip = m_Clip;
        Gdiplus::RectF::Intersect(m_Clip, m_Clip, rect);
        m_HasSavedState = true;
        m_ClipChanged = true;
        return;
    }
    BeforeGdiplus();
    m_SavedClip = m_Clip;
    Gdiplus::RectF::Intersect(m_Clip, m_Clip, rect);
    m_SavedState = m_pGraphics->Save();
    m_HasSavedState = true;
    m_pGraphics->IntersectClip(rect);
}

// Undoes the latest push. After two pushes, the first pop returns to the clip of the first push
// and a second pop does nothing.
void BinDumpRenderContextGdiplus_CL::PopClip()
{
    if (!m_HasSavedState)
        return;
    m_HasSavedState = false;
    if (m_GdiText)
    {
        FlushText();
        m_Clip = m_SavedClip;
        m_ClipChanged = true;
        return;
    }
    BeforeGdiplus();
    m_Clip = m_SavedClip;
    m_pGraphics->Restore(m_SavedState);
}

void BinDumpRenderContextGdiplus_CL::DrawString(const wchar_t* text, int32_t length, const Gdiplus::RectF& layout,
                                                BinDumpColor_ST color, const Gdiplus::Font* font,
                                                const Gdiplus::StringFormat* format)
{
    if (!text || !font)
        return;
    // The GDI route handles the default layout alone, so a text with a format goes to GDI+.
    if (m_GdiText && !format && DrawGdiText(text, TextLength(text, length), layout, color, font))
        return;
    BeforeGdiplus();
    Gdiplus::SolidBrush brush(ToGdiplus(color));
    if (format)
    {
        m_pGraphics->DrawString(text, TextLength(text, length), font, layout, format, &brush);
        return;
    }
    Gdiplus::StringFormat defaultFormat;
    m_pGraphics->DrawString(text, TextLength(text, length), font, layout, &defaultFormat, &brush);
}

void BinDumpRenderContextGdiplus_CL::MeasureString(const wchar_t* text, int32_t length, const Gdiplus::Font* font,
                                                   const Gdiplus::StringFormat* format, float* width, float* height)
{
    *width = 0.0f;
    *height = 0.0f;
    if (!text || !font)
        return;
    // Measuring is done by GDI+ in both modes, so it ends the current run and gives the DC back;
    // measuring between texts of a line costs the gain of gathering them.
    BeforeGdiplus();
    Gdiplus::RectF box(0.0f, 0.0f, 65535.0f, 65535.0f);
    Gdiplus::RectF bounds;
    if (m_pGraphics->MeasureString(text, TextLength(text, length), font, box, format, &bounds) != Gdiplus::Ok)
        return;
    *width = bounds.Width;
    *height = bounds.Height;
}

void BinDumpRenderContextGdiplus_CL::DrawImage(Gdiplus::Image* image, const Gdiplus::RectF& destination,
                                               float sourceX, float sourceY, float sourceWidth, float sourceHeight,
                                               float opacity)
{
    if (!image)
        return;
    BeforeGdiplus();
    if (opacity >= 1.0f)
    {
        m_pGraphics->DrawImage(image, destination, sourceX, sourceY, sourceWidth, sourceHeight, Gdiplus::UnitPixel);
        return;
    }
    // The fourth row scales alpha alone: at opacity 0.5 an alpha of 200 becomes 100.
    Gdiplus::ColorMatrix matrix = {{{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, opacity, 0},
                                    {0, 0, 0, 0, 1}}};
    Gdiplus::ImageAttributes attributes;
    attributes.SetColorMatrix(&matrix);
    m_pGraphics->DrawImage(image, destination, sourceX, sourceY, sourceWidth, sourceHeight, Gdiplus::UnitPixel,
                           &attributes);
}

void BinDumpRenderContextGdiplus_CL::DrawImageNearest(const BinDumpImage_ST& image, const Gdiplus::RectF& source,
                                                      const Gdiplus::RectF& destination, float opacity)
{
    // Pixels copied one to one need no sampling: they are moved straight from the buffer
    // that holds them, or copied by GDI from the DC.
    if (m_GdiText && (image.gdi || image.pixels) && opacity >= 1.0f && source.Width == destination.Width &&
        source.Height == destination.Height && destination.X == std::floor(destination.X) &&
        destination.Y == std::floor(destination.Y) && source.X == std::floor(source.X) &&
        source.Y == std::floor(source.Y))
    {
        RECT pixels;
        if (!PixelRect(destination, &pixels))
            return;
        FlushTextOver(pixels);
        // The source start moves by what the clip cut off: destination X 10, clip from 14 and
        // source X 100 give 104.
        const int sourceX = static_cast<int>(source.X) + pixels.left - static_cast<int>(destination.X);
        const int sourceY = static_cast<int>(source.Y) + pixels.top - static_cast<int>(destination.Y);
        // Tried in order: direct copy, BitBlt from the image's DC, then GDI+ below. The flag is
        // read after FlushTextOver, which may itself have drawn.
        if (m_pTarget && image.pixels)
        {
            // GDI may still hold drawing of the buffer back; once is enough for a row of chips.
            if (m_GdiDrew)
                GdiFlush();
            m_GdiDrew = false;
            if (m_pTarget->CopyFrom(*image.pixels, sourceX, sourceY, pixels))
                return;
        }
        if (HDC dc = image.gdi ? GdiDc() : nullptr)
        {
            BitBlt(dc, pixels.left, pixels.top, pixels.right - pixels.left, pixels.bottom - pixels.top, image.gdi,
                   sourceX, sourceY, SRCCOPY);
            return;
        }
    }
    // The modes can be read only once the graphics has its DC back, so this cannot be left to
    // DrawImage, whose own call then finds nothing to do.
    BeforeGdiplus();
    const Gdiplus::InterpolationMode interpolation = m_pGraphics->GetInterpolationMode();
    const Gdiplus::PixelOffsetMode offset = m_pGraphics->GetPixelOffsetMode();
    m_pGraphics->SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    // Half offset samples at pixel centres; without it enlarged pixels would be shifted by half a
    // source pixel. Both modes are put back for later drawing.
    m_pGraphics->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    DrawImage(image.gdiplus, destination, source.X, source.Y, source.Width, source.Height, opacity);
    m_pGraphics->SetInterpolationMode(interpolation);
    m_pGraphics->SetPixelOffsetMode(offset);
}

// Moves nothing and returns 0 whatever the arguments.
int32_t BinDumpRenderContextGdiplus_CL::CopyRegion(float, float, const Gdiplus::RectF&)
{
    return 0;
}
