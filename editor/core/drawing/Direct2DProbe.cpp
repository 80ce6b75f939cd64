#include "editor/core/drawing/Direct2DProbe.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cwchar>
#include <deque>
#include <memory>
#include <mutex>

#include "editor/core/drawing/Direct2DFactory.h"
#include "library/system/DibSection.h"
#include "library/system/DllFunction.h"

namespace
{
double PerformanceMilliseconds()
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

// The Direct2D and DirectWrite objects of one drawing of the page, released in any case.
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

// One probe, shared by its caller and the probe thread; whichever is done with it last
// frees it.
struct ProbeRun_ST
{
    ProbeRun_ST() : done(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~ProbeRun_ST()
    {
        if (done)
            CloseHandle(done);
    }
    ProbeRun_ST(const ProbeRun_ST&) = delete;
    ProbeRun_ST& operator=(const ProbeRun_ST&) = delete;

    double Now() const { return clock ? clock() : PerformanceMilliseconds(); }

    Direct2DProbePage_ST page;
    EndDrawFunction endDraw;
    std::function<double()> clock;
    double start = 0;
    // Set by the caller when it stopped waiting: the probe is then not started, or draws
    // no further part.
    std::atomic<bool> givenUp{false};
    // Written by the probe thread before it sets done.
    Direct2DProbeResult_ST result;
    HANDLE done;
};

// Draws the page into a bitmap through a target on a memory DC and checks the pixels.
Direct2DProbeResult_ST DrawProbePage(const ProbeRun_ST& run, ID2D1Factory* d2d, IDWriteFactory* dwrite)
{
    const Direct2DProbePage_ST& page = run.page;
    Direct2DProbeResult_ST probe;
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
    HRESULT hr = d2d->CreateDCRenderTarget(&properties, &objects.target);
    const RECT area = {0, 0, page.width, page.height};
    if (SUCCEEDED(hr))
        hr = objects.target->BindDC(bitmap.Dc(), &area);
    const PageGeometry geometry(page);
    if (SUCCEEDED(hr))
        hr = dwrite->CreateTextFormat(page.face.c_str(), nullptr, DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STYLE_NORMAL,
                                      DWRITE_FONT_STRETCH_NORMAL, 0.8f * static_cast<float>(geometry.h), L"",
                                      &objects.format);
    if (SUCCEEDED(hr))
        hr = objects.format->SetWordWrapping(DWRITE_WORD_WRAPPING_NO_WRAP);
    if (SUCCEEDED(hr))
        hr = objects.target->CreateSolidColorBrush(ColorOf(page.textArgb), &objects.brush);
    const auto draw = [&](int first, int rows) {
        objects.target->BeginDraw();
        if (first == 0)
            objects.target->Clear(ColorOf(page.backgroundArgb));
        DrawRows(objects.target, objects.format, objects.brush, geometry, first, rows);
        const HRESULT ended = run.endDraw ? run.endDraw(objects.target) : objects.target->EndDraw();
        GdiFlush();
        return ended;
    };
    // The first drawing makes the device and loads the font. It counts with the rest: the
    // window waits for all of it, and a Direct2D slow to start is slow for the user too.
    if (SUCCEEDED(hr))
        hr = draw(0, 1);
    probe.milliseconds = run.Now() - run.start;
    // The page in quarters, so that a Direct2D far too slow is known after the first one
    // (the editor starts that much sooner); each quarter is read back, which a fast one
    // easily affords.
    const int quarter = (geometry.rows + 3) / 4;
    for (int first = 0; SUCCEEDED(hr) && first < geometry.rows && probe.milliseconds <= probe.FRAME_BUDGET_MS &&
                        !run.givenUp;
         first += quarter)
    {
        hr = draw(first, quarter);
        probe.milliseconds = run.Now() - run.start;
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

// The one thread every probe draws on, made at the first probe with a Direct2D factory of
// its own (the view uses the process's on the user-interface thread meanwhile) and the
// shared DirectWrite factory, which any thread may use. Direct2D makes its device and loads
// its fonts once per thread and factory, which under a software renderer takes seconds:
// kept, a later probe costs only its drawing. Probes run one at a time, in order; one given
// up before its turn is passed over. The thread, its factories and the libraries they come
// from are never let go, since the thread may still be drawing when the program ends.
class ProbeThread
{
public:
    // Null when the thread could not be made; after EnsureFactories.
    static ProbeThread* Get()
    {
        static ProbeThread* const thread = Start();
        return thread;
    }

    void Submit(const std::shared_ptr<ProbeRun_ST>& run)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_queue.push_back(run);
        m_wake.notify_one();
    }

private:
    ProbeThread() : m_d2dLibrary(L"d2d1.dll"), m_dwriteLibrary(L"dwrite.dll") {}

    static ProbeThread* Start()
    {
        std::unique_ptr<ProbeThread> made(new ProbeThread());
        if (FAILED(CreateOwnD2DFactory(&made->m_d2d)))
            return nullptr;
        made->m_dwrite = GetDWriteFactory();
        made->m_dwrite->AddRef();
        HANDLE thread = CreateThread(nullptr, 0, &ProbeThread::ThreadProc, made.get(), 0, nullptr);
        if (!thread)
        {
            ReleaseComObject(made->m_dwrite);
            ReleaseComObject(made->m_d2d);
            return nullptr;
        }
        CloseHandle(thread);
        return made.release();
    }

    static DWORD WINAPI ThreadProc(void* context)
    {
        ProbeThread& self = *static_cast<ProbeThread*>(context);
        for (;;)
        {
            std::shared_ptr<ProbeRun_ST> run;
            try
            {
                std::unique_lock<std::mutex> hold(self.m_lock);
                self.m_wake.wait(hold, [&self] { return !self.m_queue.empty(); });
                run = self.m_queue.front();
                self.m_queue.pop_front();
            }
            catch (...)
            {
                return 0;
            }
            if (!run->givenUp)
            {
                try
                {
                    run->result = DrawProbePage(*run, self.m_d2d, self.m_dwrite);
                }
                catch (...)
                {
                    run->result = Direct2DProbeResult_ST();
                    run->result.result = E_UNEXPECTED;
                }
            }
            SetEvent(run->done);
        }
    }

    DllFunction_CL m_d2dLibrary;
    DllFunction_CL m_dwriteLibrary;
    ID2D1Factory* m_d2d = nullptr;
    IDWriteFactory* m_dwrite = nullptr;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<ProbeRun_ST>> m_queue;
};
}

std::wstring Direct2DProbeResult_ST::Describe() const
{
    wchar_t line[200];
    if (!finished)
        swprintf(line, 200, L"Direct2Dの試し描きが%.0f msで終わらなかった(上限%.0f ms)。GDI+で描画します", milliseconds,
                 FRAME_BUDGET_MS);
    else if (result != S_OK)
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
    if (finished && (result != S_OK || !drew))
        return L"Direct2Dで描画できないため";
    if (!finished || milliseconds > FRAME_BUDGET_MS)
        return L"Direct2Dの描画が遅いため";
    return std::wstring();
}

Direct2DProbeResult_ST ProbeDirect2D(const Direct2DProbePage_ST& page, const EndDrawFunction& endDraw,
                                     const Direct2DProbeTiming_ST& timing)
{
    Direct2DProbeResult_ST probe;
    if (page.width <= 0 || page.height <= 0)
    {
        probe.result = E_INVALIDARG;
        return probe;
    }
    auto run = std::make_shared<ProbeRun_ST>();
    run->clock = timing.clock;
    run->start = run->Now();
    probe.result = EnsureFactories();
    if (FAILED(probe.result))
        return probe;
    // The device and the font are made inside calls that nothing can cut short: the page is
    // drawn on the probe thread, and a probe not ended when its time is up is given up.
    ProbeThread* thread = ProbeThread::Get();
    if (!thread || !run->done)
    {
        probe.result = E_FAIL;
        return probe;
    }
    run->page = page;
    run->endDraw = endDraw;
    thread->Submit(run);

    if (WaitForSingleObject(run->done, static_cast<DWORD>(std::max(0.0, timing.waitMs))) == WAIT_OBJECT_0)
        return run->result;
    run->givenUp = true;
    probe.result = E_PENDING;
    probe.finished = 0;
    probe.milliseconds = run->Now() - run->start;
    return probe;
}
