#include "editor/app/startup/EditorProgram.h"

#include <commctrl.h>
#include <objbase.h>
#include <ole2.h>
#include <gdiplus.h>

#include <algorithm>
#include <clocale>

#include "editor/app/mainwindow/MainWindow.h"
#include "editor/app/settings/EditorSettings.h"
#include "editor/app/startup/SaveData.h"
#include "editor/core/view/BinDump.h"
#include "library/log/LogFile.h"
#include "library/settings/Inifile.h"
#include "library/sharedmemory/Mutex.h"
#include "library/windows/UserMessage.h"

namespace
{
// Window sizes beyond this cannot travel in the 16-bit halves of WM_SIZE.
constexpr LONG WINDOW_EXTENT_MAX = 32767;

// The common controls the editor and its dialogs use.
constexpr DWORD EDITOR_CONTROL_CLASSES =
    ICC_BAR_CLASSES | ICC_UPDOWN_CLASS | ICC_DATE_CLASSES | ICC_USEREX_CLASSES | ICC_COOL_CLASSES;
static_assert(EDITOR_CONTROL_CLASSES == 0x714, "control classes");

// GDI+ for the life of the main window.
class GdiplusSession
{
public:
    GdiplusSession()
    {
        Gdiplus::GdiplusStartupInput input;
        if (Gdiplus::GdiplusStartup(&m_token, &input, nullptr) != Gdiplus::Ok)
        {
            WriteLog(g_LogFile, L"GdiplusStartup()エラー");
            m_token = 0;
        }
    }
    ~GdiplusSession()
    {
        if (m_token)
            Gdiplus::GdiplusShutdown(m_token);
    }
    GdiplusSession(const GdiplusSession&) = delete;
    GdiplusSession& operator=(const GdiplusSession&) = delete;

private:
    ULONG_PTR m_token = 0;
};

int RunMessageLoop()
{
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
    {
        // The modeless compare bar takes its keyboard navigation first.
        if (g_SaveData.compareBar && IsDialogMessageW(g_SaveData.compareBar, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
}

SIZE InitialWindowSize()
{
    const RECT none = {-1, -1, -1, -1};
    const RECT saved = LoadWindowRect(SECTION_DISP_INFO, KEY_WINDOW_RECT, none);
    const LONG width = saved.right - saved.left;
    const LONG height = saved.bottom - saved.top;
    if (saved.left == -1 || width <= 0 || height <= 0 || width > WINDOW_EXTENT_MAX || height > WINDOW_EXTENT_MAX)
        return FirstStartWindowSize();
    return {width, height};
}

SIZE FirstStartWindowSize()
{
    // A fixed width cuts the text column off wherever the font is wider than it was chosen
    // for: the width comes from the row of 16 bytes as the view measures it with the font
    // the settings name, one pixel wider than the row (the view scrolls sideways below that)
    // and with the vertical scroll bar beside it.
    DumpStyle_ST style;
    BinDump_CL::LoadDisplayFont(g_Inifile, style);
    const BinDumpModel_CL::LayoutMetrics_ST metrics = BinDumpModel_CL::MeasureLayout(style, RECT{}, 0);
    const int rowWidth = BinDumpModel_CL::RowWidthOf(metrics, BinDumpModel_CL::MIN_BYTES_PER_ROW);
    RECT frame = {0, 0, rowWidth + 1 + GetSystemMetrics(SM_CXVSCROLL), DEFAULT_WINDOW_HEIGHT};
    AdjustWindowRectEx(&frame, MainWindowBase_CL::STYLE_DEFAULT, TRUE, 0);
    SIZE size = {std::max<LONG>(DEFAULT_WINDOW_WIDTH, frame.right - frame.left), DEFAULT_WINDOW_HEIGHT};
    RECT work = {};
    if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0) && !IsRectEmpty(&work))
    {
        size.cx = std::min(size.cx, work.right - work.left);
        size.cy = std::min(size.cy, work.bottom - work.top);
    }
    return size;
}

int RunEditor(HINSTANCE)
{
    _wsetlocale(LC_ALL, L"Japanese");
    if (FAILED(g_SaveData.Init()))
    {
        ShowMessageBox(nullptr, INSTANCE_LIMIT_MESSAGE, INSTANCE_LIMIT_CAPTION, MB_OK | MB_ICONWARNING);
        return -1;
    }
    // Only marks that a program of the suite runs; whether it existed is of no interest.
    HANDLE running = CreateMutexW(nullptr, TRUE, SUITE_MUTEX_NAME);
    CoInitialize(nullptr);
    OleInitialize(nullptr);
    INITCOMMONCONTROLSEX controls = {sizeof(controls), EDITOR_CONTROL_CLASSES};
    InitCommonControlsEx(&controls);

    int code = 0;
    {
        GdiplusSession gdiplus;
        g_SaveData.LoadSettings();
        const SIZE size = InitialWindowSize();
        MainWindow_CL mainWindow(size.cx, size.cy);
        if (mainWindow.Create())
            code = RunMessageLoop();
        else
        {
            WriteLog(g_LogFile, L"メインウィンドウを作成できません。err = %lu", GetLastError());
            code = 1;
        }
    }

    OleUninitialize();
    CoUninitialize();
    if (running)
        CloseHandle(running);
    return code;
}
