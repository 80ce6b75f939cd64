// The file procedures: opening (one document per editor, one editor per file), saving, save
// as with the proposed name, and the watch-data files.
#include "editor/app/mainwindow/MainWindow.h"

#include "editor/app/commands/RecentFilesMenu.h"
#include "editor/app/filecommands/NewEditorProcess.h"
#include "editor/app/filecommands/OpenDecision.h"
#include "editor/app/filecommands/SaveAsName.h"
#include "editor/app/filecommands/WatchDataCommands.h"
#include "editor/app/startup/SaveData.h"
#include "editor/core/view/BinDumpMessages.h"
#include "library/filedialogs/FileOpenDialog.h"
#include "library/text/PathHelpers.h"

namespace
{
const wchar_t ALL_FILES_FILTER[] = L"すべての形式(*.*)\0*.*\0";
const wchar_t OPEN_TITLE[] = L"ファイルを開く";
const wchar_t SAVE_AS_TITLE[] = L"名前を付けてファイルを保存";
}

std::wstring MainWindow_CL::EditorProgramPath()
{
    return GetModulePath();
}

void MainWindow_CL::RefreshAfterFileChange()
{
    if (m_mainMenu)
        RebuildRecentFilesMenu(m_mainMenu, g_SaveData.fileMenuBaseCount, g_SaveData.openHistory, m_window);
    RefreshWatchList();
    UpdateCommandStates();
}

HRESULT MainWindow_CL::OpenFile(const std::wstring& path)
{
    const InstanceRecord_ST* holder = g_SaveData.registry ? FindOpenRecord(*g_SaveData.registry, path) : nullptr;
    BinDumpAction_IF* action = m_dumpView->GetAction();
    const bool documentHeld = action->IsOpen() || action->GetUndoCount() > 0;
    // Only a file for a new editor is looked at first: this editor's view checks its own.
    const OpenablePath_ST openable = !holder && documentHeld ? CheckOpenable(path) : OpenablePath_ST();
    switch (DecideOpen(holder != nullptr, documentHeld, openable))
    {
    case OpenStep_EN::RaiseHolder:
        RaiseHolder(RecordWindow(*holder));
        return E_FAIL;
    case OpenStep_EN::Refuse:
        ReportUnopenable(m_window, openable);
        FocusView();
        return openable.exists ? openable.openError : E_FAIL;
    case OpenStep_EN::StartNewEditor:
    {
        const HRESULT started = StartEditorForFile(m_window, EditorProgramPath(), path);
        FocusView();
        return started;
    }
    case OpenStep_EN::OpenHere:
        break;
    }
    action->ClearHistory(true);
    SendMessageW(m_window, UM_BINDUMP_NOTIFY, 0, 0);
    const HRESULT result = m_dumpView->OpenFile(path);
    // The view answers 0 also when the user chose not to open a read-only file.
    if (result == 0 && action->IsOpen())
    {
        g_SaveData.currentPath = path;
        g_SaveData.AddOpenHistory(path);
        g_SaveData.PublishInstance();
        SetWindowTextW(m_window, g_SaveData.BuildWindowTitle(g_SaveData.ownRecord).c_str());
        RefreshAfterFileChange();
    }
    FocusView();
    return result;
}

HRESULT MainWindow_CL::Save()
{
    BinDumpAction_IF* action = m_dumpView->GetAction();
    if (!action->IsModified())
        return 0;
    if (g_SaveData.currentPath.empty())
        return SaveAs();
    const HRESULT confirmed = ConfirmSaveOverOutsideChange();
    if (confirmed != 0)
        return confirmed;
    const HRESULT result = m_dumpView->SaveFile(g_SaveData.currentPath);
    if (result != 0)
        return result;
    action->ClearHistory(false);
    SendMessageW(m_window, UM_BINDUMP_NOTIFY, 0, 0);
    return 0;
}

HRESULT MainWindow_CL::ConfirmSaveOverOutsideChange()
{
    // Nothing another program wrote into the file is overwritten unasked.
    switch (m_dumpView->CheckExternalChangeBeforeSave())
    {
    case BinDump_CL::SAVE_GOES_ON:
        return 0;
    case BinDump_CL::SAVE_DROPPED_FOR_REOPEN:
        SendMessageW(m_window, UM_BINDUMP_NOTIFY, 0, 0);
        break;
    case BinDump_CL::SAVE_CANCELLED:
        break;
    }
    return HRESULT_FROM_WIN32(ERROR_CANCELLED);
}

HRESULT MainWindow_CL::SaveAs()
{
    const std::wstring folder = LoadSaveAsFolder();
    FileOpenDialog_CL dialog;
    dialog.SetFilter(ALL_FILES_FILTER);
    dialog.SetInitialFolder(folder);
    dialog.SetInitialFileName(ProposeSaveAsName(folder, g_SaveData.GetDocumentName()));
    if (!dialog.ShowSave(m_window, SAVE_AS_TITLE))
        return HRESULT_FROM_WIN32(ERROR_CANCELLED);
    const std::wstring chosen = dialog.GetResult();
    StoreSaveAsFolder(chosen);
    // Saved onto a file another editor has open, the two records would name one file and each
    // editor would write over the other's bytes: refused as a file in use is.
    if (g_SaveData.registry && FindOpenRecord(*g_SaveData.registry, chosen, g_SaveData.ownRecord))
    {
        const HRESULT held = HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION);
        m_dumpView->GetFileSide().ShowFailure(held);
        return held;
    }
    // Saved onto the document's own file, by whatever spelling, the save is one over that
    // file and asks as a save does when another program changed it.
    if (!g_SaveData.currentPath.empty() && IsSameFile(chosen, g_SaveData.currentPath))
    {
        const HRESULT confirmed = ConfirmSaveOverOutsideChange();
        if (confirmed != 0)
            return confirmed;
    }

    const HRESULT result = m_dumpView->SaveFile(chosen);
    m_dumpView->GetAction()->ClearHistory(false);
    SendMessageW(m_window, UM_BINDUMP_NOTIFY, 0, 0);
    // A failed save wrote nothing the document now stands for: its path, record and title stay
    // on the file it came from, and a later save goes there.
    if (result != 0)
        return result;
    g_SaveData.currentPath = chosen;
    g_SaveData.PublishInstance();
    SetWindowTextW(m_window, g_SaveData.BuildWindowTitle(g_SaveData.ownRecord).c_str());
    g_SaveData.AddOpenHistory(chosen);
    if (m_mainMenu)
        RebuildRecentFilesMenu(m_mainMenu, g_SaveData.fileMenuBaseCount, g_SaveData.openHistory, m_window);
    return 0;
}

void MainWindow_CL::OnFileOpenCommand()
{
    FileOpenDialog_CL dialog;
    dialog.SetFilter(ALL_FILES_FILTER);
    if (dialog.ShowOpen(m_window, OPEN_TITLE, false))
        OpenFile(dialog.GetResult());
}

void MainWindow_CL::LoadWatchData()
{
    if (!LoadWatchDataCommand(m_window, m_dumpView->GetAction()->GetMarks()))
        return;
    // The loaded watch points mark the visible bytes.
    m_dumpView->Refresh();
    RefreshAfterFileChange();
}

void MainWindow_CL::SaveWatchData()
{
    SaveWatchDataCommand(m_window, m_dumpView->GetAction()->GetMarks());
}
