#include "editor/app/compare/DialogCompare.h"

#include <algorithm>

#include "editor/app/compare/ComparePartner.h"
#include "editor/app/compare/CompareTiling.h"
#include "editor/app/compare/MainProgress.h"
#include "editor/app/mainwindow/MainWindow.h"
#include "editor/app/startup/SaveData.h"
#include "library/log/LogFile.h"
#include "library/windows/DialogPlacement.h"
#include "library/windows/UserMessage.h"

namespace
{
const wchar_t NOTICE_CAPTION[] = L"お知らせ";
const wchar_t CANCELLED[] = L"キャンセルしました。";
const wchar_t SAME[] = L"一致しました。";
const wchar_t PARTNER_FAILED[] = L"比較相手のデータを読み込めませんでした。";
}

DialogCompare_CL::DialogCompare_CL(MainWindow_CL* mainWindow) : m_pMainWindow(mainWindow)
{
}

DialogCompare_CL::~DialogCompare_CL()
{
    if (m_dialog)
        DestroyWindow(m_dialog);
}

HWND DialogCompare_CL::Create()
{
    return CreateModeless(0, 0, m_pMainWindow->Window());
}

INT_PTR DialogCompare_CL::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        OnInitDialog();
        // Hidden until a comparison starts.
        return FALSE;
    case WM_COMMAND:
        // A search or the end of the comparison waits at the editor's gate (the bar stays
        // enabled during the main window's jobs and dialogs, which do not own it).
        if (m_pMainWindow->Gate().MustWait())
            m_pMainWindow->Gate().Hold(dialog, message, wParam, lParam);
        else
            OnCommand(LOWORD(wParam));
        return TRUE;
    case WM_CLOSE:
        // The bar stays for the next comparison; ending hides it. Ending during the partner's
        // search would let the held requests of this editor run under that search.
        if (m_pMainWindow->Gate().MustWait())
            m_pMainWindow->Gate().Hold(dialog, message, wParam, lParam);
        else
            g_SaveData.EndCompare();
        return TRUE;
    case WM_TIMER:
        if (wParam == TIMER_PARTNER_CHECK)
            CheckPartner();
        return TRUE;
    default:
        return FALSE;
    }
}

void DialogCompare_CL::OnInitDialog()
{
    SetWindowTextW(m_dialog, L"比較");
    SetWindowLongPtrW(m_dialog, GWL_STYLE,
                      GetWindowLongPtrW(m_dialog, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    const SIZE unit = Unit();
    const int W = unit.cx;
    const int H = unit.cy;
    // Buttons at least as large as their texts need: the bar grows beyond 18 x 5 units for them.
    const SIZE row = ButtonSizeFor({L"前検索", L"次検索", L"キャンセル"}, SIZE{0, H + 2});
    const SIZE arrange = ButtonSizeFor({L"ウインドウを並べる"}, SIZE{0, H + 2});
    const int bh = std::max<int>(row.cy, arrange.cy);
    const int x0 = W / 2;
    const SIZE window = WindowSizeToHold(SIZE{18 * W, 5 * H}, std::max<int>(3 * row.cx + 4 * x0, arrange.cx + 2 * x0),
                                        2 * bh + bh / 3 + H);
    SetWindowPos(m_dialog, nullptr, 0, 0, window.cx, window.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
    CenterWindowOnOwner(Owner(), m_dialog);

    RECT client;
    GetClientRect(m_dialog, &client);
    const int bw = std::max<int>(row.cx, (client.right - 2 * W) / 3);
    int r = (client.bottom - H - 2) / 5;
    if (r + 2 * bh + bh / 3 > client.bottom)
        r = (client.bottom - 2 * bh - bh / 3) / 2;
    m_prevIndex = m_factory.AddButton(m_dialog, L"前検索", x0, r);
    m_nextIndex = m_factory.AddButton(m_dialog, L"次検索", 2 * x0 + bw, r);
    m_cancelIndex = m_factory.AddButton(m_dialog, L"キャンセル", 3 * x0 + 2 * bw, r);
    m_arrangeIndex = m_factory.AddButton(m_dialog, L"ウインドウを並べる", x0, r + bh + bh / 3);
    for (int index : {m_prevIndex, m_nextIndex, m_cancelIndex})
        m_factory.Control(index)->Resize(bw, bh, TRUE);
    m_factory.Control(m_arrangeIndex)->Resize(std::max<int>(arrange.cx, static_cast<int>(1.5 * bw)), bh, TRUE);
}

HWND DialogCompare_CL::ButtonWindow(int index) const
{
    ControlBase_CL* button = m_factory.Control(index);
    return button ? button->Window() : nullptr;
}

void DialogCompare_CL::OnCommand(UINT id)
{
    auto is = [&](int index) { return m_factory.Control(index) && m_factory.Control(index)->Id() == id; };
    if (is(m_prevIndex))
        FindPrev();
    else if (is(m_nextIndex))
        FindNext(1);
    else if (is(m_cancelIndex) || id == IDCANCEL)
        SendMessageW(m_dialog, WM_CLOSE, 0, 0);
    else if (is(m_arrangeIndex))
        ArrangeWindows();
}

bool DialogCompare_CL::RunSearch(UINT_PTR selector, int fromCaret, const wchar_t* title,
                                 DifferenceSearch_CL::Result_ST* result)
{
    const InstanceRegistry_ST* registry = g_SaveData.registry;
    if (!m_pView || !registry || !g_SaveData.compareOn || !g_SaveData.partnerRecord)
        return false;
    const int slot = static_cast<int>(g_SaveData.partnerRecord - registry->records);
    if (slot < 0 || slot >= INSTANCE_MAX)
        return false;
    MainProgress_CL progress(m_pMainWindow, slot);
    progress.SetTitle(title);
    progress.SetJobSlot(&m_pView->m_pJobThread);
    // With the view's worker flag set, nothing on this thread reads or moves the document
    // while the worker reads it, and other programs' frames wait or are refused. The progress
    // dialog disables only the bar, its owner: the main window, and with it the dump view,
    // takes no input either until the search has ended.
    HWND mainWindow = m_pMainWindow->Window();
    const bool wasDisabled = EnableWindow(mainWindow, FALSE) != FALSE;
    m_pView->RunFileJob([&]() -> HRESULT {
        // The partner sees the mark before the search's first request and holds whatever
        // would change or close its document until the mark goes.
        const ComparePartner_CL::SearchMark_CL searching(g_SaveData.registryManager, g_SaveData.ownRecord);
        progress.Run(0, 0, m_dialog, selector, static_cast<UINT_PTR>(fromCaret));
        return 0;
    });
    if (!wasDisabled)
        EnableWindow(mainWindow, TRUE);
    *result = progress.m_Result;
    return true;
}

void DialogCompare_CL::FindNext(int fromCaret)
{
    DifferenceSearch_CL::Result_ST result;
    if (RunSearch(MainProgress_CL::SEARCH_NEXT, fromCaret, L"前方比較中", &result))
        ShowResult(result);
}

void DialogCompare_CL::FindPrev()
{
    DifferenceSearch_CL::Result_ST result;
    if (RunSearch(MainProgress_CL::SEARCH_PREV, 0, L"後方比較中", &result))
        ShowResult(result);
}

void DialogCompare_CL::ShowResult(const DifferenceSearch_CL::Result_ST& result)
{
    if (result.result == HRESULT_FROM_WIN32(ERROR_CANCELLED))
        ShowMessageBox(m_dialog, CANCELLED, NOTICE_CAPTION, MB_ICONWARNING);
    else if (result.result != 0)
        ShowMessageBox(m_dialog, ComparePartner_CL::IsBusy(result.result) ? PARTNER_BUSY_TEXT : PARTNER_FAILED,
                       NOTICE_CAPTION, MB_ICONWARNING);
    else if (result.noDifference)
        ShowMessageBox(m_dialog, SAME, NOTICE_CAPTION, MB_ICONINFORMATION);
    else
        m_pMainWindow->JumpTo(result.position);
}

void DialogCompare_CL::ArrangeWindows()
{
    if (!g_SaveData.partnerRecord)
        return;
    HWND own = m_pMainWindow->Window();
    RECT work = {};
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    if (GetMonitorInfoW(MonitorFromWindow(own, MONITOR_DEFAULTTONEAREST), &monitor))
        work = monitor.rcWork;
    else if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0))
        return;
    RECT bar = {};
    GetWindowRect(m_dialog, &bar);
    // The partner's window belongs to another program and is disabled: were it laid over the
    // bar, nothing here could bring the bar back. The editors therefore share the room the
    // bar leaves.
    const CompareTiling_ST tiling = TileForComparison(work, SIZE{bar.right - bar.left, bar.bottom - bar.top});
    const auto place = [](HWND window, const RECT& rect, HWND after, UINT flags) {
        SetWindowPos(window, after, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, flags);
    };
    place(m_dialog, tiling.bar, HWND_TOP, SWP_NOSIZE);
    // Asynchronous for the partner's window: a partner that hangs cannot hold this editor.
    place(RecordWindow(*g_SaveData.partnerRecord), tiling.partner, nullptr,
          SWP_ASYNCWINDOWPOS | SWP_NOZORDER | SWP_NOACTIVATE);
    place(own, tiling.own, nullptr, SWP_NOZORDER);
}

void DialogCompare_CL::WatchPartner(bool on)
{
    if (!m_dialog)
        return;
    if (on && g_SaveData.partnerRecord)
    {
        m_partnerProcess = ComparePartner_CL::ProcessOf(RecordWindow(*g_SaveData.partnerRecord));
        SetTimer(m_dialog, TIMER_PARTNER_CHECK, PARTNER_CHECK_MS, nullptr);
        return;
    }
    KillTimer(m_dialog, TIMER_PARTNER_CHECK);
    m_partnerProcess = 0;
}

void DialogCompare_CL::CheckPartner()
{
    if (!g_SaveData.compareOn || !g_SaveData.partnerRecord)
    {
        WatchPartner(false);
        return;
    }
    // Ending the comparison reads the document to redraw it: not while a job's worker uses
    // it. The next tick looks again.
    if (!m_pMainWindow->Gate().MayRead())
        return;
    if (ComparePartner_CL::IsStillRunning(*g_SaveData.partnerRecord, m_partnerProcess))
        return;
    WriteLog(g_LogFile, L"compare partner has ended: comparing ends");
    g_SaveData.EndCompare();
}
