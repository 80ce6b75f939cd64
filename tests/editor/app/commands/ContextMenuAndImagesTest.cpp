// The dump's context menu as the main window shows it, and the toolbar's image list with the
// editor's own strip.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "editor/app/commands/CommandTable.h"
#include "editor/app/commands/DumpContextMenu.h"
#include "editor/app/commands/ToolbarImages.h"
#include "editor/core/executor/CommandIds.h"
#include "editor/core/keys/KeyAssignModel.h"
#include "library/bars/ToolBar.h"
#include "library/menus/PopupMenu.h"
#include "library/text/PathHelpers.h"
#include "tests/support/MemoryCanvas.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// Checks the popup menu and the toolbar images mostly through the Windows menu and image list
// functions rather than the classes that build them. A DumpMenuState_ST goes into
// BuildDumpContextMenu, and the items are read back by position or by command, first with a key
// model holding default keys and then with none. For the toolbar, LoadToolbarImages fills the list
// of a real toolbar window; the image count must fit the indices in the command table, and single
// pixels show which picture landed at an index.
struct MenuItem
{
    UINT id;
    UINT type;
    UINT state;
    std::wstring text;
    ULONG_PTR data;
};

// The call's result is not looked at: the structure and buffer start zeroed, so a text that is not
// filled in reads as empty. Up to 259 characters fit beside the terminator.
MenuItem ItemAt(HMENU menu, int position)
{
    wchar_t text[260] = {};
    MENUITEMINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_DATA;
    info.dwTypeData = text;
    info.cch = 260;
    GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info);
    return MenuItem{info.wID, info.fType, info.fState, text, info.dwItemData};
}

KeyAssignModel_ST DefaultModel()
{
    KeyAssignModel_ST model;
    AddCommandGroups(&model, false);
    model.GetConverter().Table().ResetToDefaults();
    model.ApplyKeyTable(model.GetConverter());
    return model;
}

// The colour at (x, y) of image index drawn on white.
COLORREF ImagePixel(HIMAGELIST images, int index, int x, int y)
{
    // The canvas is as large as one image, so x and y run from 0 to 15. Drawn transparent, masked
    // pixels leave the canvas colour standing, which is how a test recognises them as white.
    MemoryCanvas canvas(16, 16);
    ImageList_Draw(images, index, canvas.Dc(), 0, 0, ILD_TRANSPARENT);
    return canvas.Pixel(x, y);
}

class CommandWindows : public WindowTest
{
protected:
    TestParentWindow parent{640, 300};
};
}

TEST(DumpContextMenu, ItemsIconsStatesAndTextsFromTheKeyModel)
{
    KeyAssignModel_ST model = DefaultModel();
    DumpMenuState_ST state;
    state.canUndo = false;
    state.canRedo = true;
    state.documentEmpty = false;
    state.selectionEmpty = true;
    state.canPaste = false;
    PopupMenu_CL menu;
    ASSERT_TRUE(BuildDumpContextMenu(&menu, nullptr, state, &model));

    // In menu order, with id 0 for a separator, whose other fields are not compared. In this state
    // undo is grey for want of a step, and cut, copy and fill for want of a selection.
    struct Row
    {
        UINT id;
        int icon;
        bool grayed;
        const wchar_t* text;
    } rows[] = {
        {CMD_EDIT_UNDO, 3, true, L"元に戻す\tCtrl+Z"},
        {CMD_EDIT_REDO, 4, false, L"やり直し\tCtrl+Y"},
        {0, 0, false, L""},
        {CMD_MOVE_GOTO_RELATIVE, 16, false, L"相対アドレスへ移動(&J)\tCtrl+J"},
        {0, 0, false, L""},
        {CMD_EDIT_CUT, 0, true, L"切り取り(&X)\tCtrl+X"},
        {CMD_EDIT_COPY, 1, true, L"コピー(&C)\tCtrl+C"},
        {CMD_EDIT_PASTE, 2, true, L"貼り付け(&P)\tCtrl+V"},
        {0, 0, false, L""},
        {CMD_EDIT_FILL, 30, true, L"敷き詰め"},
        {0, 0, false, L""},
        {CMD_SUPPORT_SITE, 23, false, L"サポートサイト(&S)"},
    };
    ASSERT_EQ(12, GetMenuItemCount(menu.Handle()));
    for (int i = 0; i < 12; ++i)
    {
        const Row& row = rows[i];
        MenuItem item = ItemAt(menu.Handle(), i);
        if (row.id == 0)
        {
            EXPECT_TRUE(item.type & MFT_SEPARATOR) << i;
            continue;
        }
        EXPECT_EQ(row.id, item.id) << i;
        EXPECT_TRUE(item.type & MFT_OWNERDRAW) << i;
        // The item data points back at the menu object, so that object has to stay in place while
        // its handle is in use.
        EXPECT_EQ(reinterpret_cast<ULONG_PTR>(&menu), item.data) << i;
        // MFS_GRAYED covers two bits, so the masked value is compared with zero before it meets
        // the bool.
        EXPECT_EQ(row.grayed, (item.state & MFS_GRAYED) != 0) << i;
        EXPECT_EQ(row.text, item.text) << i;
        EXPECT_EQ(row.icon, menu.FindItem(row.id)->IconIndex()) << i;
    }
}

TEST(DumpContextMenu, GreyedFromEachStateFlag)
{
    struct Row
    {
        void (*set)(DumpMenuState_ST*);
        std::vector<UINT> enabled;
    } rows[] = {
        {[](DumpMenuState_ST* s) { s->canUndo = true; }, {CMD_EDIT_UNDO}},
        {[](DumpMenuState_ST* s) { s->canRedo = true; }, {CMD_EDIT_REDO}},
        {[](DumpMenuState_ST* s) { s->documentEmpty = false; }, {CMD_MOVE_GOTO_RELATIVE}},
        {[](DumpMenuState_ST* s) { s->selectionEmpty = false; }, {CMD_EDIT_CUT, CMD_EDIT_COPY, CMD_EDIT_FILL}},
        {[](DumpMenuState_ST* s) { s->canPaste = true; }, {CMD_EDIT_PASTE}},
    };
    const UINT commands[] = {CMD_EDIT_UNDO, CMD_EDIT_REDO, CMD_MOVE_GOTO_RELATIVE, CMD_EDIT_CUT,
                             CMD_EDIT_COPY, CMD_EDIT_PASTE, CMD_EDIT_FILL};
    // Each row changes one flag of the default state, in which all seven commands are grey, so
    // whatever a row does not list must stay grey. The selection flag is the one that frees three
    // commands at once.
    for (const Row& row : rows)
    {
        DumpMenuState_ST state;
        row.set(&state);
        PopupMenu_CL menu;
        // Without a key model the menu must still be built, with the same greying.
        ASSERT_TRUE(BuildDumpContextMenu(&menu, nullptr, state, nullptr));
        for (UINT command : commands)
        {
            bool enabled = std::find(row.enabled.begin(), row.enabled.end(), command) != row.enabled.end();
            EXPECT_EQ(enabled, !(GetMenuState(menu.Handle(), command, MF_BYCOMMAND) & MF_GRAYED)) << command;
        }
        EXPECT_FALSE(GetMenuState(menu.Handle(), CMD_SUPPORT_SITE, MF_BYCOMMAND) & MF_GRAYED);
    }
}

TEST_F(CommandWindows, TheStripFollowsTheStandardImagesAndCoversEveryIndex)
{
    ToolBar_CL toolbar;
    HWND window = toolbar.Create(parent.Window(), WS_CHILD | WS_VISIBLE | CCS_NORESIZE | CCS_NOPARENTALIGN, 1);
    ASSERT_TRUE(window);
    // The images go into the toolbar's own list, so the window has to exist before the load, and
    // the list is fetched afterwards.
    int count = LoadToolbarImages(window, GetModuleFolder());
    HIMAGELIST images = toolbar.GetImageList();
    ASSERT_TRUE(images);
    EXPECT_EQ(count, ImageList_GetImageCount(images));
    // Indices start at 0, so a highest index of 30, for example, would need 31 images.
    int highest = 0;
    for (const CommandTableEntry_ST& entry : CommandTable())
        highest = std::max(highest, entry.imageIndex);
    EXPECT_EQ(highest + 1, count);  // the strip reaches the highest index and no further

    // Magenta is transparent; image 16 (go to address) has a blue arrow through its middle.
    EXPECT_EQ(RGB(255, 255, 255), ImagePixel(images, 16, 0, 0));
    EXPECT_EQ(RGB(40, 90, 200), ImagePixel(images, 16, 3, 7));
    EXPECT_EQ(RGB(255, 255, 255), ImagePixel(images, 15, 8, 8));  // an unused cell
}

TEST_F(CommandWindows, WithoutTheStripOnlyTheStandardImagesRemain)
{
    ToolBar_CL toolbar;
    HWND window = toolbar.Create(parent.Window(), WS_CHILD | WS_VISIBLE | CCS_NORESIZE | CCS_NOPARENTALIGN, 1);
    ASSERT_TRUE(window);
    // A folder without the strip is no error: the return value is then the standard count.
    EXPECT_EQ(STANDARD_TOOLBAR_IMAGES, LoadToolbarImages(window, GetModuleFolder() + L"\\missing"));
}
