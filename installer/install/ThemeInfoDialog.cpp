/*
 * Shows a theme's licence and, at a press of its one button, runs the install or uninstall chosen
 * at construction, then closes. The controls are made at WM_INITDIALOG and placed by Layout, then
 * and at each WM_SIZE. Both procedures begin with CloseRunningPrograms and change the themes
 * folder only when no suite window is found any more. Counting and closing share one EnumWindows
 * callback, which gets the dialog as its parameter and works through m_closeMode and
 * m_runningCount.
 */
#include "installer/install/ThemeInfoDialog.h"

#include "installer/install/FolderTree.h"
#include "installer/install/RunningPrograms.h"
#include "installer/install/ThemeInstall.h"
#include "library/log/LogFile.h"
#include "library/settings/Inifile.h"
#include "library/text/PathHelpers.h"
#include "library/text/SystemHelpers.h"
#include "library/windows/UserMessage.h"
#include "library/windows/WindowIcon.h"

namespace
{
const wchar_t CAPTION[] = L"お知らせ";
const int ICON_SMALL_ID = 101;
const int BROWSER_FIRST_SIZE = 300;
const int TEXT_CHARS = 261; // at most 260 characters of a title or class name
const DWORD CLOSE_POLL_MS = 100;
}

ThemeInfoDialog_CL::ThemeInfoDialog_CL(const std::wstring& themeFolder, int mode,
                                       const std::vector<AtlLibrary_ST>& atlLibraries)
    : m_actionButton(nullptr),
      m_groupBox(nullptr),
      m_browser(atlLibraries),
      m_mode(mode),
      m_themeFolder(themeFolder),
      m_closeMode(0),
      m_runningCount(0),
      m_licenceNote(nullptr)
{
    SetStyle(DIALOG_STYLE_NO_BOXES);
}

ThemeInfoDialog_CL::~ThemeInfoDialog_CL() = default;

INT_PTR ThemeInfoDialog_CL::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        OnInitDialog();
        break;
    case WM_SIZE:
        Layout();
        return TRUE;
    case WM_COMMAND:
        // The button is null until OnInitDialog has made it, and a command may come earlier.
        if (m_actionButton && LOWORD(wParam) == m_actionButton->Id() && HIWORD(wParam) == BN_CLICKED)
        {
            if (m_mode == THEME_DIALOG_INSTALL)
                InstallTheme();
            else
                UninstallTheme();
            // The dialog closes with 0 after success, failure and cancelling alike; the user has
            // had the message by then.
            EndDialog(dialog, 0);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return SubClassDialogBase_CL::DialogProc(dialog, message, wParam, lParam);
}

std::wstring ThemeInfoDialog_CL::ThemesFolder() const
{
    return g_Inifile.GetFolder() + L"\\theme";
}

void ThemeInfoDialog_CL::OnInitDialog()
{
    const bool installing = m_mode == THEME_DIALOG_INSTALL;
    SetTitle(installing ? L"テーマのインストール" : L"テーマのアンインストール");
    m_installedThemes.EnumerateThemes(ThemesFolder(), THEME_APPLICATION_NAME);
    SetSmallIconFromResource(m_dialog, ICON_SMALL_ID);

    const std::wstring licence = m_themeFolder + L"\\license.html";
    if (HWND browser = m_browser.Create(m_dialog))
    {
        // Only a first size is set here; Layout gives the final place once the button and group
        // box exist.
        SetWindowPos(browser, nullptr, 0, 0, BROWSER_FIRST_SIZE, BROWSER_FIRST_SIZE, SWP_NOMOVE | SWP_NOZORDER);
        m_browser.Navigate(licence);
    }
    else
    {
        // Without the control the choice must still be possible: say where the page is.
        WriteLog(g_LogFile, L"ライセンスページを表示できません \"%ls\"", licence.c_str());
        const std::wstring note = L"ライセンスを表示できません。\r\n" + licence;
        m_licenceNote = m_factory.Control(m_factory.AddStatic(m_dialog, note.c_str(), 0, 0));
    }
    m_actionButton = m_factory.Control(m_factory.AddButton(
        m_dialog, installing ? L"このテーマをインストールする" : L"このテーマをアンインストールする", 0, 0));
    m_actionButton->SetScaledFont(2.0);
    m_groupBox = m_factory.Control(m_factory.AddGroupBox(m_dialog, L"テーマ情報", 0, 0, 0, 0, 0));
    // A WM_SIZE that came before the controls were made placed nothing, so they are laid out here
    // once.
    Layout();
}

void ThemeInfoDialog_CL::Layout()
{
    // WM_SIZE can arrive while the dialog is still being built.
    if (!m_actionButton || !m_groupBox)
        return;
    ClientLayout_ST layout;
    GetClientLayout(&layout);
    const LayoutBox_ST button = BottomBandBox(layout, 3);
    MoveToBox(m_actionButton->Window(), button, false);
    MoveToBox(m_groupBox->Window(), BoxAboveBand(layout, button), true);
    // The page sits inside the group box, below its title.
    const int u = layout.unitWidth, v = layout.unitHeight;
    // The browser goes first, then the note that replaces it; with neither, only the button and
    // the group box are placed.
    HWND page = m_browser.Window() ? m_browser.Window() : (m_licenceNote ? m_licenceNote->Window() : nullptr);
    // With v = 10 and the button at y = 300 the page is 300 - 20 - 5 = 275 high: it runs from 10
    // to 285 and ends 15 above the button.
    if (page)
        MoveToBox(page, LayoutBox_ST{u, v, layout.width - 2 * u, button.y - 2 * v - v / 2}, true);
    InvalidateRect(m_actionButton->Window(), nullptr, TRUE);
}

void ThemeInfoDialog_CL::OpenLog(const std::wstring& path)
{
    ShellOpen(path);
}

bool ThemeInfoDialog_CL::InstallTheme()
{
    if (!CloseRunningPrograms(L"テーマのインストールをキャンセルしました。"))
        return false;
    std::wstring reason;
    const HRESULT installed = InstallThemeFolder(m_themeFolder, ThemesFolder(), &reason);
    if (installed == S_OK)
    {
        ShowMessageBox(m_dialog, L"テーマのインストールが完了しました。", CAPTION, MB_ICONINFORMATION);
        return true;
    }
    // S_FALSE is a success code: the new theme is in place, but the old one, renamed aside, could
    // not be deleted whole. It needs its own test, since the user must hear of the leftover
    // folder.
    if (installed == S_FALSE)
    {
        ShowMessageBox(m_dialog,
                       L"テーマのインストールが完了しました。\r\n"
                       L"古いテーマのフォルダを削除できませんでした。\r\n"
                       L"次回の起動時かインストール時に削除します。",
                       CAPTION, MB_ICONWARNING);
        return true;
    }
    // The reason stands in the message itself: the log may not open where the user is.
    std::wstring text = L"テーマのインストールに失敗しました。";
    if (!reason.empty())
        text += L"\r\n" + reason;
    ShowMessageBox(m_dialog, text.c_str(), CAPTION, MB_ICONHAND);
    OpenLog(g_LogFile.path);
    return false;
}

bool ThemeInfoDialog_CL::UninstallTheme()
{
    if (!CloseRunningPrograms(L"テーマのアンインストールをキャンセルしました。"))
        return false;
    // Stays as it is when the folder lies outside the themes folder, so that case ends in the
    // failure message with nothing deleted.
    HRESULT result = E_INVALIDARG;
    // Only a theme folder of the themes folder is ever deleted.
    if (IsPathBelow(m_themeFolder, ThemesFolder()))
        result = DeleteFolderTree(m_themeFolder);
    if (result == S_OK)
    {
        ShowMessageBox(m_dialog, L"テーマのアンインストールが完了しました。", CAPTION, MB_ICONINFORMATION);
        return true;
    }
    WriteLog(g_LogFile, L"テーマの削除に失敗しました hr = 0x%08x \"%ls\"", static_cast<unsigned>(result),
             m_themeFolder.c_str());
    ShowMessageBox(m_dialog, L"テーマのアンインストールに失敗しました。", CAPTION, MB_ICONHAND);
    return false;
}

int ThemeInfoDialog_CL::CountRunningPrograms(bool close)
{
    // Both fields must be set before EnumWindows, which runs the callback for the windows before
    // it returns; the zero makes each count a fresh one.
    m_closeMode = close ? 1 : 0;
    m_runningCount = 0;
    EnumWindows(&ThemeInfoDialog_CL::EnumRunningProc, reinterpret_cast<LPARAM>(this));
    return m_runningCount;
}

bool ThemeInfoDialog_CL::CloseRunningPrograms(const wchar_t* cancelledText)
{
    // Each round asks anew. A program still open after CLOSE_WAIT_MS, perhaps waiting for its own
    // user to answer a question, brings the message back; the loop ends only when a count finds
    // none or the user cancels.
    while (CountRunningPrograms(false) > 0)
    {
        int answer = ShowMessageBox(m_dialog,
                                    L"実行中のCorvelnautもしくは、Siltmorranを検出しました。\r\n"
                                    L"終了してもよろしいですか。",
                                    CAPTION, MB_OKCANCEL | MB_ICONINFORMATION);
        if (answer != IDOK)
        {
            ShowMessageBox(m_dialog, cancelledText, CAPTION, MB_ICONINFORMATION);
            return false;
        }
        CountRunningPrograms(true);
        // Closing is asynchronous; look again until they are gone or the time is up. Messages
        // other programs send meanwhile are answered, posted ones wait for the dialog.
        const DWORD start = GetTickCount();
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to
        // 0x00000100 it gives 0x200, or 512 ms.
        while (GetTickCount() - start < CLOSE_WAIT_MS && CountRunningPrograms(false) > 0)
        {
            // With no handles to wait for, this sleeps up to 100 ms but wakes early for a sent
            // message, so a quiet wait counts the windows about 50 times in 5000 ms.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, CLOSE_POLL_MS, QS_SENDMESSAGE);
            MSG msg;
            // The call itself delivers pending sent messages to this thread's windows; without it
            // a closing program that sends one could hang waiting for the answer. Nothing is taken
            // off the queue, so msg goes unused.
            PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
    }
    return true;
}

BOOL CALLBACK ThemeInfoDialog_CL::EnumRunningProc(HWND window, LPARAM lParam)
{
    auto* self = reinterpret_cast<ThemeInfoDialog_CL*>(lParam);
    // Both texts start empty, so a window without a title, or one whose text cannot be read,
    // matches neither program.
    wchar_t title[TEXT_CHARS] = L"";
    wchar_t className[TEXT_CHARS] = L"";
    GetWindowTextW(window, title, TEXT_CHARS);
    GetClassNameW(window, className, TEXT_CHARS);
    if (IsSuiteProgramWindow(className, title))
    {
        ++self->m_runningCount;
        // Posted, not sent: a program that asks about unsaved work would otherwise hold up the
        // enumeration until it was answered.
        if (self->m_closeMode)
            PostMessageW(window, WM_CLOSE, 0, 0);
    }
    // FALSE would stop the enumeration at this window and leave later ones uncounted and open.
    return TRUE;
}
