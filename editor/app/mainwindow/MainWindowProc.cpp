// The main window's messages: the window procedure, the dispatch of command identifiers
// and the enabled states of menu items and toolbar buttons.
#include "editor/app/mainwindow/MainWindow.h"

#include <shellapi.h>

#include "editor/app/commands/DumpContextMenu.h"
#include "editor/app/compare/ComparePartner.h"
#include "editor/app/compare/DialogCompare.h"
#include "editor/app/watchlist/BottomInfoTab.h"
#include "editor/app/messages/MessageNumbers.h"
#include "editor/app/settings/EditorSettings.h"
#include "editor/app/startup/SaveData.h"
#include "editor/core/executor/BinDumpAction.h"
#include "editor/core/executor/CommandIds.h"
#include "editor/core/view/BinDumpMessages.h"
#include "editor/options/theme/ThemeSettings.h"
#include "editor/options/update/UpdateCheck.h"
#include "library/menus/PopupMenu.h"
#include "library/windows/ModalUi.h"
#include "library/settings/Inifile.h"
#include "editor/app/settings/SupportSite.h"
#include "library/text/PathHelpers.h"

LRESULT MainWindow_CL::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UM_AUDIO_GRAPH_EVENT)
        m_theme.HandleSoundEvents();
    if (IsRequest(message, lParam) && m_gate.MustWait())
    {
        HoldRequest(window, message, wParam, lParam);
        return 0;
    }
    switch (message)
    {
    case WM_SIZE:
        OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_SETFOCUS:
        FocusView();
        return 0;
    case WM_ERASEBKGND:
        OnEraseBackground(reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_COPYDATA:
        return m_messages.OnCopyData(wParam, reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_COMMAND:
        if (IsControlNotification(lParam))
            return 0;
        OnCommand(wParam);
        if (m_watchList)
            m_watchList->OnCommand(LOWORD(wParam));
        return 0;
    case WM_NOTIFY:
    {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (m_watchList && header && header->hwndFrom == m_watchList->ListWindow())
        {
            if (const LRESULT answer = m_watchList->OnNotify(header))
                return answer;
        }
        break;
    }
    case WM_DRAWITEM:
    {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (m_watchList && item && item->hwndItem == m_watchList->ListWindow())
        {
            m_watchList->OnDrawItem(item);
            return TRUE;
        }
        break;
    }
    case WM_TIMER:
        if (wParam == TIMER_HELD_REQUESTS)
            RunHeldRequests();
        else
            OnCloseTimer(static_cast<UINT_PTR>(wParam));
        return 0;
    case WM_DROPFILES:
        OnDropFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_ENABLE:
        OnEnable(wParam != 0);
        break;
    case UM_RUN_HELD_REQUESTS:
        m_heldRequestsPosted = false;
        RunHeldRequests();
        return 0;
    case UM_COMMIT_WATCH_EDIT:
        if (m_watchList)
            m_watchList->CommitEdit();
        return 0;
    case WM_QUERYENDSESSION:
        return OnQueryEndSession();
    case WM_ENDSESSION:
        OnEndSession(wParam != 0);
        return 0;
    case UM_BINDUMP_NOTIFY:
        OnBinDumpNotify(wParam, lParam);
        return 0;
    case UM_DOCUMENT_CHANGED:
        // Any program can post it: what it refreshes is only shown, and waits while a job
        // uses the document.
        UpdateCommandStates();
        RefreshWatchList();
        return 0;
    case UM_BINDUMP_CONTEXT_MENU:
        // A right click: not taken while the gate is closed, as the view takes no click then.
        if (m_gate.MayRun())
            ShowDumpContextMenu();
        return 0;
    case UM_KEY_CHORD_STATUS:
        OnKeyChordStatus(wParam, lParam);
        return 0;
    case UM_GOTO_OFFSET:
        m_messages.OnGotoOffset(wParam, lParam);
        return 0;
    case UM_UPDATE_FETCHED:
        g_SaveData.FinishUpdateCheck();
        return 0;
    case UM_SPLIT_MOVED:
        m_splitFrame.ApplyDrag(static_cast<int32_t>(lParam), static_cast<int32_t>(wParam));
        g_Inifile.WriteInt(m_splitFrame.GetPaneSize(), SECTION_DISP_INFO, KEY_SPLIT);
        OnSize(SIZE_RESTORED, 0, 0);
        return 0;
    default:
        break;
    }
    HandleOwnerDrawnMenu(window, message, wParam, lParam);
    m_splitFrame.WindowProc(window, message, wParam, lParam);
    return MainWindowBase_CL::WindowProc(window, message, wParam, lParam);
}

void MainWindow_CL::OnCommand(WPARAM wParam)
{
    const int command = LOWORD(wParam);
    switch (command)
    {
    case CMD_FILE_NEW:
        ShellExecuteW(m_window, L"open", GetModulePath().c_str(), L"", nullptr, SW_SHOWNORMAL);
        break;
    case CMD_FILE_OPEN:
        OnFileOpenCommand();
        break;
    case CMD_FILE_SAVE_AS:
        SaveAs();
        break;
    case CMD_FILE_SAVE:
        Save();
        break;
    case CMD_FILE_PRINT:
    case CMD_FILE_PRINT_SETUP:
    case CMD_FILE_PRINT_PREVIEW:
        OnPrintCommand(command);
        break;
    case CMD_FILE_EXIT:
        SendMessageW(m_window, WM_CLOSE, 0, 0);
        break;
    case CMD_FILE_SAVE_DUMP_IMAGE:
        if (g_SaveData.snapshot.documentSize > 0)
            OnDumpImageCommand();
        FocusView();
        break;
    case CMD_EDIT_FILL:
        OnFillCommand();
        FocusView();
        break;
    case CMD_EDIT_TEXT_INPUT:
        OnTextInputCommand();
        FocusView();
        break;
    case CMD_SEARCH:
    case CMD_MISMATCH_SEARCH:
        PlayVoice("edit_search");
        if (g_SaveData.snapshot.documentSize != 0)
            OnSearchCommand(command);
        FocusView();
        break;
    case CMD_SEARCH_PREV:
    case CMD_SEARCH_NEXT:
    case CMD_MISMATCH_PREV:
    case CMD_MISMATCH_NEXT:
        PlayVoice("edit_search2");
        RunInView(command);
        break;
    case CMD_EDIT_UNDO:
    case CMD_EDIT_REDO:
    case CMD_EDIT_CUT:
    case CMD_EDIT_COPY:
    case CMD_EDIT_PASTE:
    case CMD_EDIT_SELECT_ALL:
    case CMD_GREP:
    case CMD_REPLACE:
    case CMD_MOVE_FILE_TOP:
    case CMD_MOVE_FILE_END:
    case CMD_MOVE_GOTO_ADDRESS:
    case CMD_MOVE_GOTO_RELATIVE:
    case CMD_WATCH_ADD:
    case CMD_WATCH_PREV:
    case CMD_WATCH_NEXT:
        RunInView(command);
        break;
    case CMD_EDIT_READ_ONLY:
        ToggleReadOnly(m_dumpView->m_EditProhibited == 0 ? 1 : 0);
        break;
    case CMD_COMPARE:
        OnCompareCommand();
        break;
    case CMD_WATCH_LOAD:
        LoadWatchData();
        break;
    case CMD_WATCH_SAVE:
        SaveWatchData();
        break;
    case CMD_APP_SETTINGS:
        OnSettingsCommand();
        break;
    case CMD_THEME_INSTALL:
        ShellExecuteW(nullptr, L"open", (GetModuleFolder() + L"\\Corvelnaut_Vesperlind.exe").c_str(), nullptr,
                      nullptr, SW_SHOWNORMAL);
        break;
    case CMD_SUPPORT_SITE:
        PlayVoice("support");
        OpenSupportSite();
        break;
    case CMD_VERSION_INFO:
        OnVersionCommand();
        break;
    case CMD_TEST_WINDOW_SIZE:
        SetWindowPos(m_window, nullptr, 0, 0, 880, 940, SWP_NOZORDER | SWP_NOMOVE);
        break;
    default:
        if (command >= CMD_ENCODING_ASCII && command <= CMD_ENCODING_UTF32BE)
            SetEncoding(command - CMD_ENCODING_ASCII);
        break;
    }
    const int recent = command - CMD_RECENT_FILE_FIRST;
    if (recent >= 0 && recent < CMD_RECENT_FILE_COUNT && recent < static_cast<int>(g_SaveData.openHistory.size()))
        OpenFile(g_SaveData.openHistory[static_cast<size_t>(recent)]);
}

bool MainWindow_CL::IsRequest(UINT message, LPARAM lParam) const
{
    switch (message)
    {
    case WM_CLOSE:
    case WM_DROPFILES:
    case UM_GOTO_OFFSET:
    case UM_UPDATE_FETCHED:
    case UM_COMMIT_WATCH_EDIT:
        return true;
    case WM_COMMAND:
        // Whoever sends it, with whatever lParam (a menu, an accelerator, the toolbar, the
        // compare bar or another program), a command may start a job, change the document or
        // close it.
        return !IsControlNotification(lParam);
    default:
        return false;
    }
}

bool MainWindow_CL::IsControlNotification(LPARAM lParam) const
{
    HWND control = reinterpret_cast<HWND>(lParam);
    if (!control || (m_toolbar && control == m_toolbar->Window()))
        return false;
    // Another program can name any window here: only a child of this window counts.
    return IsWindow(control) && GetAncestor(control, GA_PARENT) == m_window;
}

bool MainWindow_CL::IsPartnerSearching() const
{
    return g_SaveData.compareOn && g_SaveData.partnerRecord && ComparePartner_CL::IsSearching(*g_SaveData.partnerRecord);
}

DocumentGate_CL::Sources_ST MainWindow_CL::GateSources()
{
    DocumentGate_CL::Sources_ST sources;
    sources.jobRunning = [this] { return IsWorkerRunning(); };
    // The partner reads this document through the compare mapping, piece by piece, while its
    // search runs: a change between two pieces would make it report a wrong difference.
    sources.partnerSearching = [this] { return IsPartnerSearching(); };
    // Every dialog, box and question of the editor is modal to the main window and runs its
    // loop on this thread; the compare bar is modeless and runs none.
    sources.modalUi = [] { return ModalUiScope_CL::Depth() > 0; };
    sources.held = [this] {
        if (m_window)
            SetTimer(m_window, TIMER_HELD_REQUESTS, HELD_REQUESTS_POLL_MS, nullptr);
    };
    return sources;
}

bool MainWindow_CL::IsWorkerRunning() const
{
    return m_dumpView && m_dumpView->IsWorkerRunning();
}

bool MainWindow_CL::HasEditingDialog() const
{
    if (!m_dumpView || !m_dumpView->m_DialogOwner || m_dumpView->m_DialogOwner == m_dumpView->Window())
        return false;
    return IsWindow(m_dumpView->m_DialogOwner) != FALSE;
}

void MainWindow_CL::HoldRequest(HWND target, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Destroying the window under a dialog would destroy the dialog under its own modal loop,
    // which then goes on with a view and a document that are gone. An editing dialog is
    // closed, as its cancel button closes it; the close then follows.
    if (message == WM_CLOSE && target == m_window && (m_gate.Closure() & DocumentGate_CL::CLOSED_BY_MODAL_UI))
        CloseEditingDialog();
    m_gate.Hold(target, message, wParam, lParam);
}

void MainWindow_CL::CloseEditingDialog()
{
    if (HasEditingDialog())
        SendMessageW(m_dumpView->m_DialogOwner, WM_CLOSE, 0, 0);
}

void MainWindow_CL::RunHeldRequests()
{
    if (!m_window)
        return;
    if (m_displayStale)
    {
        if (m_gate.MayRead())
        {
            UpdateCommandStates();
            RefreshWatchList();
        }
        else
        {
            SetTimer(m_window, TIMER_HELD_REQUESTS, HELD_REQUESTS_POLL_MS, nullptr);
        }
    }
    if (m_gate.HasHeld() && !m_gate.MayRun())
    {
        // A close that waited for a job ends an editing dialog, as one that came now would.
        if ((m_gate.Closure() & DocumentGate_CL::CLOSED_BY_MODAL_UI) && m_gate.HoldsClose(m_window))
            CloseEditingDialog();
        return;
    }
    if (!m_displayStale)
        KillTimer(m_window, TIMER_HELD_REQUESTS);
    m_gate.RunHeld();
}

void MainWindow_CL::ScheduleHeldRequests()
{
    if ((!m_gate.HasHeld() && !m_displayStale) || m_heldRequestsPosted)
        return;
    m_heldRequestsPosted = PostMessageW(m_window, UM_RUN_HELD_REQUESTS, 0, 0) != FALSE;
}

void MainWindow_CL::OnEnable(bool enabled)
{
    if (!enabled)
        return;
    // The passive side follows its partner and takes no input of its own until the comparison
    // ends: a dialog or box that ends over it gives its owner back, and must not here.
    if (g_SaveData.compareOn && !g_SaveData.activeSide)
    {
        EnableWindow(m_window, FALSE);
        return;
    }
    // A job's progress dialog, a dialog or a box gives the window back when it ends.
    ScheduleHeldRequests();
}

void MainWindow_CL::FocusView()
{
    if (m_dumpView && m_dumpView->Window())
        SetFocus(m_dumpView->Window());
}

void MainWindow_CL::RunInView(int command)
{
    // A command the view reported as not its own comes back here; handing it to the view
    // again would go round for ever.
    if (command == m_returnedByView || !m_dumpView)
        return;
    m_dumpView->ExecuteCommand(command);
}

void MainWindow_CL::OnBinDumpNotify(WPARAM command, LPARAM result)
{
    if (result == COMMAND_NOT_HANDLED)
    {
        if (command != 0)
        {
            const int before = m_returnedByView;
            m_returnedByView = static_cast<int>(command);
            SendMessageW(m_window, WM_COMMAND, command, 0);
            m_returnedByView = before;
        }
    }
    // A command that failed has told the user so; its voice would say it worked.
    else if (result != COMMAND_FAILED)
    {
        switch (command)
        {
        case CMD_EDIT_CUT:
            PlayVoice("edit_cut");
            break;
        case CMD_EDIT_COPY:
            PlayVoice("edit_copy");
            break;
        case CMD_EDIT_PASTE:
            PlayVoice("edit_paste");
            break;
        case CMD_EDIT_DELETE:
            PlayVoice("edit_delete");
            break;
        case CMD_EDIT_BACKSPACE:
            PlayVoice("edit_back_spase");
            break;
        case CMD_EDIT_TOGGLE_OVERWRITE:
            UpdateStatusBar();
            break;
        default:
            break;
        }
    }
    UpdateCommandStates();
}

void MainWindow_CL::OnKeyChordStatus(WPARAM waiting, LPARAM text)
{
    if (waiting == 0)
    {
        if (m_chordStatusShown)
        {
            m_chordStatusShown = 0;
            UpdateStatusBar();
        }
        return;
    }
    if (text)
    {
        m_statusBar.SetText(3, reinterpret_cast<const wchar_t*>(text));
        m_chordStatusShown = 1;
        LayoutStatusParts();
    }
}

void MainWindow_CL::ApplyCommandStates(const CommandFlags_T& flags)
{
    const CommandRules_T& rules = CommandRules();
    for (int i = 0; i < COMMAND_RULES; ++i)
    {
        const CommandRule_ST& rule = rules[static_cast<size_t>(i)];
        const bool enabled = flags[static_cast<size_t>(i)] != 0;
        if (rule.toolbar && m_toolbar && m_toolbar->Window())
            SendMessageW(m_toolbar->Window(), TB_SETSTATE, static_cast<WPARAM>(rule.command),
                         MAKELPARAM(enabled ? TBSTATE_ENABLED : 0, 0));
        if (rule.menu && m_mainMenu)
        {
            MENUITEMINFOW info = {};
            info.cbSize = sizeof(info);
            info.fMask = MIIM_STATE;
            info.fState = enabled ? 0 : MFS_GRAYED;
            SetMenuItemInfoW(m_mainMenu, static_cast<UINT>(rule.command), FALSE, &info);
        }
    }
    if (m_mainMenu)
    {
        CheckMenuItem(m_mainMenu, static_cast<UINT>(CMD_ENCODING_ASCII + g_SaveData.displayEncoding),
                      MF_BYCOMMAND | MF_CHECKED);
        // A key toggles the flag in the view, past ToggleReadOnly: the mark follows it both ways.
        const bool readOnly = m_dumpView && m_dumpView->m_EditProhibited;
        CheckMenuItem(m_mainMenu, CMD_EDIT_READ_ONLY, MF_BYCOMMAND | (readOnly ? MF_CHECKED : MF_UNCHECKED));
    }
}

void MainWindow_CL::UpdateCommandStates()
{
    // While a job's worker uses the document, menus, toolbar and status bar show the state
    // they had; they catch up once the gate opens.
    if (!DisplayMayRead())
        return;
    m_displayStale = false;
    const bool hadWatches = g_SaveData.snapshot.watchCount > 0;
    g_SaveData.snapshot = ReadSnapshot();
    g_SaveData.commandEnabled = ComputeCommandStates(g_SaveData.snapshot);
    ApplyCommandStates(g_SaveData.commandEnabled);
    UpdateStatusBar();
    if (m_watchList)
        m_watchList->FollowCaret(g_SaveData.snapshot.selectionStart);
    // The watch pane appears with the first watch point and goes with the last.
    if (hadWatches != (g_SaveData.snapshot.watchCount > 0))
    {
        OnSize(SIZE_RESTORED, 0, 0);
        if (m_dumpView)
            SetFocus(m_dumpView->Window());
    }
    ScheduleHeldRequests();
}

void MainWindow_CL::SetEncoding(int index)
{
    if (index < 0 || index >= TEXT_ENCODING_COUNT)
        return;
    if (m_mainMenu)
        CheckMenuItem(m_mainMenu, static_cast<UINT>(CMD_ENCODING_ASCII + g_SaveData.displayEncoding),
                      MF_BYCOMMAND | MF_UNCHECKED);
    g_SaveData.displayEncoding = index;
    if (m_mainMenu)
        CheckMenuItem(m_mainMenu, static_cast<UINT>(CMD_ENCODING_ASCII + index), MF_BYCOMMAND | MF_CHECKED);
    g_Inifile.WriteInt(index, SECTION_DISP_INFO, KEY_CHAR_SET);
    if (m_dumpView)
    {
        if (HexToString_CL::MakeHexString_IF* encoder = m_dumpView->SetTextEncoding(index))
            g_SaveData.statusTexts[2] = encoder->Name();
    }
    UpdateStatusBar();
}

void MainWindow_CL::OnDropFiles(HDROP drop)
{
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i)
    {
        wchar_t name[MAX_PATH] = L"";
        if (!DragQueryFileW(drop, i, name, MAX_PATH))
            continue;
        // A name whose attributes cannot be read counts as a folder.
        const DWORD attributes = GetFileAttributesW(name);
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            OpenFile(name);
    }
    DragFinish(drop);
}

void MainWindow_CL::ShowDumpContextMenu()
{
    const DocumentSnapshot_ST& d = g_SaveData.snapshot;
    DumpMenuState_ST state;
    state.canUndo = d.undoCount > 0;
    state.canRedo = d.redoCount > 0;
    state.documentEmpty = d.documentSize <= 0;
    state.selectionEmpty = d.selectionLength <= 0;
    state.canPaste = d.clipboardDataSize > 0;
    PopupMenu_CL menu;
    HIMAGELIST images = m_toolbar ? m_toolbar->GetImageList() : nullptr;
    if (!BuildDumpContextMenu(&menu, images, state, &m_keyModel))
        return;
    POINT at;
    GetCursorPos(&at);
    TrackPopupMenu(menu.Handle(), TPM_VERTICAL, at.x, at.y, 0, m_window, nullptr);
}

void MainWindow_CL::OnSettingsCommand()
{
    PlayVoice("setting");
    const int keptBackend = g_Inifile.GetInt(SECTION_DISP_INFO, KEY_RENDER_BACKEND, DEFAULT_RENDER_BACKEND);
    const int keptHexChip = IsHexChipRenderEnabled() ? 1 : 0;
    bool keysApplied = false;
    bool toolbarApplied = false;
    const INT_PTR result = RunSettingsSheet(&keysApplied, &toolbarApplied);
    ApplySettingsSheet(result, keysApplied, toolbarApplied, keptBackend, keptHexChip);
}

void MainWindow_CL::ApplySettingsSheet(INT_PTR result, bool keysApplied, bool toolbarApplied, int keptBackend,
                                       int keptHexChip)
{
    if (result != 0)
    {
        if (keysApplied)
        {
            m_keyModel.LoadFromIni();
            m_dumpView->SetKeyConverter(m_keyModel.GetConverter());
            if (m_mainMenu)
                m_keyModel.UpdateMenuTexts(m_mainMenu);
        }
        DumpStyle_ST& style = g_SaveData.dumpStyle;
        style.SetColorStyle(g_SaveData.colorStyle);
        style.SetFontFace(g_SaveData.fontFamily, g_SaveData.fontWeight, g_SaveData.fontItalic);
        style.MeasureFont(static_cast<float>(g_SaveData.fontSize));
        m_dumpView->SetDumpStyle(style);
        if (g_SaveData.renderBackend != keptBackend)
        {
            m_dumpView->CreatePainter();
            m_dumpView->OnSize(SIZE_RESTORED, 0, 0);
        }
        if (g_SaveData.hexChipRender != keptHexChip && g_SaveData.hexChipRender != m_dumpView->m_HexChip)
        {
            m_dumpView->m_HexChip = g_SaveData.hexChipRender;
            if (!m_dumpView->m_HexChip)
                m_dumpView->m_ChipAtlas.Release();
            m_dumpView->Redraw();
        }
        if (toolbarApplied)
        {
            BuildToolbar();
            m_dumpView->SetToolbarImageList(m_toolbar->GetImageList());
            UpdateCommandStates();
        }
        m_dumpView->m_BackupGenerations = GetIntInRange(SECTION_DISP_INFO, KEY_BACKUP_GENERATION,
                                                        DEFAULT_BACKUP_GENERATION, 0, BACKUP_GENERATION_MAX);
    }
    // Previews of theme images the user cancelled are taken back either way.
    ApplyThemeImageSettings(m_theme, g_Inifile);
    m_dumpView->Relayout();
}
