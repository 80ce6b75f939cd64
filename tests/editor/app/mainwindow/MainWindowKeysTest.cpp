// Keys of the settings file reach a real main window's dump view: at creation, and again
// when the settings sheet's key page applied a new map.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "editor/core/executor/CommandIds.h"
#include "editor/core/keys/KeyTable.h"
#include "tests/editor/app/mainwindow/EditorWindowTest.h"

namespace
{
constexpr UINT KEY_F6 = 117;  // read-only by default
constexpr UINT KEY_F8 = 119;
constexpr UINT KEY_F9 = 120;

class MainWindowKeys : public EditorWindow
{
protected:
    // The user's map: F9 goes to the end of the file and F6 has been emptied.
    void BeforeWindow() override
    {
        KeyTable_ST keys;
        keys.ResetToDefaults();
        keys.command[KeyTable_ST::Index({0, KEY_F9})] = CMD_MOVE_FILE_END;
        keys.command[KeyTable_ST::Index({0, KEY_F6})] = KEY_UNASSIGNED;
        keys.SaveKeySections();
    }
    void Press(UINT key)
    {
        SendMessageW(view->Window(), WM_KEYDOWN, key, 0);
        SendMessageW(view->Window(), WM_KEYUP, key, 0);
    }
    int64_t Caret()
    {
        int64_t start = -1, length = -1;
        view->GetSelection(&start, &length);
        return start;
    }
};
}

TEST_F(MainWindowKeys, KeysOfTheSettingsFileRunTheirCommandsInTheDumpView)
{
    Open(MakeFile(L"keys.bin", std::string(64, '\x5A')));
    ASSERT_EQ(0, Caret());
    Press(KEY_F9);
    EXPECT_EQ(64, Caret());
    EXPECT_EQ(L"0x00000040", Status(0));
    Press(KEY_F6);
    EXPECT_EQ(0, view->m_EditProhibited) << "the emptied default key still works";

    // The key page applies a new map: F8 toggles read-only.
    window->sheet = [](bool* keys, bool*) {
        KeyTable_ST table;
        table.ResetToDefaults();
        table.command[KeyTable_ST::Index({0, KEY_F8})] = CMD_EDIT_READ_ONLY;
        table.SaveKeySections();
        *keys = true;
        return static_cast<INT_PTR>(1);
    };
    window->OnCommand(CMD_APP_SETTINGS);
    Press(KEY_F8);
    EXPECT_EQ(1, view->m_EditProhibited);
    EXPECT_EQ(L"編集禁止", Status(3));
    // The old map is gone from the view as well.
    Press(VK_LEFT);
    ASSERT_EQ(63, Caret());
    Press(KEY_F9);
    EXPECT_EQ(63, Caret());
}

// F6 toggles the flag in the dump view, past the menu command: the menu's check mark follows
// the flag both ways, whichever of the two changed it last.
TEST_F(EditorWindow, TheReadOnlyKeyChecksAndUnchecksItsMenuItem)
{
    const struct
    {
        const char* step;
        bool byKey;
        bool readOnly;
    } steps[] = {{"F6", true, true}, {"F6 again", true, false}, {"the menu", false, true}, {"F6 after the menu", true, false}};
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.step);
        if (s.byKey)
        {
            SendMessageW(view->Window(), WM_KEYDOWN, KEY_F6, 0);
            SendMessageW(view->Window(), WM_KEYUP, KEY_F6, 0);
        }
        else
        {
            window->OnCommand(CMD_EDIT_READ_ONLY);
        }
        EXPECT_EQ(s.readOnly, view->m_EditProhibited != 0);
        EXPECT_EQ(s.readOnly, MenuChecked(CMD_EDIT_READ_ONLY));
    }
}
