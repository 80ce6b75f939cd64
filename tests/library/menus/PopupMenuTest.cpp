// Owner-drawn popup menus: the item records, and measuring and drawing items into a memory
// device context (colours, icon column, shortcut text, long texts).
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "library/menus/PopupMenu.h"
#include "tests/support/MemoryCanvas.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// The image's edge in pixels. With a gap of 4 it makes the icon column that the tests expect, 16 +
// 4 = 20 pixels wide.
constexpr int ICON = 16;
constexpr COLORREF ICON_COLOUR = RGB(255, 0, 0);

// One solid red 16 x 16 image.
HIMAGELIST RedImageList()
{
    // The caller owns the list and must destroy it, as the fixture's TearDown does.
    HIMAGELIST images = ImageList_Create(ICON, ICON, ILC_COLOR24 | ILC_MASK, 1, 1);
    HDC screen = GetDC(nullptr);
    // The bitmap is made from the screen's device context because a new memory context holds a
    // monochrome bitmap, and one compatible with it would lose the red.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, ICON, ICON);
    ReleaseDC(nullptr, screen);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH red = CreateSolidBrush(ICON_COLOUR);
    RECT all = {0, 0, ICON, ICON};
    FillRect(dc, &all, red);
    DeleteObject(red);
    // The bitmap has to be out of the device context before the image list can use it and before
    // it can be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    // Magenta is named as the transparent colour. It does not occur in the bitmap, so the whole
    // square stays opaque red.
    ImageList_AddMasked(images, bitmap, RGB(255, 0, 255));
    // The image list keeps its own copy of the pixels.
    DeleteObject(bitmap);
    return images;
}

// The yardstick for the expected widths and heights: it measures with the stock GUI font, so the
// tests hold as long as the menu draws with that font too.
SIZE GuiTextExtent(const std::wstring& text)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE size = {0, 0};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size;
}

// Calls HandleOwnerDrawnMenu directly with the structures Windows would send, so no menu has to be
// opened on the screen. The items stay in the PopupMenu_CL of the test, which must live through
// the calls because the structures carry its address.
class OwnerDrawnMenu : public WindowTest
{
protected:
    void SetUp() override { images = RedImageList(); }
    void TearDown() override
    {
        ImageList_Destroy(images);
        WindowTest::TearDown();
    }

    MEASUREITEMSTRUCT Measure(PopupMenu_CL& menu, UINT command)
    {
        MEASUREITEMSTRUCT measure = {};
        measure.CtlType = ODT_MENU;
        measure.itemID = command;
        // The item data carries the address of the menu object, the same value that AddItem stores
        // in the real menu.
        measure.itemData = reinterpret_cast<ULONG_PTR>(&menu);
        EXPECT_TRUE(HandleOwnerDrawnMenu(parent.Window(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure)));
        return measure;
    }

    void Draw(PopupMenu_CL& menu, UINT command, UINT state, MemoryCanvas& canvas, RECT rect)
    {
        DRAWITEMSTRUCT draw = {};
        draw.CtlType = ODT_MENU;
        draw.itemID = command;
        draw.itemState = state;
        // For menus Windows passes the menu handle in this window field, hence the cast.
        draw.hwndItem = reinterpret_cast<HWND>(menu.Handle());
        draw.hDC = canvas.Dc();
        draw.rcItem = rect;
        draw.itemData = reinterpret_cast<ULONG_PTR>(&menu);
        EXPECT_TRUE(HandleOwnerDrawnMenu(parent.Window(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw)));
    }

    TestParentWindow parent;
    HIMAGELIST images = nullptr;
};
}

TEST(PopupMenuRecords, FreshRecordsAndAppending)
{
    PopupMenu_CL menu;
    // An index equal to the number of records appends a fresh one and returns it; a higher index
    // gives null. With no records yet, 1 is already too high and 0 appends.
    EXPECT_EQ(nullptr, menu.GetItem(1));
    PopupMenuItem_ST* first = menu.GetItem(0);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(sizeof(MENUITEMINFOW), first->info.cbSize);
    EXPECT_EQ(0x167u, first->info.fMask);
    EXPECT_EQ(static_cast<UINT>(MFT_OWNERDRAW), first->info.fType);
    EXPECT_EQ(0, first->IconIndex());
    EXPECT_EQ(1u, menu.ItemCount());
    // Asking again for an existing index returns the same record and appends nothing.
    EXPECT_EQ(first, menu.GetItem(0));
    ASSERT_NE(nullptr, menu.GetItem(1));
    EXPECT_EQ(2u, menu.ItemCount());
    // Index 3 with two records would leave a gap, so it is refused and the count stays at 2.
    EXPECT_EQ(nullptr, menu.GetItem(3));
    EXPECT_EQ(2u, menu.ItemCount());
}

TEST(PopupMenuRecords, ItemsAreOwnerDrawnWithTheMenuAsDataAndSeparatorsHaveNoRecord)
{
    PopupMenu_CL menu;
    EXPECT_FALSE(menu.AddItem(100, L"x", 0));  // no menu yet
    ASSERT_TRUE(menu.CreatePopup());
    ASSERT_TRUE(menu.AddItem(100, L"元に戻す\tCtrl+Z", 3));
    ASSERT_TRUE(menu.AddSeparator());
    ASSERT_TRUE(menu.AddItem(101, L"敷き詰め", -1, MFS_GRAYED));
    // The separator takes a position in the menu but no record, so positions and record indexes
    // differ after it: command 101 is at position 2 and is the second record. Looking up by
    // command avoids the difference.
    EXPECT_EQ(3, GetMenuItemCount(menu.Handle()));
    EXPECT_EQ(2u, menu.ItemCount());
    EXPECT_EQ(3, menu.FindItem(100)->IconIndex());
    EXPECT_EQ(-1, menu.FindItem(101)->IconIndex());
    EXPECT_EQ(nullptr, menu.FindItem(102));

    wchar_t text[64] = {};
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA | MIIM_STRING | MIIM_BITMAP;
    info.dwTypeData = text;
    info.cch = 64;
    ASSERT_TRUE(GetMenuItemInfoW(menu.Handle(), 0, TRUE, &info));
    EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
    EXPECT_EQ(100u, info.wID);
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(&menu), info.dwItemData);
    EXPECT_EQ(nullptr, info.hbmpItem);  // the icon index never reaches the menu as a bitmap
    EXPECT_STREQ(L"元に戻す\tCtrl+Z", text);
    // GetMenuItemInfoW overwrites cch with the length it found, so the room in the buffer is
    // stated again before each further call.
    info.cch = 64;
    ASSERT_TRUE(GetMenuItemInfoW(menu.Handle(), 1, TRUE, &info));
    EXPECT_TRUE(info.fType & MFT_SEPARATOR);
    info.cch = 64;
    ASSERT_TRUE(GetMenuItemInfoW(menu.Handle(), 2, TRUE, &info));
    EXPECT_TRUE(info.fState & MFS_GRAYED);
}

TEST_F(OwnerDrawnMenu, MeasuringMakesRoomForLabelShortcutAndIcon)
{
    PopupMenu_CL menu;
    menu.CreatePopup();
    menu.AddItem(100, L"元に戻す\tCtrl+Z", 3);
    SIZE label = GuiTextExtent(L"元に戻す");

    MEASUREITEMSTRUCT plain = Measure(menu, 100);
    // The expected width is that of the label up to the tab plus a fixed 48 pixels. The shortcut's
    // own width does not enter the sum.
    EXPECT_EQ(static_cast<UINT>(label.cx + 48), plain.itemWidth);
    EXPECT_EQ(static_cast<UINT>(label.cy + 1), plain.itemHeight);

    menu.SetImageList(images);
    MEASUREITEMSTRUCT withIcon = Measure(menu, 100);
    // An image list widens the items by 16 + 4 pixels, whatever their icon index: this item names
    // index 3 though the list holds one image, and item 101 below has -1.
    EXPECT_EQ(static_cast<UINT>(label.cx + 48 + ICON + 4), withIcon.itemWidth);
    // The taller of text and icon decides, each with one pixel added.
    EXPECT_EQ(static_cast<UINT>(std::max<LONG>(label.cy + 1, ICON + 1)), withIcon.itemHeight);

    // A text longer than any fixed buffer is measured whole: "10: " and a 259-character path.
    std::wstring path = L"C:\\" + std::wstring(250, L'長') + L"\\a.bin";
    // 3 characters for the drive, 250 in the middle and 6 for the file name make 259, the longest
    // path that fits MAX_PATH with its terminator. The prefix "10: " brings the item to 263.
    ASSERT_EQ(259u, path.size());
    menu.AddItem(101, L"10: " + path, -1);
    EXPECT_EQ(static_cast<UINT>(GuiTextExtent(L"10: " + path).cx + 48 + ICON + 4), Measure(menu, 101).itemWidth);
}

TEST_F(OwnerDrawnMenu, ItemsAreDrawnInTheColoursOfTheirState)
{
    PopupMenu_CL menu;
    menu.CreatePopup();
    menu.AddItem(100, L"WWWW\tCtrl+Z", 0);
    menu.SetImageList(images);
    // Each row names the system colours expected for one combination of state flags. The last
    // shows that a grayed item takes another text colour when it is also selected.
    struct Row
    {
        UINT state;
        int background;
        int text;
    } rows[] = {
        {0, COLOR_MENU, COLOR_MENUTEXT},
        {ODS_SELECTED, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT},
        {ODS_GRAYED, COLOR_MENU, COLOR_BTNSHADOW},
        {ODS_SELECTED | ODS_GRAYED, COLOR_HIGHLIGHT, COLOR_GRAYTEXT},
    };
    for (const Row& row : rows)
    {
        // A new canvas for each row keeps pixels of the previous state from satisfying the checks.
        MemoryCanvas canvas(300, 24);
        HGDIOBJ font = GetCurrentObject(canvas.Dc(), OBJ_FONT);
        // Unusual colours are set beforehand so that the checks after drawing can tell a restored
        // device context from one left with the menu's colours.
        SetTextColor(canvas.Dc(), RGB(1, 2, 3));
        SetBkColor(canvas.Dc(), RGB(4, 5, 6));
        SetBkMode(canvas.Dc(), OPAQUE);
        Draw(menu, 100, row.state, canvas, RECT{0, 0, 300, 24});

        COLORREF background = GetSysColor(row.background);
        // The top right corner and the gap right of the icon are free of text and image, so both
        // show whether the background was filled across the full width.
        EXPECT_EQ(background, canvas.Pixel(299, 0)) << row.state;
        EXPECT_EQ(background, canvas.Pixel(ICON + 1, 0)) << row.state;
        // The icon keeps its own colour in each of the four states, grayed and selected ones
        // included.
        EXPECT_EQ(ICON_COLOUR, canvas.Pixel(8, 8)) << row.state;
        // The label is looked for from the end of the icon column to the 24-pixel margin on the
        // right.
        EXPECT_TRUE(canvas.Contains(GetSysColor(row.text), ICON + 4, 300 - 24)) << row.state;
        // The device context is handed back as it came.
        EXPECT_EQ(font, GetCurrentObject(canvas.Dc(), OBJ_FONT));
        EXPECT_EQ(RGB(1, 2, 3), GetTextColor(canvas.Dc()));
        EXPECT_EQ(RGB(4, 5, 6), GetBkColor(canvas.Dc()));
        EXPECT_EQ(OPAQUE, GetBkMode(canvas.Dc()));
    }
}

TEST_F(OwnerDrawnMenu, LabelAfterTheIconColumnAndShortcutRightAligned)
{
    PopupMenu_CL menu;
    menu.CreatePopup();
    menu.AddItem(100, L"W\tCtrl+Z", -1);
    menu.AddItem(101, L"W", 0);
    menu.SetImageList(images);
    // Wide enough to leave a clear stretch between label and shortcut. The label starts at pixel
    // 20 and the shortcut ends at 400 - 24 = 376.
    const int width = 400;
    COLORREF background = GetSysColor(COLOR_MENU);
    int shortcut = GuiTextExtent(L"Ctrl+Z").cx;

    MemoryCanvas noIcon(width, 24);
    Draw(menu, 100, 0, noIcon, RECT{0, 0, width, 24});
    EXPECT_FALSE(noIcon.AnyOtherThan(background, 0, ICON + 4));  // icon -1: nothing in the column
    EXPECT_TRUE(noIcon.AnyOtherThan(background, ICON + 4, ICON + 4 + 20));
    EXPECT_TRUE(noIcon.AnyOtherThan(background, width - 24 - shortcut, width - 24));
    EXPECT_FALSE(noIcon.AnyOtherThan(background, width - 24, width));
    // The stretch from pixel 60 to the start of the shortcut must stay blank, which shows that the
    // shortcut is placed from the right and does not follow the label.
    EXPECT_FALSE(noIcon.AnyOtherThan(background, ICON + 4 + 40, width - 24 - shortcut));

    // Without a tab the whole text is the label and nothing stands on the right.
    MemoryCanvas noShortcut(width, 24);
    Draw(menu, 101, 0, noShortcut, RECT{0, 0, width, 24});
    // The corner pixel is already red, so the icon sits at the top left of the item and is not
    // centred in its 24-pixel height.
    EXPECT_EQ(ICON_COLOUR, noShortcut.Pixel(0, 0));
    EXPECT_TRUE(noShortcut.AnyOtherThan(background, ICON + 4, ICON + 4 + 20));
    EXPECT_FALSE(noShortcut.AnyOtherThan(background, ICON + 4 + 40, width));
}

TEST_F(OwnerDrawnMenu, ALongPathIsDrawnWithoutTrouble)
{
    PopupMenu_CL menu;
    menu.CreatePopup();
    std::wstring path = L"C:\\" + std::wstring(250, L'長') + L"\\a.bin";
    // 4 + 259 + 7 = 270 characters with prefix and shortcut, more than a buffer of MAX_PATH
    // characters could take.
    menu.AddItem(101, L"10: " + path + L"\tCtrl+1", 0);
    menu.SetImageList(images);
    MemoryCanvas canvas(600, 24);
    Draw(menu, 101, ODS_SELECTED, canvas, RECT{0, 0, 600, 24});
    EXPECT_TRUE(canvas.Contains(GetSysColor(COLOR_HIGHLIGHTTEXT), ICON + 4, 600));
}

TEST_F(OwnerDrawnMenu, OtherOwnerDrawnControlsAreLeftAlone)
{
    MEASUREITEMSTRUCT measure = {};
    measure.CtlType = ODT_LISTBOX;
    // The 7 is a marker: it must still be there afterwards, since the structure belongs to another
    // control. The item data is null here, so the control type has to be checked before the data
    // is used as a menu.
    measure.itemWidth = 7;
    EXPECT_FALSE(HandleOwnerDrawnMenu(parent.Window(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure)));
    EXPECT_EQ(7u, measure.itemWidth);
    DRAWITEMSTRUCT draw = {};
    draw.CtlType = ODT_BUTTON;
    EXPECT_FALSE(HandleOwnerDrawnMenu(parent.Window(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw)));
    // The null lParam means that the message has to be checked before lParam is used as a pointer.
    EXPECT_FALSE(HandleOwnerDrawnMenu(parent.Window(), WM_COMMAND, 0, 0));
}
