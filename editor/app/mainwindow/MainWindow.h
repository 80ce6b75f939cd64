#pragma once
// The editor's one top-level window: one document per process. It owns the key-assignment
// model, the menu, the toolbar, the status bar, the dump view, the splitter between the dump
// view and the watch list, and the dispatcher of the messages other programs send.
//
// Its sources are split by concern: MainWindow.cpp (construction, creation, layout, toolbar
// and status bar), MainWindowProc.cpp (window procedure, command dispatch, menu and toolbar
// states, requests held while a job runs), MainWindowClose.cpp (closing, the end of the
// session), MainWindowView.cpp (the document through the dump view, and what other programs
// ask of it), MainWindowFiles.cpp (opening, saving, save as and the watch-data files),
// MainWindowEditDialogs.cpp (the editing dialogs' commands), MainWindowPrint.cpp (the print
// commands), MainWindowSettings.cpp (the settings and version sheets), MainWindowCompare.cpp
// (comparing with another editor).
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "editor/app/mainwindow/CommandStates.h"
#include "editor/app/mainwindow/DocumentGate.h"
#include "editor/app/messages/EditorMessageTarget.h"
#include "editor/app/messages/MyWmCopyDataHelper.h"
#include "editor/core/keys/KeyAssignModel.h"
#include "editor/core/view/BinDump.h"
#include "editor/options/print/Printer.h"
#include "editor/options/print/PrinterRestore.h"
#include "editor/options/theme/ThemeHelper.h"
#include "library/bars/StatusBar.h"
#include "library/bars/ToolBar.h"
#include "library/windows/ClientLayout.h"
#include "library/windows/MainWindowBase.h"
#include "library/windows/SplitFrame.h"

class BottomInfoTab_CL;
class DialogCompare_CL;
class MainProgress_CL;

// Width of the bar between the dump view and the watch list.
constexpr int MAIN_SPLIT_BAR_WIDTH = 4;
constexpr UINT STATUS_BAR_ID = 0x2345;
constexpr UINT TOOLBAR_ID = 0x2846;
// The toolbar's window style: child, visible, clipping, transparent, no divider, placed by
// the main window itself.
constexpr DWORD MAIN_TOOLBAR_STYLE = 0x5600804E;
// Buttons on the toolbar at most (separators not counted).
constexpr int MAIN_TOOLBAR_BUTTONS_MAX = 32;
// Hides the window until the end voice has played, then closes it.
constexpr UINT_PTR TIMER_CLOSE_AFTER_SOUND = 12345678;
constexpr UINT CLOSE_AFTER_SOUND_MS = 500;
// Posted to itself: the requests kept while the document gate was closed run if it is open.
constexpr UINT UM_RUN_HELD_REQUESTS = 0x510;
// Kept by the watch list: its in-place edit is written once the gate opens.
constexpr UINT UM_COMMIT_WATCH_EDIT = 0x511;
// Looks again while requests are held for what ends without a message here: the partner's
// difference search, or a dialog that closes over a window it did not disable.
constexpr UINT_PTR TIMER_HELD_REQUESTS = 0x4845;
constexpr UINT HELD_REQUESTS_POLL_MS = 100;

class MainWindow_CL : public MainWindowBase_CL, public EditorMessageTarget_IF
{
public:
    MainWindow_CL(int width, int height);
    ~MainWindow_CL() override;

    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
    bool OnClose() override;
    void OnCreate(CREATESTRUCTW* create) override;
    void OnSize(UINT sizeType, int width, int height) override;
    void OnPaint() override;

    // Runs one command identifier (the low 16 bits of wParam).
    void OnCommand(WPARAM wParam);
    // (Re)creates the toolbar from the application state's command list.
    void BuildToolbar();
    // Reads the document's state, enables and greys menu items and toolbar buttons, and
    // refreshes the status bar.
    void UpdateCommandStates();
    void UpdateStatusBar();
    // Sizes the status bar's parts to the design's units, or wider where their texts need it.
    void LayoutStatusParts();
    // The text column's encoder (0-11): menu check mark, setting, status bar.
    void SetEncoding(int index);
    void ToggleReadOnly(int flag);
    void ApplyDefaultKeys(KeyCommandConverter_CL& keys);
    void RefreshWatchList();
    // The dump's context menu at the mouse position; its choice arrives as WM_COMMAND.
    void ShowDumpContextMenu();

    // The file procedures: 0 on success. OpenFile raises the editor that has the file
    // (E_FAIL), hands it to a new editor when this one holds a document, or opens it here.
    HRESULT OpenFile(const std::wstring& path);
    HRESULT Save();
    // HRESULT_FROM_WIN32(ERROR_CANCELLED) when the dialog is cancelled. Only a save that
    // succeeded moves the document's path, record, title and open history to the new file.
    HRESULT SaveAs();
    // The open command: the file dialog, then OpenFile.
    void OnFileOpenCommand();
    void LoadWatchData();
    void SaveWatchData();

    KeyAssignModel_ST& KeyModel() { return m_keyModel; }
    MyWmCopyDataHelper_CL& Messages() { return m_messages; }
    SplitFrame_CL& SplitFrame() { return m_splitFrame; }
    ToolBar_CL* Toolbar() const { return m_toolbar.get(); }
    StatusBar_CL& StatusBar() { return m_statusBar; }
    HMENU MainMenu() const { return m_mainMenu; }
    BinDump_CL* DumpView() const { return m_dumpView.get(); }
    ThemeHelper_CL& Theme() { return m_theme; }
    Printer_CL& Printer() { return m_printer; }
    BottomInfoTab_CL* WatchList() const { return m_watchList.get(); }
    DialogCompare_CL* CompareBar() const { return m_compareBar.get(); }

    // The difference searches against the compare partner in a registry slot, on the
    // compare worker: they fill the progress object's result.
    void FindPrevDifference(MainProgress_CL* progress, int slot);
    void FindNextDifference(MainProgress_CL* progress, int slot, bool fromCaret);

    // The one answer to whether the document may be read or changed now, and the queue of
    // the requests that wait for it (see DocumentGate_CL).
    DocumentGate_CL& Gate() override { return m_gate; }
    // A job of this editor uses the document (its worker, printing included).
    bool IsWorkerRunning() const;

    // EditorMessageTarget_IF: what other programs' messages do here.
    HWND GetMainWindowHandle() override { return m_window; }
    void ServeExchangeBlock(int32_t block, int64_t start, int64_t length) override;
    void SetCompareMode(bool on, int32_t slot) override;
    void SyncScroll(int64_t firstShown, int64_t caret) override;
    void ServeCompareMapping(int64_t offset, int64_t length) override;
    void SelectRange(int64_t address, int64_t length) override;
    void JumpTo(int64_t offset) override;

protected:
    // Every visible child's place in its background colour, through the main window: the
    // first erase does it, so that what is put on the screen before the children have painted
    // shows backgrounds.
    void EraseChildPlaces();
    // The handlers of the commands whose dialogs other parts of the editor provide.
    // The print (304), page-setup (305) and print-preview (306) commands.
    virtual void OnPrintCommand(int command);
    virtual void OnDumpImageCommand();
    virtual void OnFillCommand();
    virtual void OnTextInputCommand();
    virtual void OnSearchCommand(int command);
    virtual void OnCompareCommand();
    // The settings sheet with its nine pages under "アプリ設定": its result, and whether the
    // key and toolbar pages applied changes.
    virtual INT_PTR RunSettingsSheet(bool* keysApplied, bool* toolbarApplied);
    virtual void OnVersionCommand();
    // Plays the theme voice of that name (no time-of-day variant): the voice of a command.
    virtual void PlayVoice(const char* name);
    // True while the end voice still plays.
    virtual bool IsVoicePlaying();
    virtual void WaitForVoice();
    // The program started for a file that another editor is to open: this editor's own.
    virtual std::wstring EditorProgramPath();

    // How a print command restores the saved printer: the printer's own restore (when
    // empty) within the time-out. Tests make it hang or fail.
    DWORD m_printerRestoreTimeoutMs = PRINTER_RESTORE_TIMEOUT_MS;
    std::function<bool(Printer_CL&)> m_printerRestore;

private:
    // After a file came or went: the recent-file items, the watch list, menus, toolbar and
    // status bar.
    void RefreshAfterFileChange();
    // Before a save over the document's own file that another program changed: the
    // questions whether to reopen it or write over the change. 0 lets the save go on;
    // HRESULT_FROM_WIN32(ERROR_CANCELLED) when it must write nothing.
    HRESULT ConfirmSaveOverOutsideChange();
    void ApplyCommandStates(const CommandFlags_T& flags);
    // The settings command: the sheet, then what it changed brought into effect.
    void OnSettingsCommand();
    void ApplySettingsSheet(INT_PTR result, bool keysApplied, bool toolbarApplied, int keptBackend, int keptHexChip);
    void OnEraseBackground(HDC dc);
    void OnDropFiles(HDROP drop);
    void OnCloseTimer(UINT_PTR timer);
    // The save question of closing and of the end of the session: false when the document
    // must stay (Cancel, or a save that failed or was cancelled).
    bool AskToSaveChanges();
    // What closing leaves behind: the window's place and split for the next start, the
    // document closed, a comparison ended.
    void EndDocument();
    // The end of the session waits until the document is no longer in use, then asks as
    // closing does.
    LRESULT OnQueryEndSession();
    void OnEndSession(bool ending);
    // Waits, dispatching this thread's messages, for a running job (its progress dialog stays
    // cancellable) and for the partner's difference search.
    void WaitUntilDocumentFree();
    // Closes, commands, dropped files, jumps and the update check's answer: they wait at the
    // gate.
    bool IsRequest(UINT message, LPARAM lParam) const;
    // A WM_COMMAND that one of this window's own controls sends about itself (the toolbar's
    // buttons give commands): it asks for nothing and runs nothing.
    bool IsControlNotification(LPARAM lParam) const;
    // Keeps a request at the gate. A close kept while a dialog stands ends an editing dialog
    // first, as its cancel button does (any other dialog is waited for).
    void HoldRequest(HWND target, UINT message, WPARAM wParam, LPARAM lParam);
    // An editing dialog (search, replace, fill, text input, dump image) is open.
    bool HasEditingDialog() const;
    void CloseEditingDialog();
    bool IsPartnerSearching() const;
    // Runs the held requests once the gate is open, and shows what was kept from showing.
    void RunHeldRequests();
    // Posts UM_RUN_HELD_REQUESTS once while requests wait.
    void ScheduleHeldRequests();
    // Whether the display may read the document now; if not, it is marked stale and caught up
    // once the gate opens.
    bool DisplayMayRead();
    // The passive side of a comparison stays disabled: a dialog that ends over it enables it.
    void OnEnable(bool enabled);
    // What the gate is closed by, read from this editor's state.
    DocumentGate_CL::Sources_ST GateSources();
    void OnBinDumpNotify(WPARAM command, LPARAM result);
    // Runs a command in the dump view's executor, unless the view has just handed it back.
    void RunInView(int command);
    // The keyboard focus to the dump view (after a dialog closed, or when the window gets it).
    void FocusView();
    void CreateDumpView();
    void OnKeyChordStatus(WPARAM waiting, LPARAM text);
    void OpenCommandLineFiles();
    void LayoutSplit();
    int ToolbarHeight() const;
    // Status-bar part 3: edit prohibition, else the input mode.
    const wchar_t* InputModeText() const;
    bool IsDocumentModified();
    // Closes the document and forgets its path.
    void CloseDocument();
    // The document's state as the dump view has it now.
    DocumentSnapshot_ST ReadSnapshot();

    KeyAssignModel_ST m_keyModel;
    // Destroyed after the windows' objects and before the key model.
    Printer_CL m_printer;
    HMENU m_mainMenu = nullptr;
    ClientLayout_ST m_clientLayout = {};
    std::unique_ptr<ToolBar_CL> m_toolbar;
    StatusBar_CL m_statusBar;
    std::unique_ptr<BinDump_CL> m_dumpView;
    std::unique_ptr<BottomInfoTab_CL> m_watchList;
    SplitFrame_CL m_splitFrame;
    MyWmCopyDataHelper_CL m_messages;
    int m_compareBarShown = 0;
    std::unique_ptr<DialogCompare_CL> m_compareBar;
    ThemeHelper_CL m_theme;
    int m_closeWithoutAsking = 0;
    // Set while the window is shown for the first time.
    bool m_firstErase = false;
    int m_chordStatusShown = 0;
    // Set when closing started the timer: only then does the timer close the window.
    bool m_closeTimerRunning = false;
    // The command the dump view reported as not handled, while it runs here: it must not be
    // handed back to the view.
    int m_returnedByView = 0;
    DocumentGate_CL m_gate;
    bool m_heldRequestsPosted = false;
    // The status bar, the menus and the watch list were not refreshed while a job used the
    // document: they are once the gate opens.
    bool m_displayStale = false;
};
