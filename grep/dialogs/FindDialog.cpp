#include "grep/dialogs/FindDialog.h"

#include <cwchar>

#include "grep/dialogs/MainWindow.h"
#include "grep/scan/SearchResults.h"
#include "library/windows/DialogPlacement.h"
#include "library/log/LogFile.h"

namespace
{
const int DIALOG_WIDTH = 480;
const int DIALOG_HEIGHT = 100;
const DWORD STATIC_NO_WRAP = SS_LEFTNOWORDWRAP;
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
    SetWindowPos(dialog, nullptr, 0, 0, DIALOG_WIDTH, DIALOG_HEIGHT, SWP_NOMOVE | SWP_NOZORDER);
    SetTitle(L"検索中");
    LONG_PTR style = GetWindowLongPtrW(dialog, GWL_STYLE);
    SetWindowLongPtrW(dialog, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    SetWindowPos(dialog, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    CenterWindowOnOwner(m_owner, dialog);

    m_cancelButton = m_factory.Control(m_factory.AddButton(dialog, L"キャンセル", 380, 8));
    m_cancelButton->Resize(84, 20, TRUE);
    m_factory.AddStatic(dialog, L"検索ファイル : ", 8, 11);
    m_currentFileStatic = m_factory.Control(m_factory.AddStatic(dialog, L"", 84, 11));
    SetWindowLongPtrW(m_currentFileStatic->Window(), GWL_STYLE,
                      GetWindowLongPtrW(m_currentFileStatic->Window(), GWL_STYLE) | STATIC_NO_WRAP);
    m_currentFileStatic->Resize(300, 20, TRUE);
    m_hitCountStatic = m_factory.Control(m_factory.AddStatic(dialog, L"一致件数 : 0件", 8, 35));
    m_hitCountStatic->Resize(380, 48, TRUE);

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
