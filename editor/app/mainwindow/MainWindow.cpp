// Construction and creation of the main window, its layout, toolbar and status bar.
#include "editor/app/mainwindow/MainWindow.h"

#include <shellapi.h>

#include <algorithm>
#include <cstdint>

#include "editor/app/commandline/CommandLineOpen.h"
#include "editor/app/commands/CommandTable.h"
#include "editor/app/commands/RecentFilesMenu.h"
#include "editor/app/commands/ToolbarImages.h"
#include "editor/app/compare/DialogCompare.h"
#include "editor/app/compare/MyUpdateHexDumpListener.h"
#include "editor/app/dialogs/EditDialogs.h"
#include "editor/app/messages/MsgNotifyGrepAdrs.h"
#include "editor/app/mainwindow/StatusTexts.h"
#include "editor/app/resources/EditorResource.h"
#include "editor/app/settings/EditorSettings.h"
#include "editor/app/startup/SaveData.h"
#include "editor/app/watchlist/BottomInfoTab.h"
#include "editor/options/theme/ThemeSettings.h"
#include "library/cmdline/CommandLine.h"
#include "library/settings/Inifile.h"
#include "library/text/PathHelpers.h"

namespace
{
// The band above the toolbar that the background paints white, in pixels.
constexpr int TOP_BAND_HEIGHT = 32;
// Room the watch list keeps when a stored split leaves it none.
constexpr int SPLIT_WATCH_ROOM = 100;
// Item data of the toolbar's separators.
constexpr DWORD_PTR SEPARATOR_DATA = 0x11112222;
}

MainWindow_CL::MainWindow_CL(int width, int height)
    : m_splitFrame(SPLIT_BOTTOM_FIRST, SPLIT_POSITION_UNSET, MAIN_SPLIT_BAR_WIDTH), m_messages(*this, g_SaveData),
      m_gate(GateSources())
{
    m_width = width;
    m_height = height;
    SetClassName(L"MainWindowClass");
    SetIcon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_CORVELNAUT)));
    SetWindowName(EDITOR_NAME);
}

MainWindow_CL::~MainWindow_CL()
{
    m_compareBar.reset();
    m_watchList.reset();
    m_toolbar.reset();
    if (g_SaveData.dumpView == m_dumpView.get())
        g_SaveData.dumpView = nullptr;
    m_dumpView.reset();
    if (g_SaveData.mainWindow == this)
    {
        g_SaveData.mainWindow = nullptr;
        g_SaveData.mainWindowHandle = nullptr;
        g_SaveData.theme = nullptr;
        g_SaveData.compareBar = nullptr;
    }
}

void MainWindow_CL::ApplyDefaultKeys(KeyCommandConverter_CL& keys)
{
    keys.Table().ResetToDefaults();
    m_keyModel.ApplyKeyTable(keys);
}

void MainWindow_CL::OnCreate(CREATESTRUCTW*)
{
    GetClientLayout(&m_clientLayout);
    g_SaveData.mainWindowHandle = m_window;
    g_SaveData.mainWindow = this;

    AddCommandGroups(&m_keyModel, HasTestModeFile());
    if (m_keyModel.LoadFromIni() == 0)
        ApplyDefaultKeys(m_keyModel.GetConverter());

    g_SaveData.theme = &m_theme;
    // The data folder as start-up found it.
    StartTheme(m_theme, g_Inifile, g_SaveData.dataFolder + L"\\" + THEME_FOLDER_NAME, m_window);

    // The saved printer itself is connected only by a print command.
    m_printer.SetOwner(m_window, &g_Inifile);
    m_printer.LoadSettings();

    DragAcceptFiles(m_window, TRUE);

    m_mainMenu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAIN_MENU));
    if (m_mainMenu)
    {
        m_keyModel.UpdateMenuTexts(m_mainMenu);
        SetMenu(m_window, m_mainMenu);
        g_SaveData.fileMenuBaseCount = GetMenuItemCount(GetSubMenu(m_mainMenu, 0));
        RebuildRecentFilesMenu(m_mainMenu, g_SaveData.fileMenuBaseCount, g_SaveData.openHistory, m_window);
    }

    m_dumpView = std::make_unique<BinDump_CL>();
    g_SaveData.dumpView = m_dumpView.get();
    m_dumpView->m_pUpdateListener = &MyUpdateHexDumpListener_CL::Instance();
    m_dumpView->SetDumpStyle(g_SaveData.dumpStyle);
    // The view translates keys with a copy of the map the settings file held.
    m_dumpView->SetKeyConverter(m_keyModel.GetConverter());
    SetEncoding(g_SaveData.displayEncoding);
    m_dumpView->m_BackupGenerations = g_SaveData.backupGenerations;
    m_dumpView->m_Overwrite = g_SaveData.inputModeOverwrite;

    BuildToolbar();
    m_watchList = std::make_unique<BottomInfoTab_CL>(this, m_dumpView.get());
    m_watchList->Create(m_window);
    m_statusBar.Create(m_window, STATUS_BAR_ID);
    CreateDumpView();

    OpenCommandLineFiles();

    SetFocus(m_dumpView->Window());
    g_SaveData.PublishInstance();
    SetWindowTextW(m_window, g_SaveData.BuildWindowTitle(g_SaveData.ownRecord).c_str());

    LayoutSplit();
    RefreshWatchList();
    UpdateCommandStates();
    if (m_toolbar)
        m_dumpView->SetToolbarImageList(m_toolbar->GetImageList());
    // The window's pixels are made when it is shown and start out black; the system may put
    // them on the screen before the children have painted. The first erase gives every
    // child's place its background at once, then everything is painted now: left to the
    // message loop, which a long start-up reaches late, the screen showed a black client area.
    m_firstErase = true;
    ShowWindow(m_window, SW_SHOW);
    UpdateWindow(m_window);
    m_firstErase = false;
    m_compareBar = std::make_unique<DialogCompare_CL>(this);
    g_SaveData.compareBar = m_compareBar->Create();
    g_SaveData.CheckForUpdate();
    SetFocus(m_dumpView->Window());
}

void MainWindow_CL::CreateDumpView()
{
    m_dumpView->SetDocumentGate(&m_gate);
    m_dumpView->CreateView(m_window, 0, &m_theme);
    m_dumpView->SetStatusWindow(m_window);
    m_dumpView->SetSettingsFile(&g_Inifile);
    m_dumpView->CreatePainter();
    m_dumpView->OnSize(SIZE_RESTORED, 0, 0);
    ConnectSaveVoice(m_dumpView->GetFileSide(), &m_theme);
    m_splitFrame.SetSecondPane(m_dumpView->Window());
    if (m_watchList && m_watchList->ListWindow())
        m_splitFrame.SetFirstPane(m_watchList->ListWindow());
    InstallExecutorDialogs(*m_dumpView);
}

void MainWindow_CL::OpenCommandLineFiles()
{
    CommandLine_CL commandLine;
    commandLine.Parse();
    const CommandLineOpen_ST open = ReadCommandLineOpen(commandLine);
    for (const std::wstring& path : open.paths)
        OpenFile(path);
    if (open.selectRange)
        m_messages.Send(reinterpret_cast<WPARAM>(m_window), m_window, MsgNotifyGrepAdrs_CL(open.address, open.length));
}

void MainWindow_CL::LayoutSplit()
{
    RECT client;
    ::GetClientRect(m_window, &client);
    const int h = client.bottom - m_statusBar.GetWindowHeight();
    const int frameTop = client.top + ToolbarHeight() + MAIN_SPLIT_BAR_WIDTH;
    int split = GetIntInRange(SECTION_DISP_INFO, KEY_SPLIT, DEFAULT_SPLIT, 0, INT32_MAX);
    // The split is the dump view's height below the toolbar: one that leaves the watch
    // list no room gives it some.
    if (frameTop + split + MAIN_SPLIT_BAR_WIDTH >= h)
        split = std::max(0, h - frameTop - SPLIT_WATCH_ROOM);
    RECT frame = client;
    frame.top = frameTop;
    frame.bottom = h;
    m_splitFrame.SetFrameRect(frame);
    m_splitFrame.SetPaneSize(split);
    OnSize(SIZE_RESTORED, client.right - client.left, client.bottom - client.top);
}

int MainWindow_CL::ToolbarHeight() const
{
    if (!m_toolbar || !m_toolbar->Window())
        return 0;
    RECT rect;
    GetWindowRect(m_toolbar->Window(), &rect);
    return rect.bottom - rect.top;
}

void MainWindow_CL::OnSize(UINT, int, int)
{
    if (!m_toolbar || !m_toolbar->Window())
        return;
    GetClientLayout(&m_clientLayout);
    RECT client;
    ::GetClientRect(m_window, &client);
    const int statusHeight = m_statusBar.Window() ? m_statusBar.DockBottom() : 0;

    const RECT buttons = m_toolbar->FitToButtons(nullptr);
    RECT frame = client;
    frame.top = client.top + (buttons.bottom - buttons.top) + MAIN_SPLIT_BAR_WIDTH;
    frame.bottom = client.bottom - statusHeight;
    m_splitFrame.SetFrameRect(frame);

    std::vector<SplitPane_ST> panes;
    m_splitFrame.CollectPanes(panes);
    // Without watch points the list is hidden and the dump view takes its room.
    if (g_SaveData.snapshot.watchCount <= 0 && m_watchList)
    {
        for (SplitPane_ST& pane : panes)
        {
            if (pane.window == m_watchList->ListWindow())
                pane.flags = SWP_HIDEWINDOW;
            else if (m_dumpView && pane.window == m_dumpView->Window())
                pane.rect.bottom = frame.bottom;
        }
    }
    SplitFrame_CL::MovePanes(panes, HWND_BOTTOM);
    LayoutStatusParts();
}

void MainWindow_CL::LayoutStatusParts()
{
    if (!m_statusBar.Window())
        return;
    RECT client;
    ::GetClientRect(m_window, &client);
    const int u = m_clientLayout.unitWidth;
    const int grip = GetSystemMetrics(SM_CXVSCROLL);
    // Laid out on every caret move: each text is measured once.
    int text[4];
    for (int part = 0; part < 4; ++part)
        text[part] = m_statusBar.GetTextWidth(m_statusBar.GetPartText(part).c_str());
    // A part is 8, 5 and 5 units wide, or as wide as its text and a unit of margin; the last
    // one also holds the size grip. The caret part takes what is left.
    int size = std::max(8 * u, text[1] + u);
    int encoding = std::max(5 * u, text[2] + u);
    int mode = std::max(5 * u, text[3] + u + grip);
    bool showGrip = true;
    // Too narrow for that (a selection past 4 GiB in a small window): the other parts give up
    // their spare room and a quarter of their margins, then the grip (the frame still sizes
    // the window), before the caret part's text is cut.
    const int right = client.right;
    const int margin = 3 * u / 4;
    const int caret = text[0] + margin;
    if (right - size - encoding - mode < caret)
    {
        size = text[1] + margin;
        encoding = text[2] + margin;
        mode = text[3] + margin + grip;
        if (right - size - encoding - mode < caret)
        {
            mode -= grip;
            showGrip = false;
        }
    }
    m_statusBar.ShowSizeGrip(showGrip);
    m_statusBar.SetParts({right - mode - encoding - size, right - mode - encoding, right - mode, -1});
}

void MainWindow_CL::OnPaint()
{
    PAINTSTRUCT paint;
    BeginPaint(m_window, &paint);
    EndPaint(m_window, &paint);
}

void MainWindow_CL::EraseChildPlaces()
{
    // The children paint over their places right after this, which is why only the first
    // erase does it (later ones would make them flicker). Their frames and scroll bars take
    // the face colour until the children draw them.
    HDC dc = GetDCEx(m_window, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    if (!dc)
        return;
    for (HWND child = GetWindow(m_window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    {
        if (!IsWindowVisible(child))
            continue;
        RECT place;
        GetWindowRect(child, &place);
        MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&place), 2);
        FillRect(dc, &place, GetSysColorBrush(COLOR_BTNFACE));
        if (m_dumpView && child == m_dumpView->Window())
        {
            POINT client = {0, 0};
            MapWindowPoints(child, m_window, &client, 1);
            POINT origin;
            SetViewportOrgEx(dc, client.x, client.y, &origin);
            m_dumpView->EraseBackground(dc);
            SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
        }
    }
    ReleaseDC(m_window, dc);
}

void MainWindow_CL::OnEraseBackground(HDC dc)
{
    if (m_firstErase)
        EraseChildPlaces();
    RECT client;
    ::GetClientRect(m_window, &client);
    RECT top = client;
    top.bottom = top.top + TOP_BAND_HEIGHT;
    FillRect(dc, &top, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The bar between the dump view and the watch list.
    RECT bar = client;
    bar.top = client.top + ToolbarHeight() + m_splitFrame.GetPaneSize() + MAIN_SPLIT_BAR_WIDTH;
    bar.bottom = bar.top + MAIN_SPLIT_BAR_WIDTH;
    FillRect(dc, &bar, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
}

void MainWindow_CL::BuildToolbar()
{
    if (m_toolbar && m_toolbar->Window())
        DestroyWindow(m_toolbar->Window());
    m_toolbar = std::make_unique<ToolBar_CL>();
    // Separators take records too.
    m_toolbar->SetCapacity(static_cast<int>(g_SaveData.toolbarCommands.size()));
    if (!m_toolbar->Create(m_window, MAIN_TOOLBAR_STYLE, TOOLBAR_ID))
        return;
    LoadToolbarImages(m_toolbar->Window(), GetModuleFolder());

    int buttons = 0;
    for (int command : g_SaveData.toolbarCommands)
    {
        ToolButton_ST* record = m_toolbar->NextFreeRecord();
        if (!record)
            break;
        if (command == 0)
        {
            record->button.iBitmap = 0;
            record->button.idCommand = 0;
            record->button.fsState = TBSTATE_ENABLED;
            record->button.fsStyle = BTNS_SEP;
            record->button.dwData = SEPARATOR_DATA;
            m_toolbar->AddButton(record, nullptr);
            continue;
        }
        const KeyCommandItem_ST* item = m_keyModel.FindItem(command);
        if (!item || buttons >= MAIN_TOOLBAR_BUTTONS_MAX)
            continue;
        record->button.iBitmap = item->imageIndex;
        record->button.idCommand = command;
        record->button.fsState = TBSTATE_ENABLED;
        record->button.fsStyle = BTNS_BUTTON;
        if (m_toolbar->AddButton(record, item->label.c_str()))
            ++buttons;
    }
    // A new toolbar starts at the size the control gives it, which shows only its first
    // buttons: a rebuild is laid out at once, as a size change would.
    if (m_dumpView && m_dumpView->Window())
        OnSize(SIZE_RESTORED, 0, 0);
}

void MainWindow_CL::UpdateStatusBar()
{
    const DocumentSnapshot_ST& d = g_SaveData.snapshot;
    g_SaveData.statusTexts[0] = FormatSelectionText(d.selectionStart, d.selectionLength, d.documentSize);
    g_SaveData.statusTexts[1] = FormatSizeText(d.documentSize);
    // Called after every key stroke: a part is set, drawn and laid out again only when its
    // text changed.
    bool changed = false;
    const auto show = [this, &changed](int part, const std::wstring& text) {
        if (m_statusBar.GetPartText(part) == text)
            return;
        m_statusBar.SetText(part, text.c_str());
        changed = true;
    };
    for (int part = 0; part < STATUS_TEXT_COUNT; ++part)
        show(part, g_SaveData.statusTexts[part]);
    if (!m_chordStatusShown)
        show(3, InputModeText());
    if (changed)
        LayoutStatusParts();
}

bool MainWindow_CL::DisplayMayRead()
{
    if (m_gate.MayRead())
        return true;
    m_displayStale = true;
    ScheduleHeldRequests();
    return false;
}

void MainWindow_CL::RefreshWatchList()
{
    // The values are read from the document: while a job uses it, the rows stay as they were.
    if (!DisplayMayRead())
        return;
    if (m_watchList)
        m_watchList->Refresh();
}
