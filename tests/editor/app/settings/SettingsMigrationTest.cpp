// Settings files of every older version brought up to the current one, each a real file
// on disk, and the fix-ups of the drawing back end that run at every start.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "editor/app/startup/SaveData.h"
#include "tests/editor/app/settings/SettingsFile.h"

namespace
{
typedef std::vector<std::wstring> Lines;

struct MigrationCase
{
    const char* name;
    Lines file;
    bool direct2D;
    // What a page drawn with Direct2D would show; asked only when the file names no engine.
    bool probePasses;
    // Expected items of the four key sections, in the order KEY_NORMAL, KEY_CTRL,
    // KEY_SHIFT, KEY_CTRL_SHIFT.
    Lines normal, ctrl, shift, ctrlShift;
    const wchar_t* colorStyle;
    const wchar_t* renderBackend;
    const wchar_t* hexChip;
    const wchar_t* version;
};

// The four key sections of a fresh file once every step has run.
const Lines FRESH_NORMAL = {L"36,427", L"35,428"};
// The entries, each a key code and a command, stand in the order in which the steps append them. A
// fresh file lacks entries such as 83,303, which the guarded steps add only where a key map
// exists.
const Lines FRESH_CTRL = {L"84,329", L"36,420", L"35,421", L"74,429"};
const Lines FRESH_SHIFT = {L"36,420", L"35,421", L"36,427", L"35,428"};
const Lines FRESH_CTRL_SHIFT = {L"36,420", L"35,421"};

// Has to stay below the FRESH_ lists: objects in one source file are initialised in order, and
// this table copies them. In the damaged-count case the section is taken as empty, so 84,329
// becomes item 0 and the old 65,300 is no longer in the list.
const MigrationCase CASES[] = {
    {"a fresh file runs every step; the guarded ones find no key map",
     {},
     true,
     true,
     FRESH_NORMAL, FRESH_CTRL, FRESH_SHIFT, FRESH_CTRL_SHIFT,
     L"<none>", L"1", L"1", L"1.3.0"},
    {"a fresh file where Direct2D's page came out blank or late stores GDI+",
     {},
     true,
     false,
     FRESH_NORMAL, FRESH_CTRL, FRESH_SHIFT, FRESH_CTRL_SHIFT,
     L"<none>", L"0", L"1", L"1.3.0"},
    {"1.0.1 with a key map: Ctrl+O kept as the user bound it, the other entries added",
     {L"[KEY_CTRL]", L"count=1", L"item0=79,999", L"[KEY_SHIFT]", L"count=0", L"[KEY_NORMAL]", L"count=1",
      L"item0=65,300", L"[DISP_INFO]", L"render_backend=1"},
     false,
     true,
     {L"65,300", L"117,328", L"36,427", L"35,428"},
     {L"79,999", L"83,303", L"80,306", L"84,329", L"36,420", L"35,421", L"74,429"},
     {L"33,423", L"34,424", L"36,420", L"35,421", L"36,427", L"35,428"},
     {L"36,420", L"35,421"},
     L"<none>", L"0", L"1", L"1.3.0"},
    {"1.1.0 with a key map runs only the steps from 1.1.2",
     {L"[VERSION]", L"version=1.1.0", L"[KEY_CTRL]", L"count=1", L"item0=79,301", L"[KEY_SHIFT]", L"count=2",
      L"item0=36,420", L"item1=35,421", L"[KEY_NORMAL]", L"count=1", L"item0=117,328"},
     true,
     true,
     {L"117,328", L"36,427", L"35,428"},
     {L"79,301", L"84,329", L"36,420", L"35,421", L"74,429"},
     {L"36,420", L"35,421", L"36,427", L"35,428"},
     {L"36,420", L"35,421"},
     L"<none>", L"1", L"1", L"1.3.0"},
    {"1.2.0 renumbers colour style 1 and keeps the stored drawing settings",
     {L"[VERSION]", L"version=1.2.0", L"[DISP_INFO]", L"ColorStyle=1", L"render_backend=0", L"hex_chip_render=0"},
     true,
     true,
     {}, {}, {}, {},
     L"2", L"0", L"0", L"1.3.0"},
    {"1.2.5 is past the renumbering: colour style 1 stays",
     {L"[VERSION]", L"version=1.2.5", L"[DISP_INFO]", L"ColorStyle=1"},
     false,
     true,
     {}, {}, {}, {},
     L"1", L"0", L"1", L"1.3.0"},
    {"1.3.0 changes nothing but a back end this system cannot run",
     {L"[VERSION]", L"version=1.3.0", L"[KEY_CTRL]", L"count=1", L"item0=74,429", L"[DISP_INFO]", L"ColorStyle=1",
      L"render_backend=1", L"hex_chip_render=1"},
     false,
     true,
     {}, {L"74,429"}, {}, {},
     L"1", L"0", L"1", L"1.3.0"},
    {"a damaged key count is taken as an empty section instead of a walk of billions of keys",
     {L"[VERSION]", L"version=1.1.1", L"[KEY_CTRL]", L"count=2147483647", L"item0=65,300"},
     true,
     true,
     {L"36,427", L"35,428"},
     {L"84,329", L"36,420", L"35,421", L"74,429"},
     {L"36,427", L"35,428"},
     {L"36,420", L"35,421"},
     L"<none>", L"1", L"1", L"1.3.0"},
};

// Adds nothing to the base; it gives these tests a suite name of their own.
class SettingsMigration : public SettingsFileTest
{
};

TEST_F(SettingsMigration, EveryOlderVersionReachesTheCurrentOne)
{
    for (const MigrationCase& c : CASES)
    {
        SCOPED_TRACE(c.name);
        WriteSettings(c.file);
        SaveData_CL state(L"MigrationTest-Main", L"MigrationTest-Mutex");
        int probes = 0;
        // Answers from the case and counts its calls. The count is captured by reference because
        // it is read after MigrateSettings returns.
        const auto probe = [&] {
            ++probes;
            return c.probePasses;
        };
        state.MigrateSettings(c.direct2D, probe);
        bool namesEngine = false;
        // With position 0, rfind matches only at the start of a line, so this finds out whether
        // the file itself names an engine.
        for (const std::wstring& line : c.file)
            namesEngine = namesEngine || line.rfind(L"render_backend=", 0) == 0;
        // One probe is expected only if Direct2D is there and the file names no engine: 1 for a
        // fresh file, 0 for the 1.2.0 case. The count is compared before the second
        // MigrateSettings call because it is never reset.
        EXPECT_EQ(c.direct2D && !namesEngine ? 1 : 0, probes);

        EXPECT_EQ(c.version, Get(L"VERSION", L"version"));
        EXPECT_EQ(c.normal, Items(L"KEY_NORMAL"));
        EXPECT_EQ(c.ctrl, Items(L"KEY_CTRL"));
        EXPECT_EQ(c.shift, Items(L"KEY_SHIFT"));
        EXPECT_EQ(c.ctrlShift, Items(L"KEY_CTRL_SHIFT"));
        EXPECT_EQ(c.colorStyle, Get(L"DISP_INFO", L"ColorStyle"));
        EXPECT_EQ(c.renderBackend, Get(L"DISP_INFO", L"render_backend"));
        EXPECT_EQ(c.hexChip, Get(L"DISP_INFO", L"hex_chip_render"));

        // A second start finds nothing left to upgrade.
        const std::string once = ReadFileBytes(path);
        // The whole file is compared byte for byte, so a key entry added twice or a value changed
        // by a repeated step would show.
        state.MigrateSettings(c.direct2D, probe);
        EXPECT_EQ(once, ReadFileBytes(path));
    }
}

TEST_F(SettingsMigration, AddKeyEntryInModeZeroComparesKeyCodesOnly)
{
    WriteSettings({L"[KEY_NORMAL]", L"count=2", L"item0=65,300", L"item1=066,301"});
    // The stored 066 equals 66 as a number, so this entry is left out although its text and
    // command differ; 67 is new and is appended.
    SaveData_CL::AddKeyEntry(0, L"KEY_NORMAL", L"66,999");
    SaveData_CL::AddKeyEntry(0, L"KEY_NORMAL", L"67,302");
    // Mode 1 does not go by the key code alone: 65 is already bound to 300, yet 65,303 is
    // appended.
    SaveData_CL::AddKeyEntry(1, L"KEY_NORMAL", L"65,303");
    EXPECT_EQ((Lines{L"65,300", L"066,301", L"67,302", L"65,303"}), Items(L"KEY_NORMAL"));
}
}
