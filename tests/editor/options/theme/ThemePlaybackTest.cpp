// Voices of a loaded theme: which voice a group and its time-of-day variants give, the
// switches that silence them, playing to the end with the notice, the bounded wait for
// the end voice, the background image choice by month, the [THEME] settings, the start of
// the editor's theme and the save's voice on the editing worker.
#include <set>

#include "editor/core/files/BinDumpFile.h"
#include "editor/options/theme/ThemeSettings.h"
#include "library/settings/Inifile.h"
#include "tests/editor/core/support/SaveTestSupport.h"
#include "tests/editor/options/theme/ThemeTestFiles.h"
#include "tests/support/SoundNotifyWindow.h"
#include "tests/support/ToneWave.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
const std::wstring THEME = L"theme";
constexpr DWORD END_TIMEOUT_MS = 10000;
// Enough draws that every candidate turns up.
constexpr int DRAWS = 300;

class ThemePlaybackTest : public ThemeTest
{
protected:
    // A voice file in the theme's "voice" folder.
    void Voice(const wchar_t* file, unsigned milliseconds = 200)
    {
        CreateDirectoryW(m_root.File(THEME).c_str(), nullptr);
        CreateDirectoryW(m_root.File(THEME + L"\\voice").c_str(), nullptr);
        ASSERT_TRUE(WriteToneWave(m_root.File(THEME + L"\\voice\\" + file), milliseconds));
    }
    // Loads a theme whose voice groups (all in the folder "voice") are given as JSON.
    void LoadVoices(const std::string& groups, const std::string& more = std::string())
    {
        WriteTheme(THEME, ThemeJson("\"voices\": [" + groups + "]" + (more.empty() ? "" : ", " + more)));
        ASSERT_EQ(Load(THEME), S_OK);
    }
    // The names PickRandomVoice gives over many draws; "-" stands for "plays nothing".
    std::set<std::string> Picks(const std::string& group, bool withTime)
    {
        std::set<std::string> names;
        for (int i = 0; i < DRAWS; ++i)
        {
            std::string name;
            names.insert(m_theme.PickRandomVoice(group, withTime, &name) ? name : "-");
        }
        return names;
    }
    // Settings file of the test.
    const Inifile_CL& Settings()
    {
        m_settings.SetPath(m_root.File(L"Corvelnaut.ini"));
        return m_settings;
    }

    Inifile_CL m_settings;
};

// A group of that name in "voice" holding voices named after their files.
std::string Group(const std::string& name, std::initializer_list<const char*> voices, const char* more = "")
{
    std::string json = "{\"name\": \"" + name + "\", \"folder\": \"voice\"" + more + ", \"voice\": [";
    bool first = true;
    for (const char* voice : voices)
    {
        json += std::string(first ? "" : ", ") + "{\"name\": \"" + voice + "\", \"file\": \"" + voice + ".wav\"}";
        first = false;
    }
    return json + "]}";
}

TEST_F(ThemePlaybackTest, TimeOfDayGroupsAddToTheAlltimeGroup)
{
    for (const wchar_t* file : {L"a1.wav", L"a2.wav", L"n1.wav", L"m1.wav", L"p1.wav"})
        Voice(file);
    LoadVoices(Group("app_start_alltime", {"a1", "a2"}) + ", " + Group("APP_START_NIGHT", {"n1"}) + ", " +
               Group("app_start_morning", {"m1"}) + ", " + Group("app_start", {"p1"}));
    const struct
    {
        int hour;
        std::set<std::string> picks;
    } cases[] = {
        {0, {"a1", "a2", "n1"}},  {4, {"a1", "a2", "n1"}},  {5, {"a1", "a2", "m1"}}, {10, {"a1", "a2", "m1"}},
        {11, {"a1", "a2"}},       {12, {"a1", "a2"}},       {16, {"a1", "a2"}},      {17, {"a1", "a2", "n1"}},
        {23, {"a1", "a2", "n1"}},
    };
    for (const auto& c : cases)
    {
        SetClock(3, c.hour);
        EXPECT_EQ(Picks("app_start", true), c.picks) << "hour " << c.hour;
    }
    EXPECT_EQ(Picks("app_start", false), std::set<std::string>{"p1"}) << "without time of day: the group itself";
}

TEST_F(ThemePlaybackTest, WithTimeOfDayThePlainGroupIsNotTried)
{
    Voice(L"p1.wav");
    LoadVoices(Group("app_start", {"p1"}));
    SetClock(3, 22);
    EXPECT_EQ(Picks("app_start", true), std::set<std::string>{"-"});
    EXPECT_FALSE(m_theme.PlayRandomVoice("app_start", true));
    EXPECT_FALSE(m_theme.IsVoicePlaying());
    EXPECT_FALSE(m_theme.PlayRandomVoice("missing", false));
}

TEST_F(ThemePlaybackTest, SilencedGroupsAndVoicesPlayNothingAndAreNotDrawnAgain)
{
    for (const wchar_t* file : {L"on.wav", L"off.wav", L"g.wav"})
        Voice(file);
    WriteTheme(THEME, ThemeJson(R"("voices": [
        {"name": "mixed", "folder": "voice", "voice": [
            {"name": "on", "file": "on.wav"}, {"name": "off", "file": "off.wav", "enable": false}]},
        {"name": "silenced", "folder": "voice", "voice": [{"name": "g", "file": "g.wav"}]}])"));
    ASSERT_EQ(Load(THEME), S_OK);
    m_theme.FindVoiceGroup("silenced")->enable = 0;

    // A draw of the disabled voice plays nothing: there is no second draw.
    EXPECT_EQ(Picks("mixed", false), (std::set<std::string>{"on", "-"}));
    EXPECT_EQ(Picks("silenced", false), std::set<std::string>{"-"});

    m_theme.PlayVoice(false, "g");
    EXPECT_FALSE(m_theme.IsVoicePlaying());
    m_theme.PlayVoice(false, "off");
    EXPECT_FALSE(m_theme.IsVoicePlaying());
    m_theme.PlayVoice(false, "on");
    EXPECT_TRUE(m_theme.IsVoicePlaying());
    m_theme.CloseSound();

    // Voices off: nothing plays, and the group counts as played.
    m_theme.SetVoiceEnabled(0);
    EXPECT_TRUE(m_theme.PlayRandomVoice("mixed", false));
    EXPECT_TRUE(m_theme.PlayRandomVoice("missing", true));
    m_theme.PlayVoice(false, "on");
    EXPECT_FALSE(m_theme.IsVoicePlaying());
}

TEST_F(ThemePlaybackTest, AVoicePlaysToItsEndWithTheNotice)
{
    Voice(L"cut.wav", 300);
    Voice(L"cut_night.wav", 300);
    LoadVoices(Group("g", {"cut", "cut_night"}));
    SoundNotifyWindow window(UM_AUDIO_NOTIFY, [this] { m_theme.HandleSoundEvents(); });
    EXPECT_EQ(m_theme.SetSoundNotifyWindow(window.Window()), 0);

    SetClock(3, 20);
    m_theme.PlayVoice(true, "cut");
    EXPECT_TRUE(m_theme.IsVoicePlaying());
    ASSERT_TRUE(PumpUntil([&] { return window.CompleteArrived(); }, END_TIMEOUT_MS));
    EXPECT_FALSE(m_theme.IsVoicePlaying());
    EXPECT_EQ(window.Notices(), std::vector<WPARAM>{1});

    // A voice that cannot be played is logged by the player and leaves nothing playing.
    ASSERT_TRUE(WriteFileBytes(m_root.File(THEME + L"\\voice\\cut.wav"), "not a sound"));
    m_theme.PlayVoice(false, "cut");
    EXPECT_FALSE(m_theme.IsVoicePlaying());
    EXPECT_TRUE(m_log.Contains(L"RenderFile失敗("));
}

TEST_F(ThemePlaybackTest, TheWaitForTheEndVoiceIsBounded)
{
    // A voice far longer than any wait here, so that a wait that ended early says so by
    // its answer and the voice still playing, however busy the machine.
    Voice(L"long.wav", 30000);
    Voice(L"short.wav", 300);
    LoadVoices(Group("app_end", {"long"}) + ", " + Group("short_end", {"short"}));
    EXPECT_TRUE(m_theme.WaitForVoiceEnd()) << "nothing plays";

    ASSERT_TRUE(m_theme.PlayRandomVoice("app_end", false));
    ASSERT_TRUE(m_theme.IsVoicePlaying());
    const DWORD start = GetTickCount();
    EXPECT_FALSE(m_theme.WaitForVoiceEnd(300));
    EXPECT_TRUE(m_theme.IsVoicePlaying());
    EXPECT_LT(GetTickCount() - start, 15000u) << "waited for the voice, not for the 300 ms given";
    m_theme.CloseSound();
    EXPECT_FALSE(m_theme.IsVoicePlaying());

    // Without a notify window the end is seen by the wait itself (a wait that missed it would
    // answer false at its bound).
    ASSERT_TRUE(m_theme.PlayRandomVoice("short_end", false));
    EXPECT_TRUE(m_theme.WaitForVoiceEnd());
    EXPECT_FALSE(m_theme.IsVoicePlaying());
}

TEST_F(ThemePlaybackTest, TheBackgroundImageComesFromTheGroupsOfTheMonth)
{
    for (const wchar_t* file : {L"n.png", L"s.png", L"m3.png", L"m12.png"})
        WriteThemeFile(THEME, std::wstring(L"img\\") + file);
    WriteTheme(THEME, ThemeJson(R"("images": [
        {"name": "All_Normal", "folder": "img", "image": [{"name": "n", "file": "n.png"}]},
        {"name": "all_sd", "folder": "img", "image": [{"name": "s", "file": "s.png"}]},
        {"name": "month03", "folder": "img", "image": [{"name": "m3", "file": "m3.png"}]},
        {"name": "MONTH12", "folder": "img", "image": [{"name": "m12", "file": "m12.png"}]},
        {"name": "other", "folder": "img", "image": []}])"));
    ASSERT_EQ(Load(THEME), S_OK);
    const struct
    {
        int month;
        std::set<std::string> picks;
    } cases[] = {{3, {"n", "s", "m3"}}, {4, {"n", "s"}}, {12, {"n", "s", "m12"}}, {1, {"n", "s"}}};
    for (const auto& c : cases)
    {
        SetClock(c.month, 12);
        std::set<std::string> picks;
        for (int i = 0; i < DRAWS; ++i)
        {
            const std::string pick = m_theme.PickBackgroundImage();
            EXPECT_EQ(m_theme.BackgroundImageName(), pick);
            picks.insert(pick);
        }
        EXPECT_EQ(picks, c.picks) << "month " << c.month;
    }

    // A theme without those groups picks nothing and keeps the earlier choice.
    const std::string earlier = m_theme.BackgroundImageName();
    WriteTheme(THEME, ThemeJson(R"("images": [{"name": "other", "folder": "img", "image": [{"name": "n", "file": "n.png"}]}])"));
    ASSERT_EQ(Load(THEME), S_OK);
    EXPECT_EQ(m_theme.PickBackgroundImage(), "");
    EXPECT_EQ(m_theme.BackgroundImageName(), earlier);
}

TEST_F(ThemePlaybackTest, SettingsOutOfRangeGiveTheirDefaults)
{
    const struct
    {
        int position;
        int percent;
        int useUser;
        int expectedPosition;
        float expectedAlpha;
    } cases[] = {
        {-1, 70, 0, -1, 0.7f}, {4, 25, 1, 4, 0.25f}, {8, 100, 1, 8, 1.0f}, {0, 0, 1, 0, 0.0f},
        {9, 101, 1, -1, 0.7f}, {-2, -1, 0, -1, 0.7f},
    };
    const Inifile_CL& settings = Settings();
    for (const auto& c : cases)
    {
        settings.WriteInt(c.position, L"THEME", L"disp_position");
        settings.WriteInt(c.percent, L"THEME", L"user_trans_parent");
        settings.WriteInt(c.useUser, L"THEME", L"use_user_trans_parent");
        settings.WriteString(L"THEME", L"disp_imgage_name", L"pic");
        ApplyThemeImageSettings(m_theme, settings);
        EXPECT_EQ(m_theme.AlignmentOverride(), c.expectedPosition) << c.position;
        EXPECT_FLOAT_EQ(m_theme.AlphaOverride(), c.expectedAlpha) << c.percent;
        EXPECT_EQ(m_theme.AlphaOverrideOn(), c.useUser);
        EXPECT_EQ(m_theme.OverrideImageName(), L"pic");
    }
    for (int volume : {-1, 21, 1000})
    {
        m_theme.SetVoiceVolume(volume);
        EXPECT_EQ(m_theme.VoiceVolume(), 15) << volume;
    }
    m_theme.SetVoiceVolume(0);
    EXPECT_EQ(m_theme.VoiceVolume(), 0);
    m_theme.SetVoiceVolume(20);
    EXPECT_EQ(m_theme.VoiceVolume(), 20);
}

TEST_F(ThemePlaybackTest, VoiceGroupSwitchesAreStoredUnderTheGroupNames)
{
    Voice(L"a.wav");
    LoadVoices(Group("edit_cut", {}) + ", " + Group("app_end", {}) + ", " + Group("data_save", {"a"}));
    const Inifile_CL& settings = Settings();
    settings.WriteInt(0, L"THEME_GROUP_VOICE", L"app_end");
    settings.WriteInt(1, L"THEME_GROUP_VOICE", L"data_save");
    m_theme.LoadVoiceGroupSwitches(settings);
    EXPECT_EQ(m_theme.VoiceGroups()[0].enable, 1) << "no key: the group plays";
    EXPECT_EQ(m_theme.VoiceGroups()[1].enable, 0);
    EXPECT_EQ(m_theme.VoiceGroups()[2].enable, 1);

    m_theme.VoiceGroups()[0].enable = 0;
    m_theme.VoiceGroups()[1].enable = 1;
    m_theme.SaveVoiceGroupSwitches(settings);
    EXPECT_EQ(settings.GetInt(L"THEME_GROUP_VOICE", L"edit_cut", -1), 0);
    EXPECT_EQ(settings.GetInt(L"THEME_GROUP_VOICE", L"app_end", -1), 1);
    EXPECT_EQ(settings.GetInt(L"THEME_GROUP_VOICE", L"data_save", -1), 1);
}

TEST_F(ThemePlaybackTest, TheStartPlaysTheThemeStartAfterAChangeAndElseTheStartVoice)
{
    Voice(L"first.wav", 2000);
    Voice(L"hello.wav", 2000);
    const std::string themeStart = Group("theme_start", {"first"});
    const std::string startAllTime = Group("app_start_alltime", {"hello"});
    const std::string startPlain = Group("app_start", {"hello"});
    // A start voice that exists but cannot play: trying it stops the voice before.
    ASSERT_TRUE(WriteFileBytes(m_root.File(THEME + L"\\voice\\broken.wav"), "not a sound"));
    const std::string startBroken = Group("app_start_alltime", {"broken"});
    const struct
    {
        std::string groups;  // the theme's voice groups besides "unused"
        int change;
        int enableAudio;
        bool playing;
    } cases[] = {
        {themeStart, 1, 1, true},                       // the change's voice
        {startAllTime, 1, 1, true},                     // no change voice: the start voice instead
        {themeStart, 0, 1, false},                      // no change: only the start voice is tried
        {startAllTime, 0, 1, true},
        {themeStart + ", " + startPlain, 0, 1, false},  // the start voice comes only by time of day
        {startAllTime, 1, 0, false},                    // voices off: the change counts as played
        {themeStart + ", " + startBroken, 1, 1, true},  // after the change's voice nothing more is tried
        {themeStart + ", " + startBroken, 0, 1, false},
    };
    for (const auto& c : cases)
    {
        WriteTheme(THEME, ThemeJson("\"voices\": [" + Group("unused", {}) + ", " + c.groups + "]", "Chosen"));
        const Inifile_CL& settings = Settings();
        settings.WriteString(L"THEME", L"name", L"chosen");
        settings.WriteInt(c.change, L"THEME", L"change");
        settings.WriteInt(c.enableAudio, L"THEME", L"enable_audio");
        settings.WriteInt(7, L"THEME", L"volume");
        settings.WriteInt(3, L"THEME", L"disp_position");
        settings.WriteInt(0, L"THEME_GROUP_VOICE", L"unused");

        ThemeHelper_CL theme;
        SoundNotifyWindow window(UM_AUDIO_NOTIFY, [&theme] { theme.HandleSoundEvents(); });
        StartTheme(theme, settings, m_root.Path(), window.Window());
        SCOPED_TRACE(testing::Message() << c.groups << " change " << c.change << " audio " << c.enableAudio);
        EXPECT_EQ(theme.IsVoicePlaying(), c.playing);
        EXPECT_EQ(settings.GetInt(L"THEME", L"change", -1), 0);
        EXPECT_EQ(theme.CurrentThemeFolder(), m_root.File(THEME));
        EXPECT_EQ(theme.VoiceVolume(), 7);
        EXPECT_EQ(theme.VoiceEnabled(), c.enableAudio);
        EXPECT_EQ(theme.AlignmentOverride(), 3);
        EXPECT_EQ(theme.FindVoiceGroup("unused")->enable, 0);
        theme.CloseSound();
    }
}

class ThemeSaveVoiceTest : public ViewWindowTest
{
protected:
    ScratchFolder root;
    LogCapture log;
};

TEST_F(ThemeSaveVoiceTest, TheSaveJobPlaysTheSaveVoiceOnItsWorker)
{
    const std::wstring themeFolder = root.File(L"t");
    CreateDirectoryW(themeFolder.c_str(), nullptr);
    ASSERT_TRUE(WriteToneWave(themeFolder + L"\\save.wav", 2000));
    ASSERT_TRUE(WriteFileBytes(themeFolder + L"\\theme.json",
                               ThemeJson(R"("voices": [{"name": "data_save", "folder": "",
                                   "voice": [{"name": "saved", "file": "save.wav"}]}])")));
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        ThemeHelper_CL theme;
        ASSERT_EQ(theme.LoadTheme(themeFolder + L"\\theme.json"), S_OK);
        const std::wstring path = folder.File(L"data.bin");
        ASSERT_TRUE(WriteFileBytes(path, "before"));
        ASSERT_EQ(OpenDocument(view, folder, path, false), S_OK);
        view.action->GetDocument().BeginGroup(0);
        view.action->GetDocument().InsertBytes(0, "edited ", 7);

        BinDumpFile_CL file{&view};
        ConnectSaveVoice(file, &theme);
        EXPECT_EQ(file.SaveFile(path), S_OK);
        EXPECT_EQ(ReadFileBytes(path), "edited before");
        // Started on the worker, which has ended; the voice plays on.
        EXPECT_TRUE(theme.IsVoicePlaying());
        theme.CloseSound();

        ConnectSaveVoice(file, nullptr);
        EXPECT_FALSE(file.m_PlaySaveVoice);
    }
    CoUninitialize();
}
}
