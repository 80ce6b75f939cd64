/*
 * Lets the user pick a running editor and starts the comparison with it. Opening first checks for
 * a refusal, then marks the registry as selecting, fills the list and lays the dialog out; a
 * single candidate starts by itself. StartCompare publishes the own side's state, asks the partner
 * and takes the state back if it does not accept. Endings go through WM_CLOSE to Close, which
 * removes the selecting mark and returns the result.
 */
#include "editor/app/compare/DialogSelectCompareTarget.h"

#include <commctrl.h>

#include <algorithm>

#include "editor/app/compare/ComparePartner.h"
#include "editor/app/compare/DialogCompare.h"
#include "editor/app/mainwindow/MainWindow.h"
#include "editor/app/messages/MsgNotifySetCompareMode.h"
#include "editor/app/startup/SaveData.h"
#include "library/controls/ListView.h"
#include "library/windows/ClientLayout.h"
#include "library/windows/DialogPlacement.h"
#include "library/windows/UserMessage.h"

namespace
{
const wchar_t NOTICE_CAPTION[] = L"お知らせ";
const wchar_t ALREADY_COMPARING[] = L"既に他のウインドウと比較中です。";
const wchar_t OTHER_SELECTING[] = L"他のCorvelnautが、比較対象の選択中です。";
const wchar_t OTHERS_COMPARING[] = L"他のCorvelnautが比較中です。";
const wchar_t NO_TARGET[] = L"比較対象が存在しません。";
const wchar_t COMPARE_CAPTION[] = L"比較";
// A first width; WidenToColumns and Layout fit the columns to their texts and the room.
const int COLUMN_WIDTH = 320;
}

DialogSelectCompareTarget_CL::DialogSelectCompareTarget_CL(MainWindow_CL* mainWindow) : m_pMainWindow(mainWindow)
{
}

INT_PTR DialogSelectCompareTarget_CL::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        OnInitDialog();
        return TRUE;
    case WM_SIZE:
        Layout();
        return TRUE;
    case WM_COMMAND:
        // Comes from the button, or posted by OnInitDialog for a single candidate. IDCANCEL below
        // is what the Esc key sends.
        if (LOWORD(wParam) == IDC_PAIR_OK)
            StartCompare();
        else if (LOWORD(wParam) == IDC_PAIR_CANCEL || LOWORD(wParam) == IDCANCEL)
            PostMessageW(dialog, WM_CLOSE, 0, 0);
        return TRUE;
    case WM_CLOSE:
        Close();
        return TRUE;
    default:
        return FALSE;
    }
}

const wchar_t* DialogSelectCompareTarget_CL::Refusal() const
{
    const InstanceRegistry_ST* registry = g_SaveData.registry;
    // The own record needs its own test, because AnotherIsComparing leaves it out.
    if (g_SaveData.ownRecord && (g_SaveData.ownRecord->flags & INSTANCE_FLAG_COMPARING))
        return ALREADY_COMPARING;
    if (registry && IsCompareSelecting(*registry))
        return OTHER_SELECTING;
    // The registry's two exchange blocks serve one comparison at a time.
    if (registry && ComparePartner_CL::AnotherIsComparing(*registry, g_SaveData.ownRecord))
        return OTHERS_COMPARING;
    return nullptr;
}

void DialogSelectCompareTarget_CL::OnInitDialog()
{
    if (const wchar_t* refusal = Refusal())
    {
        ShowMessageBox(m_dialog, refusal, NOTICE_CAPTION, MB_ICONWARNING);
        // Posted, so that the dialog ends after WM_INITDIALOG has returned. m_selecting is not set
        // on this path.
        PostMessageW(m_dialog, WM_CLOSE, 0, 0);
        return;
    }
    if (g_SaveData.registry)
    {
        MarkCompareSelecting(*g_SaveData.registry, m_dialog);
        // Close removes the registry's mark only when this is set; a refused dialog thus leaves
        // the mark of the editor that is selecting in place.
        m_selecting = true;
    }

    SetWindowTextW(m_dialog, L"比較対象を選択してください");
    LONG_PTR style = GetWindowLongPtrW(m_dialog, GWL_STYLE);
    style = (style & ~(WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) | WS_THICKFRAME;
    SetWindowLongPtrW(m_dialog, GWL_STYLE, style);
    // SWP_FRAMECHANGED makes the changed style take effect on the frame.
    SetWindowPos(m_dialog, nullptr, 0, 0, WIDTH, HEIGHT, SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);

    m_list = m_factory.ControlAs<ListView_CL>(m_factory.AddListView(m_dialog, WIDTH, HEIGHT, 0, 0, 0));
    m_list->AddColumn(COLUMN_WIDTH, LVCFMT_LEFT, L"比較対象");
    m_list->AddColumn(COLUMN_WIDTH, LVCFMT_LEFT, L"パス");
    m_list->AddExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    FillList();
    // Needs the filled list to measure, and comes before the centring because it widens the dialog
    // without moving its left edge.
    WidenToColumns();
    CenterWindowOnOwner(Owner(), m_dialog);

    const int first = m_factory.AddButtonPair(m_dialog, L"\x3000\x3000比較開始\x3000\x3000",
                                              L"\x3000\x3000キャンセル\x3000\x3000");
    m_cancelButton = m_factory.Control(first + 1);
    Layout();
    ShowWindow(m_dialog, SW_SHOW);

    if (m_candidates.empty())
    {
        ShowMessageBox(m_dialog, NO_TARGET, COMPARE_CAPTION, MB_ICONWARNING);
        PostMessageW(m_dialog, WM_CLOSE, 0, 0);
        return;
    }
    // StartCompare takes the row that is both selected and focused, so the first row must have
    // both states before IDC_PAIR_OK is posted.
    ListView_SetItemState(m_list->Window(), 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The only candidate is taken at once.
    if (m_candidates.size() == 1)
        PostMessageW(m_dialog, WM_COMMAND, IDC_PAIR_OK, 0);
}

void DialogSelectCompareTarget_CL::FillList()
{
    InstanceRegistry_ST* registry = g_SaveData.registry;
    if (!registry)
        return;
    for (InstanceRecord_ST& record : registry->records)
    {
        // An editor that ended without its exit code still holds its record: only running
        // editors are offered.
        if (&record == g_SaveData.ownRecord || (record.flags & INSTANCE_FLAG_COMPARING) ||
            !ComparePartner_CL::IsRunning(record))
            continue;
        // The row number is also the index in m_candidates, which StartCompare relies on, so the
        // list must keep this order. Skipped records leave no gap: if records 0 and 2 are skipped,
        // record 1 becomes row 0 and record 3 row 1.
        const int row = static_cast<int>(m_candidates.size());
        m_candidates.push_back(&record);
        m_list->SetItem(g_SaveData.BuildWindowTitle(&record).c_str(), row, 0, 0, row);
        m_list->SetSubItem(RecordPath(record).c_str(), row, 1, 0, 0);
    }
}

void DialogSelectCompareTarget_CL::WidenToColumns()
{
    // Titles and paths are as long as the files' paths: the columns take their longest texts,
    // and the dialog widens to show them whole, as far as the work area allows (the list
    // scrolls sideways beyond that).
    m_list->FitColumn(0, 0);
    m_list->FitColumn(1, 0);
    RECT client = {};
    RECT outer = {};
    GetClientRect(m_dialog, &client);
    GetWindowRect(m_dialog, &outer);
    // The missing width is measured in the client area but added to the outer width, which keeps
    // the frame's share: columns needing 900 pixels in a client area of 640 give 260 more for the
    // window.
    const int extra = m_list->WidthToShowColumns() - client.right;
    if (extra <= 0)
        return;
    int width = (outer.right - outer.left) + extra;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    if (GetMonitorInfoW(MonitorFromWindow(Owner() ? Owner() : m_dialog, MONITOR_DEFAULTTONEAREST), &monitor))
        width = std::min<int>(width, monitor.rcWork.right - monitor.rcWork.left);
    SetWindowPos(m_dialog, nullptr, 0, 0, width, outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER);
}

void DialogSelectCompareTarget_CL::Layout()
{
    // The first SetWindowPos in OnInitDialog already sends WM_SIZE, before the list and the
    // buttons exist. The cancel button is stored last, so with it set the whole pair is there.
    if (!m_list || !m_cancelButton)
        return;
    RECT client;
    GetClientRect(m_dialog, &client);
    PlaceWindow(m_list->Window(), 0, 0, client.right, client.bottom - BUTTON_BAND);
    // The path column takes the room the list has beyond the titles.
    RECT list = {};
    // Measured after the list has its new size, and as its client area, so a vertical scroll bar
    // is already taken off: 640 pixels with titles of 250 leave 390 for the paths.
    GetClientRect(m_list->Window(), &list);
    const int titles = static_cast<int>(SendMessageW(m_list->Window(), LVM_GETCOLUMNWIDTH, 0, 0));
    m_list->FitColumn(1, list.right - titles);
    // Count() - 2 is the pair's first button as long as the pair was made last; a control added
    // behind it would shift the index.
    m_factory.AlignPairBottomRight(m_dialog, m_factory.Count() - 2);
}

void DialogSelectCompareTarget_CL::StartCompare()
{
    // Once the comparison has started, a second IDC_PAIR_OK that arrives before the posted
    // WM_CLOSE must not start it again.
    if (!m_list || m_result)
        return;
    // Gives -1 when no row is both selected and focused; the dialog then stays open.
    const int row = ListView_GetNextItem(m_list->Window(), -1, LVNI_SELECTED | LVNI_FOCUSED);
    if (row < 0 || row >= static_cast<int>(m_candidates.size()) || !g_SaveData.ownRecord)
        return;
    InstanceRecord_ST* partner = m_candidates[static_cast<size_t>(row)];
    g_SaveData.partnerRecord = partner;
    g_SaveData.compareOn = 1;
    g_SaveData.activeSide = 1;
    {
        // The flag goes up before the partner is asked, so another editor's Refusal can already
        // see this comparison. The block ends the lock before Send, which may wait up to 10
        // seconds: holding it would keep out everyone who needs the registry mutex, the partner
        // included.
        Mutex_CL::Lock_CL lock(g_SaveData.registryManager);
        g_SaveData.ownRecord->flags |= INSTANCE_FLAG_COMPARING;
    }
    const MsgNotifySetCompareMode_CL on(1, static_cast<int16_t>(g_SaveData.ownRecord->slot));
    const HRESULT sent =
        ComparePartner_CL::Send(m_pMainWindow->Messages(), reinterpret_cast<WPARAM>(m_dialog), *partner, on);
    if (sent != S_OK)
    {
        // The partner is busy with a job or an editing dialog, or does not answer in time: it
        // may be compared later. Else it has ended or compares already: there is nothing to
        // compare with.
        {
            Mutex_CL::Lock_CL lock(g_SaveData.registryManager);
            g_SaveData.ownRecord->flags &= ~INSTANCE_FLAG_COMPARING;
        }
        // Taken back before the message box, whose message loop lets this editor's other windows
        // work while it is open; they must not find a comparison that did not start.
        g_SaveData.partnerRecord = nullptr;
        g_SaveData.compareOn = 0;
        g_SaveData.activeSide = 0;
        ShowMessageBox(m_dialog, ComparePartner_CL::IsBusy(sent) ? PARTNER_BUSY_TEXT : NO_TARGET, COMPARE_CAPTION,
                       MB_ICONWARNING);
        PostMessageW(m_dialog, WM_CLOSE, 0, 0);
        return;
    }
    // Comes after the partner has accepted, since WatchPartner notes the process of the window in
    // partnerRecord and starts the timer that ends the comparison when that editor goes away.
    if (DialogCompare_CL* bar = m_pMainWindow->CompareBar())
        bar->WatchPartner(true);
    if (BinDump_CL* view = m_pMainWindow->DumpView())
        view->Refresh();
    // Close hands this to EndDialog, so the dialog's caller gets 1 for a started comparison.
    m_result = 1;
    PostMessageW(m_dialog, WM_CLOSE, 0, 0);
}

void DialogSelectCompareTarget_CL::Close()
{
    if (m_selecting && g_SaveData.registry)
        ClearCompareSelecting(*g_SaveData.registry);
    // Reset so that a second WM_CLOSE cannot remove a mark that another editor has set since.
    m_selecting = false;
    EndDialog(m_dialog, m_result);
}
