// The theme's voices that accompany commands, through a real main window and a theme laid
// out as theme authors write them: each command plays the one voice of its name, whatever
// group holds it, and closing plays a random voice of the group "app_end".
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/core/executor/CommandIds.h"
#include "editor/options/theme/ThemeSettings.h"
#include "tests/editor/app/mainwindow/EditorWindowTest.h"
#include "tests/support/TestWatchdog.h"
#include "tests/support/ToneWave.h"

namespace
{
// Long enough to be still playing when the test looks.
constexpr unsigned VOICE_MS = 3000;

// Every voice the main window plays by name, each in a group of its own that is not named
// after it, and the end voice in its group "app_end".
const char* const COMMAND_VOICES[] = {"edit_cut",    "edit_copy",    "edit_paste", "edit_delete", "edit_back_spase",
                                      "edit_search", "edit_search2", "setting",    "support"};

class CommandVoices : public EditorWindow
{
protected:
    void BeforeWindow() override
    {
        const std::wstring folder = scratch.File(L"theme\\voices");
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW((folder + L"\\voice").c_str(), nullptr));
        std::string groups;
        std::vector<std::string> names(std::begin(COMMAND_VOICES), std::end(COMMAND_VOICES));
        names.push_back("bye");
        for (const std::string& name : names)
        {
            ASSERT_TRUE(WriteToneWave(folder + L"\\voice\\" + std::wstring(name.begin(), name.end()) + L".wav", VOICE_MS));
            const std::string group = name == "bye" ? "app_end" : "group of " + name;
            groups += std::string(groups.empty() ? "" : ", ") + "{\"name\": \"" + group +
                      "\", \"folder\": \"voice\", \"voice\": [{\"name\": \"" + name + "\", \"file\": \"" + name +
                      ".wav\"}]}";
        }
        ASSERT_TRUE(WriteFileBytes(folder + L"\\theme.json",
                                   "{\"application\": \"Corvelnaut\", \"themeName\": \"Voices\", \"version\": \"1.0\", "
                                   "\"licenseUrl\": \"\", \"downloadUrl\": \"\", \"voices\": [" +
                                       groups + "]}"));
        g_Inifile.WriteString(THEME_SECTION, THEME_KEY_NAME, L"Voices");
    }

    // Only the group holding the voice may play; nothing plays now.
    void AllowOnly(const std::string& voice)
    {
        ThemeHelper_CL& theme = window->Theme();
        for (VoiceGroup_ST& group : theme.VoiceGroups())
            group.enable = group.voiceNames == std::vector<std::string>{voice} ? 1 : 0;
        theme.CloseSound();
    }
    void Command(int command) { SendMessageW(window->Window(), WM_COMMAND, static_cast<WPARAM>(command), 0); }
};

TEST_F(CommandVoices, EachCommandPlaysTheVoiceOfItsName)
{
    SetTestTimeLimit(60);
    ASSERT_EQ(window->Theme().VoiceGroups().size(), 10u) << "the theme did not load";
    Open(MakeFile(L"a.bin", std::string(64, '\x5A')));
    struct Case
    {
        const char* voice;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"edit_copy", [&] { view->ExecuteCommand(CMD_EDIT_SELECT_ALL), view->ExecuteCommand(CMD_EDIT_COPY); }},
        {"edit_paste", [&] { view->ExecuteCommand(CMD_EDIT_PASTE); }},
        {"edit_delete", [&] { view->ExecuteCommand(CMD_EDIT_DELETE); }},
        {"edit_back_spase", [&] { view->ExecuteCommand(CMD_EDIT_BACKSPACE); }},
        {"edit_cut", [&] { view->ExecuteCommand(CMD_EDIT_SELECT_ALL), view->ExecuteCommand(CMD_EDIT_CUT); }},
        // The document is empty from here: the search commands find nothing to search and
        // open no dialog.
        {"edit_search",
         [&] {
             if (g_SaveData.snapshot.documentSize == 0)
                 Command(CMD_SEARCH);
             else
                 ADD_FAILURE() << "the search dialog would open";
         }},
        {"edit_search2", [&] { Command(CMD_SEARCH_NEXT); }},
        {"setting", [&] { Command(CMD_APP_SETTINGS); }},
        {"support", [&] { Command(CMD_SUPPORT_SITE); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.voice);
        AllowOnly(c.voice);
        c.run();
        EXPECT_TRUE(window->Theme().IsVoicePlaying());
    }
}

TEST_F(CommandVoices, ClosingPlaysAVoiceOfTheGroupAppEnd)
{
    AllowOnly("bye");
    EXPECT_TRUE(Close());
    EXPECT_TRUE(window->Theme().IsVoicePlaying());
}
}
