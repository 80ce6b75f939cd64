// Times the dump view's frames in a 1280 x 1024 window over a large document, each step
// painted to the screen: page-down steps and single-row scrolls (the caret key on the last
// row), and wheel scrolls (two rows, moved by a blit where that is allowed), with the GDI+
// and the Direct2D back end, the chip atlas on and off; and the redraw of one typed byte in
// overwrite and in insert mode. The view is made as the editor makes it (with the main
// window's theme object, no theme chosen), and once more bare, without a theme object.
// In the same run it times the floor any dump view pays: the same rows of text written with
// bare GDI ExtTextOutW.
//   bench_dumpview.exe <document> [steps]
// Prints one line per case: the median and the 99th percentile of the frames in ms.
#include <windows.h>
#include <objbase.h>
#include <objidl.h>
#include <gdiplus.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchClock.h"
#include "editor/core/drawing/BinDumpPainterD2D.h"
#include "editor/core/drawing/BinDumpPainterGdiplus.h"
#include "editor/core/drawing/Direct2DFactory.h"
#include "editor/core/executor/BinDumpAction.h"
#include "editor/core/view/BinDump.h"
#include "editor/options/theme/ThemeHelper.h"
#include "library/settings/Inifile.h"
#include "library/windows/UserMessage.h"

namespace
{
double BenchMs()
{
    return 1000.0 * BenchSeconds();
}

const int CLIENT_WIDTH = 1280;
const int CLIENT_HEIGHT = 1024;
int g_unexpectedBoxes = 0;

int AnswerBox(HWND, const wchar_t* text, const wchar_t* caption, UINT)
{
    fwprintf(stderr, L"unexpected message box: %ls / %ls\n", caption ? caption : L"", text ? text : L"");
    ++g_unexpectedBoxes;
    return IDOK;
}

struct Figures
{
    double median;
    double p99;
};

Figures Summarise(std::vector<double> frames)
{
    std::sort(frames.begin(), frames.end());
    if (frames.empty())
        return {0, 0};
    const size_t p99 = std::min(frames.size() - 1, static_cast<size_t>(frames.size() * 0.99));
    return {frames[frames.size() / 2], frames[p99]};
}

void Report(const char* name, const Figures& figures, double floor = 0)
{
    printf("%-44s median %7.2f ms  p99 %7.2f ms", name, figures.median, figures.p99);
    if (floor > 0)
        printf("  %5.1fx the ExtTextOut floor", figures.median / floor);
    printf("\n");
    fflush(stdout);
}

void Pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The frame of one step: the message is handled and the window painted before it returns.
double Step(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const double start = BenchMs();
    SendMessageW(window, message, wParam, lParam);
    UpdateWindow(window);
    return BenchMs() - start;
}

// The frames of steps messages sent to the view, its caret first put at offset (from the top).
std::vector<double> Frames(BinDump_CL& view, int64_t offset, int steps, UINT message, WPARAM wParam)
{
    view.JumpToAddress(0);
    view.JumpToAddress(offset);
    std::vector<double> frames;
    for (int i = 0; i < steps; ++i)
        frames.push_back(Step(view.Window(), message, wParam, 0));
    return frames;
}

// Two digits make a byte: the frame of the second one (the edit and its redraw), in insert
// or in overwrite mode.
std::vector<double> TypedBytes(BinDump_CL& view, int count, bool overwrite)
{
    view.m_Overwrite = overwrite ? 1 : 0;
    view.JumpToAddress(int64_t(view.m_VisibleRows / 2) * view.m_BytesPerRow);
    std::vector<double> frames;
    for (int i = 0; i < count; ++i)
    {
        SendMessageW(view.Window(), WM_KEYDOWN, '4', 0);
        UpdateWindow(view.Window());
        frames.push_back(Step(view.Window(), WM_KEYDOWN, '1', 0));
    }
    view.m_Overwrite = 0;
    return frames;
}

// The floor: the rows of each page-down frame as plain text lines, written with ExtTextOutW
// in the view's face at its line height, straight onto the window.
std::vector<double> ExtTextOutFloor(BinDump_CL& view, int steps)
{
    const int64_t n = view.m_BytesPerRow;
    const int rows = view.m_VisibleRows;
    const int h = view.m_Style.lineHeight;
    LOGFONTW logFont = {};
    logFont.lfHeight = h;
    wcsncpy(logFont.lfFaceName, view.m_Style.fontFace.c_str(), LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&logFont);
    HDC dc = GetDC(view.Window());
    HGDIOBJ oldFont = SelectObject(dc, font);
    std::vector<uint8_t> bytes(static_cast<size_t>(n * rows));
    std::vector<double> frames;
    const wchar_t* hex = L"0123456789ABCDEF";
    for (int step = 0; step < steps; ++step)
    {
        const double start = BenchMs();
        const int64_t offset = int64_t(step) * n * rows;
        view.ReadData(bytes.data(), offset, static_cast<int32_t>(bytes.size()));
        for (int row = 0; row < rows; ++row)
        {
            std::wstring line;
            const int64_t rowOffset = offset + row * n;
            for (int shift = 28; shift >= 0; shift -= 4)
                line.push_back(hex[(rowOffset >> shift) & 0xF]);
            line += L"  ";
            for (int64_t k = 0; k < n; ++k)
            {
                const uint8_t byte = bytes[static_cast<size_t>(row * n + k)];
                line.push_back(hex[byte >> 4]);
                line.push_back(hex[byte & 0xF]);
                line.push_back(L' ');
            }
            line += L" ";
            for (int64_t k = 0; k < n; ++k)
            {
                const uint8_t byte = bytes[static_cast<size_t>(row * n + k)];
                line.push_back(byte >= 0x20 && byte < 0x7F ? static_cast<wchar_t>(byte) : L'.');
            }
            ExtTextOutW(dc, 0, (row + 1) * h, ETO_OPAQUE, nullptr, line.c_str(), static_cast<UINT>(line.size()),
                        nullptr);
        }
        GdiFlush();
        frames.push_back(BenchMs() - start);
    }
    SelectObject(dc, oldFont);
    ReleaseDC(view.Window(), dc);
    DeleteObject(font);
    return frames;
}

// Switches the back end and the chips, lays the view out and renders once before timing.
// The painter is set directly: the view itself would not take a Direct2D that draws slowly.
void Prepare(BinDump_CL& view, bool direct2D, bool chips)
{
    if (direct2D)
        view.SetPainter(std::make_unique<BinDumpPainterD2D_CL>());
    else
        view.SetPainter(std::make_unique<BinDumpPainterGdiplus_CL>());
    view.m_Style.direct2D = direct2D ? 1 : 0;
    view.m_HexChip = chips ? 1 : 0;
    view.m_ChipAtlas.Release();
    view.Relayout();
    UpdateWindow(view.Window());
    Pump();
}
}

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 2)
    {
        fprintf(stderr, "usage: bench_dumpview <document> [steps]\n");
        return 2;
    }
    const std::wstring document = argv[1];
    const int steps = argc > 2 ? _wtoi(argv[2]) : 1000;
    SetMessageBoxHandler(AnswerBox);
    CoInitialize(nullptr);
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    wchar_t temp[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, temp);
    InitInifile(std::wstring(temp) + L"bench_dumpview.ini");
    {
        // One window for every case: the view is a child of a plain top-level window.
        WNDCLASSEXW windowClass = {sizeof(windowClass)};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"DumpViewBench";
        RegisterClassExW(&windowClass);
        RECT frame = {0, 0, CLIENT_WIDTH, CLIENT_HEIGHT};
        AdjustWindowRect(&frame, WS_POPUP, FALSE);
        HWND parent = CreateWindowExW(0, L"DumpViewBench", L"bench", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                      frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
        // As the editor makes it: with the main window's theme object, no theme chosen; and
        // bare, without one.
        ThemeHelper_CL theme;
        Figures floor = {0, 0};
        for (ThemeHelper_CL* themeObject : {&theme, static_cast<ThemeHelper_CL*>(nullptr)})
        {
            BinDump_CL view;
            view.SetSettingsFile(&g_Inifile);
            view.CreateView(parent, 0, themeObject);
            view.SetStatusWindow(parent);
            MoveWindow(view.Window(), 0, 0, CLIENT_WIDTH, CLIENT_HEIGHT, TRUE);
            if (view.GetExecutor()->Open(document, std::wstring(), true) != S_OK)
            {
                fprintf(stderr, "cannot open the document\n");
                return 1;
            }
            Prepare(view, false, true);
            if (themeObject)
            {
                printf("window %d x %d, %d rows of %d bytes, document %lld bytes, %d steps a case\n",
                       view.GetClientWidth(), view.GetClientHeight(), view.m_VisibleRows, view.m_BytesPerRow,
                       static_cast<long long>(view.GetExecutor()->GetSize()), steps);
                floor = Summarise(ExtTextOutFloor(view, steps));
                Report("ExtTextOut floor (rows of a page)", floor);
            }
            // Direct2D draws a page in about a second under Wine: fewer steps, the editor's view only.
            const bool direct2D = themeObject && IsDirect2DAvailable() != 0;
            for (int backEnd = 0; backEnd < (direct2D ? 2 : 1); ++backEnd)
            {
                const int n = backEnd == 1 ? std::min(steps, 10) : steps;
                for (int chips = 1; chips >= 0; --chips)
                {
                    Prepare(view, backEnd == 1, chips == 1);
                    const std::string name = std::string(themeObject ? "" : "bare view, ") +
                                             (backEnd ? "Direct2D" : "GDI+") + (chips ? ", chips" : ", text");
                    // The caret on the last visible row: every Down moves the rows by one.
                    const int64_t lastRow = int64_t(view.m_VisibleRows - 1) * view.m_BytesPerRow;
                    const WPARAM wheel = MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA));
                    Report((name + ": page down").c_str(), Summarise(Frames(view, 0, n, WM_KEYDOWN, VK_NEXT)),
                           floor.median);
                    Report((name + ": row scroll (caret)").c_str(),
                           Summarise(Frames(view, lastRow, n, WM_KEYDOWN, VK_DOWN)), floor.median);
                    Report((name + ": wheel (2 rows)").c_str(), Summarise(Frames(view, 0, n, WM_MOUSEWHEEL, wheel)),
                           floor.median);
                    const int typed = backEnd == 1 ? n : std::max(20, steps / 10);
                    Report((name + ": typed byte, overwrite").c_str(), Summarise(TypedBytes(view, typed, true)),
                           floor.median);
                    Report((name + ": typed byte, insert").c_str(), Summarise(TypedBytes(view, typed, false)),
                           floor.median);
                }
            }
            if (themeObject && !direct2D)
                printf("Direct2D is not available here\n");
            DestroyWindow(view.Window());
        }
        DestroyWindow(parent);
    }
    Gdiplus::GdiplusShutdown(token);
    CoUninitialize();
    return g_unexpectedBoxes == 0 ? 0 : 1;
}
