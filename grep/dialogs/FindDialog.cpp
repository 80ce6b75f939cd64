#include "grep/dialogs/FindDialog.h"

#include <algorithm>
#include <cwchar>

#include "grep/dialogs/MainWindow.h"
#include "grep/scan/SearchResults.h"
#include "library/windows/DialogPlacement.h"
#include "library/log/LogFile.h"

namespace
{
// The least window size; it grows where the font needs more.
const SIZE DIALOG_MINIMUM = {480, 100};
const SIZE BUTTON_MINIMUM = {84, 20};
// A file name longer than its line is shortened in the middle, where a path shows "...".
const DWORD STATIC_FILE_NAME = SS_LEFTNOWORDWRAP | SS_PATHELLIPSIS | SS_NOPREFIX;
const int EDGE = 8;
// The room the file name's line keeps at least, in layout units.
const int FILE_NAME_UNITS = 20;
}

FindDialog_CL::FindDialog_CL(SearchResults_CL& results)
    : m_results(results),
      m_cancelButton(nullptr),
      m_currentFileStatic(nullptr),
      m_hitCountStatic(nullptr),
      m_subfolders(0),
      m_doneTarget(nullptr),
      m_scanner(std::vector<uint8_t>(), CancelFlag(), *this)
{
    SetStyle(DIALOG_STYLE_DEFAULT);
    SetStartOnce(true);
}

FindDialog_CL::~FindDialog_CL()
{
    // The worker calls back into this object: it must be gone before the members are.
    SetCancel();
    Stop();
}

void FindDialog_CL::SetSearch(const SearchRequest_ST& request)
{
    m_pattern = request.pattern;
    // Hit paths are built from it and handed to the editor, which knows its file only by
    // the path the system resolves.
    m_folder = FileScanner_CL::SearchRoot(request.folder);
    m_filter = request.filter;
    m_subfolders = request.subfolders ? 1 : 0;
}

INT_PTR FindDialog_CL::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        OnInitDialog();
        return TRUE;
    case WM_TIMER:
        if (wParam == TIMER_SEARCH_PROGRESS)
            RefreshProgress();
        return TRUE;
    case WM_CLOSE:
        SetCancel();
        Finish();
        return TRUE;
    case WM_COMMAND:
        if (m_cancelButton && LOWORD(wParam) == m_cancelButton->Id())
        {
            SetCancel();
            Finish();
        }
        return TRUE;
    case UM_SEARCH_DONE:
        Finish();
        return TRUE;
    default:
        return FALSE;
    }
}

void FindDialog_CL::Finish()
{
    KillTimer(m_dialog, TIMER_SEARCH_PROGRESS);
    EndDialog(m_dialog, 0);
}

void FindDialog_CL::OnInitDialog()
{
    HWND dialog = m_dialog;
    SetTitle(L"検索中");
    LONG_PTR style = GetWindowLongPtrW(dialog, GWL_STYLE);
    SetWindowLongPtrW(dialog, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_MINIMIZEBOX | WS_MAXIMIZEBOX));

    const SIZE unit = Unit();
    const SIZE button = ButtonSizeFor({L"キャンセル"}, BUTTON_MINIMUM);
    m_cancelButton = m_factory.Control(m_factory.AddButton(dialog, L"キャンセル", 0, EDGE));
    m_cancelButton->Resize(button.cx, button.cy, TRUE);
    ControlBase_CL* label = m_factory.Control(m_factory.AddStatic(dialog, L"検索ファイル : ", EDGE, 11));
    const int nameX = EDGE + label->GetTextWidth(L"検索ファイル : ");
    m_currentFileStatic = m_factory.Control(m_factory.AddStatic(dialog, L"", nameX, 11));
    SetWindowLongPtrW(m_currentFileStatic->Window(), GWL_STYLE,
                      GetWindowLongPtrW(m_currentFileStatic->Window(), GWL_STYLE) | STATIC_FILE_NAME);
    const int lineHeight = label->GetWindowHeight();
    const int countY = std::max<int>(35, 11 + std::max<int>(lineHeight, button.cy) + unit.cy / 2);
    m_hitCountStatic = m_factory.Control(m_factory.AddStatic(dialog, L"一致件数 : 0件", EDGE, countY));

    // The name's line reaches to the button; the window grows where the font needs it.
    const SIZE window = WindowSizeToHold(DIALOG_MINIMUM, nameX + FILE_NAME_UNITS * unit.cx + unit.cx / 2 + button.cx + EDGE,
                                         countY + 2 * lineHeight + EDGE);
    SetWindowPos(dialog, nullptr, 0, 0, window.cx, window.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    CenterWindowOnOwner(m_owner, dialog);
    RECT client;
    GetClientRect(dialog, &client);
    const int buttonX = client.right - EDGE - button.cx;
    m_cancelButton->MoveToX(buttonX);
    m_currentFileStatic->Resize(buttonX - unit.cx / 2 - nameX, lineHeight, TRUE);
    m_hitCountStatic->Resize(buttonX - unit.cx / 2 - EDGE, client.bottom - countY - EDGE / 2, TRUE);

    ShowWindow(dialog, SW_SHOW);
    m_doneTarget = dialog;
    SetTimer(dialog, TIMER_SEARCH_PROGRESS, SEARCH_PROGRESS_PERIOD_MS, nullptr);
    if (!Start() || !PostToThread(TM_SEARCH_START, 0, 0))
    {
        // Without a worker nothing would ever end the dialog.
        WriteLog(g_LogFile, L"検索スレッドを開始できませんでした。");
        Finish();
    }
}

void FindDialog_CL::RefreshProgress()
{
    std::wstring name;
    size_t hits = 0;
    {
        CriticalSection_CL::Lock lock(m_results.Section());
        name = m_currentName;
        hits = m_results.HitCount();
    }
    if (m_currentFileStatic)
        m_currentFileStatic->SetText(name.c_str());
    wchar_t text[64];
    swprintf(text, 64, L"一致件数 : %d件", static_cast<int>(hits));
    if (m_hitCountStatic)
        m_hitCountStatic->SetText(text);
}

int FindDialog_CL::OnThreadMessage(UINT message, WPARAM, LPARAM)
{
    if (message == TM_SEARCH_START)
        RunSearch();
    return 0;
}

void FindDialog_CL::RunSearch()
{
    {
        CriticalSection_CL::Lock lock(m_results.Section());
        m_currentName.clear();
    }
    m_scanner.SetPattern(m_pattern);
    try
    {
        ScanFolder(m_folder);
    }
    catch (const std::exception&)
    {
        // Out of memory while walking: end the search with what was found.
        WriteLog(g_LogFile, L"検索を中断しました (メモリ不足)。");
    }
    if (m_results.LimitReached())
        WriteLog(g_LogFile, L"一致件数が上限の%d件に達したため、検索を打ち切りました。",
                 static_cast<int>(m_results.HitCount()));
    if (!IsCancelled())
        PostMessageW(m_doneTarget, UM_SEARCH_DONE, 0, 0);
}

void FindDialog_CL::ScanFolder(const std::wstring& folder)
{
    m_scanner.ScanFolder(folder, m_filter, m_subfolders != 0);
}

void FindDialog_CL::ScanFile(const std::wstring& path)
{
    m_scanner.ScanFile(path);
}

void FindDialog_CL::OnFileStart(const std::wstring& name)
{
    CriticalSection_CL::Lock lock(m_results.Section());
    m_currentName = name;
}

bool FindDialog_CL::OnHits(const std::wstring& path, const int64_t* offsets, size_t count)
{
    return m_results.AddHits(path, offsets, count);
}
