// The main dialog's side of a search: starting it, following it, reporting its end.
#include "grep/dialogs/MainWindow.h"

#include <cwchar>

#include "editor/app/patterninput/HistoryList.h"
#include "editor/app/patterninput/PatternAccepted.h"
#include "grep/dialogs/FindDialog.h"
#include "library/controls/ComboBox.h"
#include "library/settings/Inifile.h"
#include "library/controls/ListView.h"
#include "library/text/PathHelpers.h"
#include "library/windows/UserMessage.h"

namespace siltmorran
{
void MainWindow_CL::StartSearch()
{
    // A walk of a folder that is not there finds nothing, which would read as a search that
    // found no hit: say why instead, and keep the last search's hits and the settings.
    const std::wstring folder = m_pathEdit->GetText();
    if (!IsExistingFolder(folder))
    {
        ShowMessageBox(m_dialog, (L"検索フォルダが存在しません。\n" + folder).c_str(), L"お知らせ", MB_ICONWARNING);
        return;
    }

    // A pattern that is not one of its tab is said so before anything is cleared or remembered.
    if (!PatternAccepted(m_panel, m_dialog))
        return;

    m_results.Clear();
    SendMessageW(m_resultList->Window(), LVM_SETITEMCOUNT, 0, 0);

    std::wstring patternText;
    std::vector<uint8_t> pattern;
    m_panel.GetPatternBytes(&patternText, &pattern);
    m_results.SetPatternLength(static_cast<int64_t>(pattern.size()));

    m_searchFolder = folder;
    g_Inifile.WriteString(L"GREP_SEARCH", L"search_path", folder.c_str());

    std::wstring filter = m_filterCombo->GetText();
    if (!filter.empty())
    {
        AddHistoryFront(&m_filterHistory, filter, FILTER_HISTORY_MAX);
        SaveFilterHistory();
        RefreshHistoryCombos();
    }

    SetTimer(m_dialog, TIMER_SEARCH_PROGRESS, SEARCH_PROGRESS_PERIOD_MS, nullptr);
    {
        SearchRequest_ST request;
        request.pattern = pattern;
        request.folder = folder;
        request.filter = filter;
        request.subfolders = static_cast<int>(SendMessageW(m_subfolderCheck->Window(), BM_GETCHECK, 0, 0) & 0xFF);
        FindDialog_CL progress(m_results);
        progress.SetSearch(request);
        progress.DoModal(0, 0, m_dialog);
    }
    KillTimer(m_dialog, TIMER_SEARCH_PROGRESS);
    ShowHitCount();

    size_t hits = m_results.HitCount();
    wchar_t text[160];
    if (m_results.LimitReached())
    {
        // The count alone would read as the whole result: say that the rest was not searched.
        swprintf(text, 160, L"%d件見つかりました。\n一致件数が上限の%d件に達したため、検索を打ち切りました。",
                 static_cast<int>(hits), static_cast<int>(m_results.HitLimit()));
        ShowMessageBox(m_dialog, text, L"検索結果", MB_ICONWARNING);
        return;
    }
    swprintf(text, 160, L"%d件見つかりました。", static_cast<int>(hits));
    ShowMessageBox(m_dialog, text, L"検索結果", MB_ICONINFORMATION);
}

void MainWindow_CL::OnRefreshTimer()
{
    ShowHitCount();
}

void MainWindow_CL::ShowHitCount()
{
    size_t hits = m_results.HitCount();
    HWND list = m_resultList->Window();
    SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(hits), 0);
    if (hits > 0)
        SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(hits - 1), FALSE);
}
}
