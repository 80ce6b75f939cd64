/*
 * Builds the main dialog, places its controls and sends its window messages on to their handlers.
 * OnInitDialog reads the stored settings, creates every control and ends with Layout, which runs
 * again at each later size change. Messages can arrive before the controls exist, so the handlers
 * test the control pointers first. The search folder, filters, sub-folder option and window
 * rectangle are written to the settings as they are changed or used, not at closing. Starting a
 * search and answering the list's requests are left to StartSearch and OnListNotify.
 */
#include "grep/dialogs/MainWindow.h"

#include <algorithm>

#include "editor/app/patterninput/HistoryList.h"
#include "grep/dialogs/AboutBox.h"
#include "grep/dialogs/FolderSelectDialog.h"
#include "grep/resources/GrepResource.h"
#include "grep/program/GrepStartup.h"
#include "library/controls/ComboBox.h"
#include "library/settings/Inifile.h"
#include "library/controls/ListView.h"
#include "library/controls/Tab.h"
#include "library/windows/ClientLayout.h"
#include "library/windows/DialogPlacement.h"
#include "library/windows/WindowIcon.h"

namespace siltmorran
{
namespace
{
const wchar_t SECTION_WINDOW[] = L"WINDOW";
// MainWindowSearch.cpp writes search_path under this name as a literal, so a change has to be made
// in both places.
const wchar_t SECTION_SEARCH[] = L"GREP_SEARCH";
const wchar_t SECTION_FILTERS[] = L"GREP_SEARCH_EXT";
const wchar_t DEFAULT_FILTER[] = L"*.*";
const int DEFAULT_ENCODING = TEXT_ENCODING_SJIS;
const int PATH_TEXT_LIMIT = 260;
const int PANEL_HEIGHT = 270;  // the least height of the search panel's frame
const int LIST_GAP = 8;        // between the panel and the result list
const int EDGE = 8;            // the buttons' distance from the edges and from each other
const int LABEL_GAP = 2;       // between a label and the control below it
const SIZE BUTTON_MINIMUM = {84, 20};
// 270 + 8 = 278, used only to create the list; Layout then places it below the real end of the
// panel.
const int LIST_TOP = PANEL_HEIGHT + LIST_GAP;
}

// The controls are created in OnInitDialog; until then their null pointers tell the handlers that
// there is nothing to act on.
MainWindow_CL::MainWindow_CL(size_t hitLimit)
    : m_searchButton(nullptr),
      m_closeButton(nullptr),
      m_resultList(nullptr),
      m_filterCombo(nullptr),
      m_pathEdit(nullptr),
      m_browseButton(nullptr),
      m_subfolderCheck(nullptr),
      m_filterLabel(nullptr),
      m_pathLabel(nullptr),
      m_encodingIndex(DEFAULT_ENCODING),
      m_results(hitLimit),
      m_addressText()
{
    // m_factory is declared before m_panel, so it is constructed earlier and destroyed later than
    // the panel that gets its address.
    m_panel.Init(&g_Inifile, &m_factory);
}

MainWindow_CL::~MainWindow_CL() = default;

INT_PTR MainWindow_CL::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        OnInitDialog();
        // FALSE keeps the system from setting the default keyboard focus.
        return FALSE;
    case WM_MOVE:
        SaveWindowRect();
        return TRUE;
    case WM_SIZE:
        // Only a restored size is stored here, not a maximised or minimised one; the layout
        // follows every size.
        if (wParam == SIZE_RESTORED)
            SaveWindowRect();
        Layout();
        return TRUE;
    case WM_SIZING:
        // lParam points to the system's own drag rectangle: what is written into it becomes the
        // new size.
        OnSizing(wParam, reinterpret_cast<RECT*>(lParam));
        return TRUE;
    case WM_CLOSE:
        Close();
        return TRUE;
    case WM_NOTIFY:
    {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // The panel sees each notification first; only what it does not take is compared with the
        // result list.
        if (m_panel.OnNotify(header))
            return TRUE;
        if (m_resultList && header && header->hwndFrom == m_resultList->Window())
        {
            // A dialog procedure's return value only says that the message was handled; the list's
            // answer has to go through DWLP_MSGRESULT.
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, OnListNotify(header));
            return TRUE;
        }
        return FALSE;
    }
    case WM_TIMER:
        // The timer runs while StartSearch waits in the modal progress dialog, whose message loop
        // delivers the ticks here, so the list grows during the search.
        if (wParam == TIMER_SEARCH_PROGRESS)
            OnRefreshTimer();
        return TRUE;
    case WM_COMMAND:
        OnCommand(wParam, lParam);
        return TRUE;
    case WM_CTLCOLORSTATIC:
    {
        // The labels and the check box below the pattern lie on the panel's tab body.
        const Tab_CL* tab = m_panel.TabControl();
        HBRUSH brush = m_tabBody.For(tab ? tab->Window() : nullptr, reinterpret_cast<HWND>(lParam),
                                     reinterpret_cast<HDC>(wParam));
        // Unlike most messages, this one takes its result straight from the return value; a null
        // brush equals FALSE and leaves the default colours.
        return reinterpret_cast<INT_PTR>(brush);
    }
    case WM_THEMECHANGED:
    case WM_SYSCOLORCHANGE:
        m_tabBody.Forget();
        return FALSE;
    default:
        return FALSE;
    }
}

// Control ids come from the factory at run time, hence comparisons instead of a switch. Setting
// the path text in OnInitDialog already sends a command, before the browse button exists, so each
// pointer is tested.
void MainWindow_CL::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam);
    if (id == CMD_ABOUT_DIALOG)
    {
        ShowAboutBox(m_dialog);
        return;
    }
    m_panel.OnCommand(wParam, lParam);
    if (m_browseButton && id == m_browseButton->Id())
        SelectSearchFolder();
    else if (m_searchButton && id == m_searchButton->Id())
        StartSearch();
    else if (m_closeButton && id == m_closeButton->Id())
        Close();
    else if (m_subfolderCheck && id == m_subfolderCheck->Id())
    {
        int state = static_cast<int>(SendMessageW(m_subfolderCheck->Window(), BM_GETCHECK, 0, 0) & 0xFF);
        g_Inifile.WriteInt(state, SECTION_SEARCH, L"search_sub_folder");
    }
}

// EndDialog only marks the dialog for its end, which comes after the procedure returns; the quit
// message ends the thread's message loop.
void MainWindow_CL::Close()
{
    EndDialog(m_dialog, 0);
    PostQuitMessage(0);
}

void MainWindow_CL::OnSizing(WPARAM edge, RECT* rect)
{
    KeepMinimumSize(edge, rect, GREP_MIN_WIDTH, GREP_MIN_HEIGHT);
}

// The leading :: selects the library function; without it the name would find this member, which
// takes no arguments.
void MainWindow_CL::SaveWindowRect()
{
    ::SaveWindowRect(SECTION_WINDOW, L"pos", m_dialog);
}

void MainWindow_CL::OnInitDialog()
{
    HWND dialog = m_dialog;
    LONG_PTR style = GetWindowLongPtrW(dialog, GWL_STYLE);
    // Changed frame styles take effect only with SWP_FRAMECHANGED in the SetWindowPos below.
    SetWindowLongPtrW(dialog, GWL_STYLE, style | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    RECT rect = LoadWindowRect(SECTION_WINDOW, L"pos", CenteredOnScreen(GREP_DEFAULT_WIDTH, GREP_DEFAULT_HEIGHT));
    SetWindowPos(dialog, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_FRAMECHANGED);
    SetTitle(L"Siltmorran");
    SetSmallIconFromResource(dialog, IDI_GREP_SMALL);

    m_searchFolder = g_Inifile.GetString(SECTION_SEARCH, L"search_path", GetDocumentsFolder().c_str());
    m_encodingIndex = g_Inifile.GetInt(SECTION_SEARCH, L"dec_index", DEFAULT_ENCODING);
    LoadFilterHistory();
    // At least one entry must exist for RefreshHistoryCombos to select; the default reaches the
    // settings only when a search saves the list.
    if (m_filterHistory.empty())
        m_filterHistory.push_back(DEFAULT_FILTER);

    ControlFactory_CL& factory = m_factory;
    // The positions given to these controls are provisional: Layout moves them all.
    m_searchButton = factory.Control(factory.AddButton(dialog, L"検索", 0, 0));
    m_closeButton = factory.Control(factory.AddButton(dialog, L"キャンセル", 0, 0));
    m_filterLabel = factory.Control(factory.AddStatic(dialog, L"検索ファイル種別", 12, 120));
    m_filterCombo = factory.ControlAs<ComboBox_CL>(factory.AddComboBox(dialog, 32, 20, 0, 20, 140));
    m_pathLabel = factory.Control(factory.AddStatic(dialog, L"検索ファイルパス", 12, 170));
    // A single-line box from the start: an edit control cannot drop its multi-line style later.
    m_pathEdit = factory.Control(factory.AddEdit(dialog, 48, 1, ES_AUTOHSCROLL, 20, 190));
    // The limit holds for typing and pasting, not for text set by the program.
    SendMessageW(m_pathEdit->Window(), EM_LIMITTEXT, PATH_TEXT_LIMIT, 0);
    m_pathEdit->SetScaledFont(1.0);
    m_pathEdit->SetText(m_searchFolder.c_str());
    m_pathEdit->Resize(460, 20, TRUE);
    m_browseButton = factory.Control(factory.AddButton(dialog, L"  ...  ", 488, 189));
    m_subfolderCheck = factory.Control(factory.AddCheckBox(
        dialog, L"サブフォルダも検索する", 12, 230, g_Inifile.GetInt(SECTION_SEARCH, L"search_sub_folder", 1) != 0));

    RECT window;
    GetWindowRect(dialog, &window);
    RECT panel = {0, 0, window.right - window.left, 240};
    m_panel.Create(dialog, m_encodingIndex, panel, L"検索内容", SECTION_SEARCH);
    m_panel.OnTabChanged();

    // With LVS_OWNERDATA the list knows only its row count and asks OnListNotify for texts. The
    // column order must match the sub-item numbers there: 0 name, 1 address, 2 folder. Being
    // created last, the list also tells Layout that all other controls exist.
    m_resultList = factory.ControlAs<ListView_CL>(factory.AddListView(dialog, 100, 100, LVS_OWNERDATA, 0, LIST_TOP));
    m_resultList->UseFramedGrid();
    m_resultList->AddColumn(200, LVCFMT_LEFT, L"ファイル名");
    m_resultList->AddColumn(180, LVCFMT_LEFT, L"アドレス");
    m_resultList->AddColumn(800, LVCFMT_LEFT, L"ファイルパス");

    ShowWindow(dialog, SW_SHOW);
    RefreshHistoryCombos();
    m_panel.SetTabTarget(m_searchButton->Window());
    Layout();
}

void MainWindow_CL::Layout()
{
    // Sizes arrive while the dialog is still being built.
    if (!m_searchButton || !m_resultList)
        return;
    RECT client;
    GetClientRect(m_dialog, &client);
    const int W = client.right;
    const int H = client.bottom;
    // The buttons as wide and high as their texts need, 84 x 20 at least; everything below the
    // pattern controls follows from the heights of the controls above it, in their own font.
    const SIZE button = ButtonSizeFor({L"検索", L"キャンセル"}, BUTTON_MINIMUM);
    // With a client width of 634 and 84 x 20 buttons, buttonX is 634 - 8 - 84 = 542, the close
    // button's top is 8 + 20 + 8 = 36 and the panel ends at 534.
    const int buttonX = W - EDGE - button.cx;
    PlaceWindow(m_searchButton->Window(), buttonX, EDGE, button.cx, button.cy);
    PlaceWindow(m_closeButton->Window(), buttonX, EDGE + button.cy + EDGE, button.cx, button.cy);
    const int panelRight = buttonX - EDGE;
    // A first pass at the least height places the pattern controls, whose bottom edge the rows
    // below start from.
    m_panel.Layout(0, 0, panelRight, PANEL_HEIGHT);

    const int gap = Unit().cy / 2;
    int y = m_panel.ControlsBottom() + gap;
    m_filterLabel->MoveTo(12, y);
    y += m_filterLabel->GetWindowHeight() + LABEL_GAP;
    m_filterCombo->MoveTo(20, y);
    y += m_filterCombo->GetWindowHeight() + gap;
    m_pathLabel->MoveTo(12, y);
    y += m_pathLabel->GetWindowHeight() + LABEL_GAP;
    RECT path;
    GetWindowRect(m_pathEdit->Window(), &path);
    // For a width of 634 the box is 438 wide and ends at 458; the browse button starts at 478, 20
    // further right.
    const int pathWidth = W - 196;
    PlaceWindow(m_pathEdit->Window(), 20, y, pathWidth, path.bottom - path.top);
    m_browseButton->MoveTo(pathWidth + 40, y - 1);
    y += std::max<int>(path.bottom - path.top, m_browseButton->GetWindowHeight()) + gap;
    m_subfolderCheck->MoveTo(12, y);
    y += m_subfolderCheck->GetWindowHeight() + gap;

    // The panel's frame reaches below its last control; the list fills the rest.
    const int panelBottom = std::max(PANEL_HEIGHT, y + gap);
    if (panelBottom != PANEL_HEIGHT)
        m_panel.Layout(0, 0, panelRight, panelBottom);
    const int listTop = panelBottom + LIST_GAP;
    // A low or minimised window would give a negative height.
    PlaceWindow(m_resultList->Window(), 0, listTop, W, std::max(0, H - listTop));
}

void MainWindow_CL::LoadFilterHistory()
{
    m_filterHistory = LoadHistoryList(g_Inifile, SECTION_FILTERS, FILTER_HISTORY_MAX);
}

void MainWindow_CL::SaveFilterHistory()
{
    SaveHistoryList(g_Inifile, SECTION_FILTERS, m_filterHistory);
}

void MainWindow_CL::RefreshHistoryCombos()
{
    m_panel.OnTabChanged();
    if (!m_filterCombo)
        return;
    // Clearing also empties the combo's edit field; selecting entry 0, where StartSearch puts the
    // filter just used, fills it again.
    SendMessageW(m_filterCombo->Window(), CB_RESETCONTENT, 0, 0);
    for (const std::wstring& filter : m_filterHistory)
        m_filterCombo->AddItem(filter.c_str(), 0);
    SendMessageW(m_filterCombo->Window(), CB_SETCURSEL, 0, 0);
}

void MainWindow_CL::SelectSearchFolder()
{
    // The browser starts at the folder last chosen or searched, not at text typed since;
    // cancelling leaves box, member and setting as they were.
    FolderSelectDialog_CL chooser(m_searchFolder);
    std::wstring folder;
    if (!chooser.Run(m_dialog, &folder))
        return;
    m_pathEdit->SetText(folder.c_str());
    m_searchFolder = folder;
    g_Inifile.WriteString(SECTION_SEARCH, L"search_path", folder.c_str());
}
}
