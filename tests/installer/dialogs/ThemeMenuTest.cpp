// The theme list's context menu: shown only over the list with a chosen row, its one item,
// and the uninstall it starts.
#include "tests/installer/dialogs/MainDialogTest.h"

#include <map>

#include "tests/support/DialogDriver.h"
#include "tests/support/MessageBoxRecorder.h"

using namespace installertest;

namespace
{
// While it lives, the next popup menu the thread shows is read and then worked: its item
// picked with the keyboard, or the menu cancelled.
class MenuPicker
{
public:
    // The picker must be made before the click that brings up the menu: the click does not return
    // while the menu is open, and the timer's ticks are what reach the menu in the meantime.
    explicit MenuPicker(bool pick) : m_pick(pick)
    {
        // Without a window SetTimer ignores the id passed in and returns a new one. That id is the
        // key under which Tick finds its picker, as the callback has no parameter for an object.
        m_timer = SetTimer(nullptr, 0, 20, &MenuPicker::Tick);
        s_pickers[m_timer] = this;
    }
    ~MenuPicker()
    {
        KillTimer(nullptr, m_timer);
        s_pickers.erase(m_timer);
    }
    // The map holds the address of this object, so a copy would share the timer without being
    // registered.
    MenuPicker(const MenuPicker&) = delete;
    MenuPicker& operator=(const MenuPicker&) = delete;

    bool shown = false;
    std::vector<std::wstring> texts;
    std::vector<UINT> commands;

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR timer, DWORD)
    {
        // KillTimer does not take back a WM_TIMER already in the queue, so a tick may come after
        // its picker is gone; it is then not found and is ignored.
        auto found = s_pickers.find(timer);
        if (found != s_pickers.end())
            found->second->OnTick();
    }
    void OnTick()
    {
        // #32768 is the window class of popup menus. The ticks go on until the menu is visible,
        // and shown keeps later ticks from reading it twice.
        HWND menuWindow = FindWindowW(L"#32768", nullptr);
        if (shown || !menuWindow || !IsWindowVisible(menuWindow))
            return;
        shown = true;
        HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
        for (int i = 0; i < GetMenuItemCount(menu); ++i)
        {
            wchar_t text[100] = L"";
            GetMenuStringW(menu, static_cast<UINT>(i), text, 100, MF_BYPOSITION);
            texts.push_back(text);
            commands.push_back(GetMenuItemID(menu, i));
        }
        if (!m_pick)
        {
            // EndMenu closes the menu of the calling thread, which works because the tick runs on
            // the thread that shows the menu.
            EndMenu();
            return;
        }
        // Down selects the first item and Enter picks it. Both are posted, so the menu's own loop
        // handles them once this tick has returned.
        PostMessageW(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageW(menuWindow, WM_KEYDOWN, VK_RETURN, 0);
    }

    static std::map<UINT_PTR, MenuPicker*> s_pickers;
    bool m_pick;
    UINT_PTR m_timer;
};
std::map<UINT_PTR, MenuPicker*> MenuPicker::s_pickers;

class ThemeMenu : public MainDialogTest
{
protected:
    void SetUp() override
    {
        // The themes are written before Open(), so the dialog lists them as it starts.
        ASSERT_TRUE(WriteThemeFolder(data.Theme(L"autumn"), ThemeJsonOf(L"Autumn", "1.0")));
        ASSERT_TRUE(WriteThemeFolder(data.Theme(L"winter"), ThemeJsonOf(L"Winter", "2.0")));
        Open();
        ASSERT_EQ(2, Rows());
    }
    void Choose(int row)
    {
        LVITEMW state = {};
        state.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
        state.state = row >= 0 ? state.stateMask : 0;
        // Item -1 stands for all items. Choose(1) sets both bits on row 1, while Choose(-1) clears
        // both on every row because the mask names them and the state is 0.
        SendMessageW(main.ThemeList()->Window(), LVM_SETITEMSTATE, static_cast<WPARAM>(row >= 0 ? row : -1),
                     reinterpret_cast<LPARAM>(&state));
    }
    // A right click at the middle of the list, reported by the window that was clicked.
    void RightClick(HWND clicked)
    {
        RECT list;
        GetWindowRect(main.ThemeList()->Window(), &list);
        // The position is the same whichever window is reported, so the test with the drop hint
        // differs from the others in the clicked window alone.
        SendMessageW(main.Window(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(clicked),
                     MAKELPARAM((list.left + list.right) / 2, (list.top + list.bottom) / 2));
        PumpMessages();
    }
    // Takes the row number as an index into the theme list, so the row must exist and the rows
    // must be in the list's order.
    std::wstring ThemeFolderOfRow(int row) { return main.Themes()->ThemeList()[static_cast<size_t>(row)].folder; }
};
}

TEST_F(ThemeMenu, OnlyAChosenRowOfTheListGetsTheMenu)
{
    {
        Choose(-1);
        MenuPicker picker(false);
        RightClick(main.ThemeList()->Window());
        EXPECT_FALSE(picker.shown) << "no row chosen";
    }
    {
        Choose(1);
        MenuPicker picker(false);
        RightClick(main.DropHint()->Window());
        EXPECT_FALSE(picker.shown) << "outside the list";
    }
    // Row 1 is still chosen from the block above, so the click on the list is the one thing that
    // changed.
    MenuPicker picker(false);
    RightClick(main.ThemeList()->Window());
    EXPECT_TRUE(picker.shown);
    EXPECT_EQ(std::vector<std::wstring>{L"テーマのアンインストール"}, picker.texts);
    ASSERT_EQ(1u, picker.commands.size());
    // The low word is compared because that is where WM_COMMAND carries the id of a menu item.
    EXPECT_EQ(LOWORD(CMD_UNINSTALL_THEME), LOWORD(picker.commands[0]));
    EXPECT_EQ(1, main.ChosenRow());
    EXPECT_EQ(2, Rows()) << "a cancelled menu uninstalls nothing";
}

TEST_F(ThemeMenu, UninstallFromTheMenuRemovesTheChosenTheme)
{
    Choose(1);
    // Both folders are noted before the uninstall, which takes the theme off the list.
    const std::wstring chosen = ThemeFolderOfRow(1);
    const std::wstring other = ThemeFolderOfRow(0);
    // The driver, the recorder and the picker all have to be ready before the click, which leads
    // through the menu, the licence dialog and the closing message.
    DialogDriver driver;
    driver.OnNextDialog([](DialogView& licence) {
        EXPECT_EQ(L"テーマのアンインストール", licence.Title());
        licence.Click(licence.ItemByText(L"このテーマをアンインストールする"));
    });
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    MenuPicker picker(true);
    RightClick(main.ThemeList()->Window());
    EXPECT_TRUE(picker.shown);
    EXPECT_EQ(1u, driver.Done());
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(L"テーマのアンインストールが完了しました。", boxes.Boxes()[0].text);
    EXPECT_FALSE(FileExists(chosen));
    EXPECT_TRUE(FileExists(other + L"\\theme.json"));
    EXPECT_EQ(1, Rows());
}

TEST_F(ThemeMenu, UninstallCommandWithoutAChosenRowDoesNothing)
{
    // Sent straight to the dialog, past the menu that would not have opened, so the command itself
    // has to check for a chosen row. SetUp chooses none.
    SendMessageW(main.Window(), WM_COMMAND, CMD_UNINSTALL_THEME, 0);
    EXPECT_EQ(2, Rows());
}
