/*
 * Runs the installer's main dialog, a list of themes above a band that asks for a theme archive to
 * be dropped. A single dropped file goes to InstallFromZip; the list's context menu remembers the
 * selected row and leads through WM_COMMAND to the uninstall dialog. Row numbers double as indexes
 * into the theme list, so RefreshThemeList rebuilds the two together. The controls are created
 * midway through OnInitDialog, and the methods that can run earlier check for null pointers first.
 */
#include "installer/dialogs/MainWindow.h"

#include <commctrl.h>

#include "editor/options/theme/ThemeHelper.h"
#include "installer/install/ThemeInfoDialog.h"
#include "installer/install/ThemeInstall.h"
#include "installer/resources/InstallerResource.h"
#include "library/controls/ListView.h"
#include "library/menus/PopupMenu.h"
#include "library/settings/Inifile.h"
#include "library/text/StringHelpers.h"
#include "library/windows/AboutBox.h"
#include "library/windows/DialogPlacement.h"
#include "library/windows/WindowIcon.h"

namespace installer
{
namespace
{
const wchar_t SECTION_WINDOW[] = L"WINDOW";
const wchar_t KEY_POS[] = L"pos";
const int PATH_CHARS = 260;
const wchar_t DROP_HINT[] = L"テーマファイル(.zip)をドラッグ＆ドロップしてください。";
const double HINT_SCALE = 2.0;
const double HINT_SCALE_STEP = 0.05;
}

MainWindow_CL::MainWindow_CL() : m_list(nullptr), m_dropHint(nullptr), m_chosenRow(-1), m_hintScale(0) {}

MainWindow_CL::~MainWindow_CL() = default;

INT_PTR MainWindow_CL::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        OnInitDialog();
        break;
    case WM_MOVE:
        SaveWindowRect(SECTION_WINDOW, KEY_POS, dialog);
        break;
    case WM_SIZE:
        if (wParam == SIZE_RESTORED)
            SaveWindowRect(SECTION_WINDOW, KEY_POS, dialog);
        Layout();
        break;
    case WM_SIZING:
        KeepMinimumSize(wParam, reinterpret_cast<RECT*>(lParam), MAIN_MIN_WIDTH, MAIN_MIN_HEIGHT);
        return TRUE;
    case WM_CLOSE:
        PostQuitMessage(0);
        break;
    case WM_DROPFILES:
        OnDropFiles(reinterpret_cast<HDROP>(wParam));
        return TRUE;
    case WM_CONTEXTMENU:
        OnContextMenu(reinterpret_cast<HWND>(wParam), lParam);
        return TRUE;
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
        if (HandleOwnerDrawnMenu(dialog, message, wParam, lParam))
            return TRUE;
        break;
    case WM_COMMAND:
        OnCommand(wParam);
        break;
    default:
        break;
    }
    return SubClassDialogBase_CL::DialogProc(dialog, message, wParam, lParam);
}

void MainWindow_CL::OnCommand(WPARAM wParam)
{
    // The high word is 0 for a menu command and 1 for an accelerator; larger values are control
    // notifications, such as 0x300 for a changed edit field, and are passed over.
    if (LOWORD(wParam) == CMD_ABOUT_DIALOG && HIWORD(wParam) <= 1)
        ShowResourceAboutBox(m_dialog, IDD_INSTALLER_ABOUT, IDC_ABOUT_VERSION,
                             VersionLineOf(L"Vesperlind", INSTALLER_VERSION));
    else if (wParam == CMD_UNINSTALL_THEME)
        UninstallChosenTheme();
}

std::wstring MainWindow_CL::ThemesFolder() const
{
    return g_Inifile.GetFolder() + L"\\theme";
}

void MainWindow_CL::OnInitDialog()
{
    HWND dialog = m_dialog;
    SetTitle(INSTALLER_TITLE);
    DragAcceptFiles(dialog, TRUE);
    LONG_PTR style = GetWindowLongPtrW(dialog, GWL_STYLE);
    SetWindowLongPtrW(dialog, GWL_STYLE, style | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    SetSmallIconFromResource(dialog, IDI_INSTALLER_SMALL);
    RECT rect = LoadWindowRect(SECTION_WINDOW, KEY_POS, CenteredOnScreen(MAIN_DEFAULT_WIDTH, MAIN_DEFAULT_HEIGHT));
    // SWP_FRAMECHANGED makes the new frame styles take effect. A size message sent from here
    // reaches Layout before the controls exist and is dropped there, hence the explicit Layout at
    // the end.
    SetWindowPos(dialog, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_FRAMECHANGED);

    m_dropHint = m_factory.Control(
        m_factory.AddStatic(dialog, DROP_HINT, 0, 0));
    HWND hint = m_dropHint->Window();
    // SS_CENTER centres the line horizontally and SS_CENTERIMAGE vertically; the added border
    // needs the frame change below to show.
    SetWindowLongPtrW(hint, GWL_STYLE, GetWindowLongPtrW(hint, GWL_STYLE) | WS_BORDER | SS_CENTER | SS_CENTERIMAGE);
    SetWindowPos(hint, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    m_dropHint->SetScaledFont(HINT_SCALE);
    m_hintScale = HINT_SCALE;

    m_list = m_factory.ControlAs<ListView_CL>(m_factory.AddListView(dialog, 100, 100, 0, 0, 0));
    m_list->UseFramedGrid();
    m_list->AddColumn(100, LVCFMT_LEFT, L"バージョン");
    m_list->AddColumn(500, LVCFMT_LEFT, L"テーマ名称");

    ShowWindow(dialog, SW_SHOW);
    // An install that could not delete the theme it replaced left it aside for now.
    RemoveAsideThemeFolders(ThemesFolder());
    RefreshThemeList();
    Layout();
}

void MainWindow_CL::Layout()
{
    // Sizes arrive while the dialog is still being built.
    if (!m_list || !m_dropHint)
        return;
    ClientLayout_ST layout;
    GetClientLayout(&layout);
    const LayoutBox_ST hint = BottomBandBox(layout, 3);
    // The band is moved first, because the font is fitted to its new inner width, which leaves out
    // the border.
    MoveToBox(m_dropHint->Window(), hint, false);
    RECT inside;
    GetClientRect(m_dropHint->Window(), &inside);
    // A minimised dialog has no width to fit the line to.
    if (!IsIconic(m_dialog) && inside.right > 0)
        FitHintFont(inside.right);
    MoveToBox(m_list->Window(), BoxAboveBand(layout, hint), true);
    // The border lies outside the client area: invalidating the client alone left the frame
    // at its new place half drawn.
    RedrawWindow(m_dropHint->Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

void MainWindow_CL::FitHintFont(int width)
{
    // The hint is one centred line: at the least width of the dialog, twice the GUI font can be
    // wider than the band, and the line would be cut.
    double scale = HINT_SCALE;
    // Each fit starts again from 2.0, so the text grows back when the dialog widens. If the line
    // needs 360 pixels at 2.0 and shrinks in proportion, a band of 300 rejects 1.70 (306) and
    // takes 1.65 (297). The loop ends near 0.05 even if nothing fits.
    while (scale > HINT_SCALE_STEP)
    {
        HFONT trial = CreateScaledGuiFont(scale);
        const int needed = MeasureScreenText(DROP_HINT, trial).cx;
        DeleteObject(trial);
        if (needed <= width)
            break;
        scale -= HINT_SCALE_STEP;
    }
    // The exact comparison works because the same steps down from 2.0 give the same double each
    // time; an unchanged scale keeps its font.
    if (scale != m_hintScale)
    {
        m_dropHint->SetScaledFont(scale);
        m_hintScale = scale;
    }
}

void MainWindow_CL::RefreshThemeList()
{
    m_themes.reset(new ThemeHelper_CL());
    m_themes->EnumerateThemes(ThemesFolder(), THEME_APPLICATION_NAME);
    if (!m_list)
        return;
    SendMessageW(m_list->Window(), LVM_DELETEALLITEMS, 0, 0);
    const std::vector<ThemeHeader_ST>& themes = m_themes->ThemeList();
    for (size_t i = 0; i < themes.size(); ++i)
    {
        const int row = static_cast<int>(i);
        m_list->SetItem(ReplaceAll(themes[i].version, L".", L"．").c_str(), row, 0, 0, 0);
        m_list->SetSubItem(themes[i].themeName.c_str(), row, 1, 0, 0);
    }
}

void MainWindow_CL::OnDropFiles(HDROP drop)
{
    // Index 0xFFFFFFFF asks for the number of dropped files; a drop of two or more installs
    // nothing. DragFinish runs in either case, because it frees the memory of the drop.
    if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 1)
    {
        wchar_t path[PATH_CHARS + 1] = L"";
        if (DragQueryFileW(drop, 0, path, PATH_CHARS + 1) > 0)
            InstallFromZip(path);
    }
    DragFinish(drop);
}

void MainWindow_CL::OnContextMenu(HWND window, LPARAM position)
{
    if (!m_list || (window != m_list->Window() && !IsChild(m_list->Window(), window)))
        return;
    HWND list = m_list->Window();
    m_chosenRow = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED | LVNI_SELECTED));
    if (m_chosenRow < 0)
        return;
    // The words are signed: on a monitor left of the primary one, 0xFFF6 means x = -10. A position
    // of -1 means that the keyboard opened the menu, so the cursor's place is used instead.
    POINT at = {static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
    if (position == -1)
        GetCursorPos(&at);
    PopupMenu_CL menu;
    if (!menu.CreatePopup() || !menu.AddItem(CMD_UNINSTALL_THEME, L"テーマのアンインストール", -1))
        return;
    // TPM_RETURNCMD gives the choice back as the result, 0 when the menu is dismissed, and no
    // WM_COMMAND is posted. The command is therefore sent below with the full value that OnCommand
    // compares.
    UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu.Handle(), TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, m_dialog, nullptr));
    // The menu hands back the command's low word only.
    if (chosen != 0 && LOWORD(chosen) == LOWORD(CMD_UNINSTALL_THEME))
        SendMessageW(m_dialog, WM_COMMAND, CMD_UNINSTALL_THEME, 0);
}

void MainWindow_CL::UninstallChosenTheme()
{
    if (!m_themes || m_chosenRow < 0 || m_chosenRow >= static_cast<int>(m_themes->ThemeList().size()))
        return;
    {
        // The folder comes out of m_themes, so the dialog is finished and destroyed before the
        // refresh replaces that object.
        ThemeInfoDialog_CL uninstall(m_themes->ThemeList()[static_cast<size_t>(m_chosenRow)].folder,
                                     THEME_DIALOG_UNINSTALL);
        uninstall.DoModal(0, 0, m_dialog);
    }
    RefreshThemeList();
}
}
