#include "editor/core/drawing/Direct2DProbe.h"

#include <algorithm>
#include <cwchar>

#include "editor/core/drawing/Direct2DFactory.h"
#include "library/system/DibSection.h"

namespace
{
double Milliseconds()
{
    LARGE_INTEGER frequency;
    LARGE_INTEGER now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

D2D1_COLOR_F ColorOf(uint32_t argb)
{
    return D2D1::ColorF(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f, 1.0f);
}

// Where the page's texts go: an address, one cell of two digits per byte and one
// character per byte, each drawn by itself as the dump view draws them.
struct PageGeometry
{
    explicit PageGeometry(const Direct2DProbePage_ST& page)
    {
        h = std::max(1, page.lineHeight);
        c = std::max(1, h * 6 / 10);
        w = 2 * c + 6 * c / 10;
        address = 10 * c;
        // The last line and a margin on the right stay background, where the probe
        // looks for the background colour.
        rows = std::max(1, page.height / h - 2);
        columns = std::max(1, (page.width - address - 3 * c) / (w + c));
    }
    int h, c, w, address, rows, columns;
};

void DrawRows(ID2D1RenderTarget* target, IDWriteTextFormat* format, ID2D1Brush* brush, const PageGeometry& g,
              int first, int rows)
{
    const float textX = static_cast<float>(g.address + g.columns * g.w + g.c);
    for (int i = first; i < first + rows && i < g.rows; ++i)
    {
        const float y = static_cast<float>((i + 1) * g.h);
        wchar_t text[16];
        swprintf(text, 16, L"%08X", i * g.columns);
        target->DrawText(text, 8, format, D2D1::RectF(0, y, static_cast<float>(g.address), y + g.h), brush,
                         D2D1_DRAW_TEXT_OPTIONS_CLIP, DWRITE_MEASURING_MODE_NATURAL);
        for (int k = 0; k < g.columns; ++k)
        {
            const unsigned byte = static_cast<unsigned>((i * g.columns + k) * 7) & 0xFF;
            swprintf(text, 16, L"%02X", byte);
            const float x = static_cast<float>(g.address + k * g.w);
            target->DrawText(text, 2, format, D2D1::RectF(x, y, x + g.w, y + g.h), brush, D2D1_DRAW_TEXT_OPTIONS_CLIP,
                             DWRITE_MEASURING_MODE_NATURAL);
            const wchar_t character = static_cast<wchar_t>(0x21 + byte % 0x5E);
            const float cx = textX + k * g.c;
            target->DrawText(&character, 1, format, D2D1::RectF(cx, y, cx + 3 * g.c, y + g.h), brush,
                             D2D1_DRAW_TEXT_OPTIONS_CLIP, DWRITE_MEASURING_MODE_NATURAL);
        }
    }
}

// The Direct2D and DirectWrite objects of one probe, released in any case.
struct ProbeObjects
{
    ~ProbeObjects()
    {
        ReleaseComObject(brush);
        ReleaseComObject(format);
        ReleaseComObject(target);
    }
    ID2D1DCRenderTarget* target = nullptr;
    IDWriteTextFormat* format = nullptr;
    ID2D1SolidColorBrush* brush = nullptr;
};
}

std::wstring Direct2DProbeResult_ST::Describe() const
{
    wchar_t line[200];
    if (result != S_OK)
        swprintf(line, 200, L"Direct2Dの試し描きに失敗(0x%08lX)。GDI+で描画します", static_cast<unsigned long>(result));
    else if (!drew)
        swprintf(line, 200, L"Direct2Dの試し描きで何も描かれなかった。GDI+で描画します");
    else if (milliseconds > FRAME_BUDGET_MS)
        swprintf(line, 200, L"Direct2Dの試し描きに%.0f ms(上限%.0f ms)。GDI+で描画します", milliseconds, FRAME_BUDGET_MS);
    else
        swprintf(line, 200, L"Direct2Dの試し描きは%.1f ms。Direct2Dで描画します", milliseconds);
    return line;
}

std::wstring Direct2DProbeResult_ST::Refusal() const
{
    if (result != S_OK || !drew)
        return L"Direct2Dで描画できないため";
    if (milliseconds > FRAME_BUDGET_MS)
        return L"Direct2Dの描画が遅いため";
    return std::wstring();
}

Direct2DProbeResult_ST ProbeDirect2D(const Direct2DProbePage_ST& page, const EndDrawFunction& endDraw)
{
    Direct2DProbeResult_ST probe;
    if (page.width <= 0 || page.height <= 0)
    {
        probe.result = E_INVALIDARG;
        return probe;
    }
    probe.result = EnsureFactories();
    if (FAILED(probe.result))
        return probe;
    DibSection_CL bitmap(page.width, page.height);
    if (!bitmap.IsValid())
    {
        probe.result = E_OUTOFMEMORY;
        return probe;
    }
    // Anything but the background: a target that draws nothing leaves it.
    const uint32_t background = page.backgroundArgb & 0x00FFFFFF;
    bitmap.Fill(~background & 0x00FFFFFF);

    ProbeObjects objects;
    const D2D1_RENDER_TARGET_PROPERTIES properties = D2D1::RenderTargetProperties(
        D2D1_RENDER_TARGET_TYPE_DEFAULT, D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_IGNORE), 96.0f,
        96.0f);
    HRESULT hr = GetD2DFactory()->CreateDCRenderTarget(&properties, &objects.target);
    const RECT area = {0, 0, page.width, page.height};
    if (SUCCEEDED(hr))
        hr = objects.target->BindDC(bitmap.Dc(), &area);
    const PageGeometry geometry(page);
    if (SUCCEEDED(hr))
        hr = GetDWriteFactory()->CreateTextFormat(page.face.c_str(), nullptr, DWRITE_FONT_WEIGHT_NORMAL,
                                                  DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_STRETCH_NORMAL,
                                                  0.8f * static_cast<float>(geometry.h), L"", &objects.format);
    if (SUCCEEDED(hr))
        hr = objects.format->SetWordWrapping(DWRITE_WORD_WRAPPING_NO_WRAP);
    if (SUCCEEDED(hr))
        hr = objects.target->CreateSolidColorBrush(ColorOf(page.textArgb), &objects.brush);
    const auto draw = [&](int first, int rows) {
        objects.target->BeginDraw();
        if (first == 0)
            objects.target->Clear(ColorOf(page.backgroundArgb));
        DrawRows(objects.target, objects.format, objects.brush, geometry, first, rows);
        const HRESULT ended = endDraw ? endDraw(objects.target) : objects.target->EndDraw();
        GdiFlush();
        return ended;
    };
    // The first drawing makes the device and loads the font, once per run: not timed.
    if (SUCCEEDED(hr))
        hr = draw(0, 1);
    // The page in quarters, so that a Direct2D far too slow is known after the first one
    // (the editor starts that much sooner); each quarter is read back, which a fast one
    // easily affords.
    const int quarter = (geometry.rows + 3) / 4;
    for (int first = 0; SUCCEEDED(hr) && first < geometry.rows && probe.milliseconds <= probe.FRAME_BUDGET_MS;
         first += quarter)
    {
        const double start = Milliseconds();
        hr = draw(first, quarter);
        probe.milliseconds += Milliseconds() - start;
    }
    probe.result = FAILED(hr) ? hr : S_OK;
    if (probe.result != S_OK)
        return probe;

    int inked = 0;
    for (int y = geometry.h; y < 2 * geometry.h && y < page.height; ++y)
        for (int x = geometry.address; x < geometry.address + geometry.columns * geometry.w && x < page.width; ++x)
            inked += bitmap.At(x, y) != background ? 1 : 0;
    probe.drew = bitmap.At(page.width - 1, page.height - 1) == background && inked > 0 ? 1 : 0;
    return probe;
}
