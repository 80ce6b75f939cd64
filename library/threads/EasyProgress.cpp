#include "library/threads/EasyProgress.h"

#include <commctrl.h>

#include "library/windows/DialogPlacement.h"

// Two threads share the object. The user-interface thread runs the modal dialog; the worker
// runs the job and calls AddTotal/AddDone/SetDone, which send PBM_SETPOS synchronously to the
// bar (the modal loop answers them) only when the position changes. The job ends the dialog
// by posting WM_CLOSE. The bar and dialog windows are published atomically and withdrawn at
// WM_DESTROY, so a job that outlives its dialog sends and posts nothing.

namespace
{
const wchar_t CANCEL_TEXT[] = L"キャンセル";
}

EasyProgress_CL::EasyProgress_CL(const wchar_t* title, bool showCancel)
    : m_barIndex(-1),
      m_cancelIndex(-1),
      m_title(title ? title : L""),
      m_showCancel(showCancel ? 1 : 0),
      m_startOnInit(0),
      m_total(0),
      m_done(0),
      m_lastPos(0),
      m_showDelay(0),
      m_argument1(0),
      m_argument2(0),
      m_jobSlot(nullptr),
      m_bar(nullptr),
      m_window(nullptr)
{
    SetStyle(DIALOG_STYLE_DEFAULT);
}

EasyProgress_CL::~EasyProgress_CL()
{
    JoinWorker();
}

INT_PTR EasyProgress_CL::Run(UINT_PTR, UINT_PTR, HWND owner, UINT_PTR argument1, UINT_PTR argument2)
{
    m_total = 0;
    m_done = 0;
    m_lastPos = 0;
    m_startOnInit = 1;
    m_argument1 = argument1;
    m_argument2 = argument2;
    EasyThreadBase_CL* const outer = m_jobSlot ? *m_jobSlot : nullptr;
    if (m_jobSlot)
        *m_jobSlot = this;
    const INT_PTR result = DoModal(0, 0, owner);
    // The dialog can end before the job does (a WM_CLOSE from elsewhere): the slot names the
    // job until its thread has ended, since whoever reads it relies on the job being over.
    JoinWorker();
    if (m_jobSlot)
        *m_jobSlot = outer;
    return result;
}

void EasyProgress_CL::SetTitle(const wchar_t* title)
{
    m_title = title ? title : L"";
    SubClassDialogBase_CL::SetTitle(m_title.c_str());
}

void EasyProgress_CL::JoinWorker()
{
    EasyThreadBase_CL::Join();
}

HWND EasyProgress_CL::CancelButtonWindow() const
{
    ControlBase_CL* button = m_factory.Control(m_cancelIndex);
    return button ? button->Window() : nullptr;
}

void EasyProgress_CL::AddTotal(int64_t n)
{
    m_total += n;
    AddDone(0);
}

void EasyProgress_CL::AddDone(int64_t n)
{
    m_done += n;
    UpdateBar();
}

void EasyProgress_CL::SetDone(int64_t value)
{
    m_done = value;
    UpdateBar();
}

void EasyProgress_CL::UpdateBar()
{
    HWND bar = m_bar.load();
    if (!bar)
        return;
    if (m_total == 0)
    {
        SendMessageW(bar, PBM_SETPOS, 0, 0);
        return;
    }
    const int32_t position = static_cast<int32_t>(m_done * PROGRESS_STEPS / m_total);
    if (position != m_lastPos)
        SetBarPos(position);
}

void EasyProgress_CL::SetBarPos(int32_t position)
{
    HWND bar = m_bar.load();
    if (bar)
        SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    m_lastPos = position;
}

void EasyProgress_CL::PostClose()
{
    HWND window = m_window.load();
    if (window)
        PostMessageW(window, WM_CLOSE, 0, 0);
}

INT_PTR EasyProgress_CL::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        SetUp(dialog);
        return TRUE;
    case WM_CLOSE:
        KillTimer(dialog, TIMER_PROGRESS_SHOW);
        EndDialog(dialog, 0);
        return TRUE;
    case WM_DESTROY:
        m_bar.store(nullptr);
        m_window.store(nullptr);
        return FALSE;
    case WM_SYSCOMMAND:
        // Only the job ends the dialog: Alt+F4 would otherwise turn into WM_CLOSE.
        if ((wParam & 0xFFF0) == SC_CLOSE)
        {
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
            return TRUE;
        }
        return FALSE;
    case WM_KEYDOWN:
        return wParam == VK_RETURN || wParam == VK_ESCAPE;
    case WM_COMMAND:
    {
        ControlBase_CL* button = m_factory.Control(m_cancelIndex);
        if (button && LOWORD(wParam) == button->Id() && HIWORD(wParam) == BN_CLICKED)
        {
            Cancel();
            return TRUE;
        }
        return FALSE;
    }
    case WM_TIMER:
        if (wParam == TIMER_PROGRESS_SHOW)
        {
            ShowAfterDelay(dialog);
            return TRUE;
        }
        return FALSE;
    }
    return SubClassDialogBase_CL::DialogProc(dialog, message, wParam, lParam);
}

void EasyProgress_CL::OnCancelCommand(HWND dialog)
{
    // Pressed through the dialog, so that a derived dialog handles the key as its button.
    ControlBase_CL* button = m_factory.Control(m_cancelIndex);
    if (m_showCancel && button && button->Window())
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(button->Id(), BN_CLICKED), reinterpret_cast<LPARAM>(button->Window()));
}

void EasyProgress_CL::SetUp(HWND dialog)
{
    SetWindowTextW(dialog, m_title.c_str());
    m_dpi.Init();
    if (m_showDelay > 0)
    {
        SetWindowPos(dialog, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetTimer(dialog, TIMER_PROGRESS_SHOW, m_showDelay, nullptr);
    }
    else
    {
        RECT now;
        GetWindowRect(dialog, &now);
        m_dpi.MoveWindowScaled(dialog, now.left, now.top, WINDOW_WIDTH, WINDOW_HEIGHT, TRUE);
    }

    // No close box: the user stops a job only with the cancel button.
    const LONG_PTR style = GetWindowLongPtrW(dialog, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_SYSMENU | WS_MINIMIZEBOX);
    SetWindowLongPtrW(dialog, GWL_STYLE, style);
    SetWindowPos(dialog, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);

    RECT frame = {0, 0, 0, 0};
    AdjustWindowRect(&frame, static_cast<DWORD>(style), FALSE);
    const int clientWidth = WINDOW_WIDTH - (frame.right - frame.left);
    const int clientHeight = WINDOW_HEIGHT - (frame.bottom - frame.top);

    m_cancelIndex = m_factory.AddButton(dialog, CANCEL_TEXT, 0, 0);
    ControlBase_CL* button = m_factory.Control(m_cancelIndex);
    int barWidth = clientWidth;
    if (button && button->Window())
    {
        RECT own;
        GetWindowRect(button->Window(), &own);
        const int buttonWidth = own.right - own.left;
        MoveWindow(button->Window(), clientWidth - buttonWidth, 0, buttonWidth, clientHeight, TRUE);
        if (m_showCancel)
            barWidth = clientWidth - buttonWidth;
        else
            ShowWindow(button->Window(), SW_HIDE);
    }
    m_barIndex = m_factory.AddProgressBar(dialog, barWidth, clientHeight, 0, 0);
    ControlBase_CL* bar = m_factory.Control(m_barIndex);
    if (bar && bar->Window())
    {
        SendMessageW(bar->Window(), PBM_SETRANGE32, 0, PROGRESS_STEPS);
        m_bar.store(bar->Window());
    }
    m_window.store(dialog);

    if (m_startOnInit)
    {
        m_startOnInit = 0;
        // Without a worker nothing would ever close the dialog.
        if (!Start(m_argument1, m_argument2))
            PostMessageW(dialog, WM_CLOSE, 0, 0);
    }

    CenterWindowOnOwner(Owner(), dialog);
    RECT placed;
    if (GetWindowRect(dialog, &placed) && placed.top < 0)
        SetWindowPos(dialog, nullptr, placed.left, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void EasyProgress_CL::ShowAfterDelay(HWND dialog)
{
    KillTimer(dialog, TIMER_PROGRESS_SHOW);
    m_dpi.Init();
    HWND owner = Owner();
    RECT reference;
    if (owner && IsWindow(owner) && !IsIconic(owner))
        GetWindowRect(owner, &reference);
    else
        SetRect(&reference, 0, 0, GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN));
    const int x = reference.left + ((reference.right - reference.left) - WINDOW_WIDTH) / 2;
    const int y = reference.top + ((reference.bottom - reference.top) - WINDOW_HEIGHT) / 2;
    m_dpi.MoveWindowScaled(dialog, x, y, WINDOW_WIDTH, WINDOW_HEIGHT, TRUE);
    ShowWindow(dialog, SW_SHOW);
}
