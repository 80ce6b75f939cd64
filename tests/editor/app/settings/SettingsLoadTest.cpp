// The values the editor reads at every start: their defaults, stored values taken as
// they are, damaged values replaced by their defaults, and the open history's upkeep.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/app/settings/DefaultToolbar.h"
#include "editor/app/startup/SaveData.h"
#include "tests/editor/app/settings/SettingsFile.h"
#include "tests/editor/core/support/GdiplusEnvironment.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
typedef std::vector<std::wstring> Lines;

class SettingsLoad : public SettingsFileTest
{
protected:
    // gtest builds a new fixture for every test, so no value in this object passes from one test
    // to another; within a test it is loaded repeatedly. WriteSettings has to come before
    // LoadSettings, because it points g_Inifile at the test's file.
    SaveData_CL state{L"SettingsLoadTest-Main", L"SettingsLoadTest-Mutex"};
};

// Asks the editor's own code for the list, so the expectations follow a change in it; only the
// count of 33 is pinned below.
std::vector<int> DefaultToolbar()
{
    std::vector<int> list;
    GetDefaultToolbarCommands(list);
    return list;
}

TEST_F(SettingsLoad, AnEmptyFileGivesEveryDefault)
{
    // With no lines the file holds just its two-byte byte-order mark, so every key is absent.
    WriteSettings({});
    state.LoadSettings();
    EXPECT_EQ(3, state.displayEncoding);
    EXPECT_EQ(0, state.colorStyle);
    EXPECT_EQ(0, state.renderBackend);
    EXPECT_EQ(1, state.hexChipRender);
    EXPECT_EQ(1, state.backupGenerations);
    EXPECT_EQ(DefaultFontFamily(), state.fontFamily);
    EXPECT_EQ(11, state.fontSize);
    EXPECT_EQ(400, state.fontWeight);
    EXPECT_EQ(0, state.fontItalic);
    EXPECT_EQ(0, state.inputModeOverwrite);
    EXPECT_TRUE(state.openHistory.empty());
    EXPECT_EQ(DefaultToolbar(), state.toolbarCommands);
    EXPECT_EQ(33u, state.toolbarCommands.size());
    // The style the dump view copies carries the face and its measured metrics.
    EXPECT_EQ(state.fontFamily, state.dumpStyle.fontFace);
    EXPECT_GT(state.dumpStyle.lineHeight, 0);
}

struct LoadCase
{
    const wchar_t* line;  // one line of [DISP_INFO] or [EDIT]
    bool edit;            // the line belongs to [EDIT]
    std::function<int(const SaveData_CL&)> read;
    int expected;
};

TEST_F(SettingsLoad, StoredValuesAreTakenAndDamagedOnesFallBackToTheirDefaults)
{
    auto encoding = [](const SaveData_CL& s) { return s.displayEncoding; };
    auto style = [](const SaveData_CL& s) { return s.colorStyle; };
    auto backups = [](const SaveData_CL& s) { return s.backupGenerations; };
    auto size = [](const SaveData_CL& s) { return s.fontSize; };
    auto weight = [](const SaveData_CL& s) { return s.fontWeight; };
    auto italic = [](const SaveData_CL& s) { return s.fontItalic; };
    auto chips = [](const SaveData_CL& s) { return s.hexChipRender; };
    auto backend = [](const SaveData_CL& s) { return s.renderBackend; };
    auto overwrite = [](const SaveData_CL& s) { return s.inputModeOverwrite; };
    // Several cases sit on both sides of a limit: CharSet 11 is kept and 12 gives 3,
    // BackupGeneration 5 is kept and 6 gives 1. BackupGeneration=0 is a valid choice and must not
    // be taken for a missing value, whereas font=0 and font_weight=0 count as damaged.
    const LoadCase cases[] = {
        {L"CharSet=7", false, encoding, 7},
        {L"CharSet=11", false, encoding, 11},
        {L"CharSet=12", false, encoding, 3},
        {L"CharSet=-1", false, encoding, 3},
        {L"ColorStyle=2", false, style, 2},
        {L"ColorStyle=3", false, style, 0},
        {L"ColorStyle=-2", false, style, 0},
        {L"BackupGeneration=0", false, backups, 0},
        {L"BackupGeneration=5", false, backups, 5},
        {L"BackupGeneration=6", false, backups, 1},
        {L"BackupGeneration=-1", false, backups, 1},
        {L"font=20", false, size, 20},
        {L"font=0", false, size, 11},
        {L"font=-8", false, size, 11},
        {L"font=100000", false, size, 11},
        {L"font_weight=700", false, weight, 700},
        {L"font_weight=0", false, weight, 400},
        {L"font_weight=5000", false, weight, 400},
        {L"font_italic=1", false, italic, 1},
        {L"hex_chip_render=0", false, chips, 0},
        {L"render_backend=1", false, backend, 1},
        {L"InputModeOverwrite=1", true, overwrite, 1},
    };
    for (const LoadCase& c : cases)
    {
        SCOPED_TRACE(Utf8(c.line));
        WriteSettings({c.edit ? L"[EDIT]" : L"[DISP_INFO]", c.line});
        // The same object is loaded for each case, so a field left untouched on a bad value would
        // keep the previous case's: after CharSet=11, CharSet=12 must give 3 and not 11.
        state.LoadSettings();
        EXPECT_EQ(c.expected, c.read(state));
    }
}

TEST_F(SettingsLoad, AnEmptyStoredFontFamilyGivesTheDefaultOne)
{
    // The key is there but its value is empty, which a default for missing keys alone would not
    // catch.
    WriteSettings({L"[DISP_INFO]", L"font_family="});
    state.LoadSettings();
    EXPECT_EQ(DefaultFontFamily(), state.fontFamily);
    WriteSettings({L"[DISP_INFO]", L"font_family=Noto Sans Mono CJK JP"});
    state.LoadSettings();
    EXPECT_EQ(L"Noto Sans Mono CJK JP", state.fontFamily);
    EXPECT_EQ(L"Noto Sans Mono CJK JP", state.dumpStyle.fontFace);
}

// Both lists are checked in every case, so damage in one section must leave the other list at its
// usual value.
struct ListCase
{
    const char* name;
    Lines file;
    Lines history;
    std::vector<int> toolbar;
};

TEST_F(SettingsLoad, ListCountsOutOfRangeNeitherHangNorReachPastTheirCommands)
{
    // Twelve items are stored under the largest int as count; items 10 and 11 must be left out
    // although they exist.
    Lines manyItems = {L"[OPEN_HISTORY]", L"count=2147483647"};
    Lines firstTen;
    for (int i = 0; i < 12; ++i)
    {
        manyItems.push_back(L"item" + std::to_wstring(i) + L"=C:\\f" + std::to_wstring(i));
        if (i < 10)
            firstTen.push_back(L"C:\\f" + std::to_wstring(i));
    }
    // Zero and negative counts differ for the toolbar: 0 is a toolbar with no buttons, while -1
    // and -9 give the built-in list, as does a count far too large. In the history a negative
    // count means an empty list. Command 0 is the separator and has to survive loading.
    const ListCase cases[] = {
        {"history count beyond the ten recent files", manyItems, firstTen, DefaultToolbar()},
        {"negative history count", {L"[OPEN_HISTORY]", L"count=-4", L"item0=C:\\a"}, {}, DefaultToolbar()},
        {"history in stored order", {L"[OPEN_HISTORY]", L"count=2", L"item0=C:\\new", L"item1=C:\\old"},
         {L"C:\\new", L"C:\\old"}, DefaultToolbar()},
        {"toolbar count -1 is the built-in list", {L"[TOOLBAR]", L"count=-1"}, {}, DefaultToolbar()},
        {"toolbar count 0 is an empty toolbar", {L"[TOOLBAR]", L"count=0"}, {}, {}},
        {"a stored toolbar with a separator", {L"[TOOLBAR]", L"count=3", L"item0=301", L"item1=0", L"item2=303"}, {},
         {301, 0, 303}},
        {"a damaged toolbar count", {L"[TOOLBAR]", L"count=2000000000", L"item0=301"}, {}, DefaultToolbar()},
        {"a negative toolbar count", {L"[TOOLBAR]", L"count=-9", L"item0=301"}, {}, DefaultToolbar()},
    };
    for (const ListCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteSettings(c.file);
        // The unsigned subtraction below stays right even if the tick count wraps around to zero
        // between the two readings.
        const DWORD start = GetTickCount();
        state.LoadSettings();
        // A walk of a damaged count's entries would take hours; the bound leaves a busy
        // machine room.
        EXPECT_LT(GetTickCount() - start, 60000u);
        // The first case fills the history with ten paths, so the empty list expected next also
        // shows that loading clears the old entries.
        EXPECT_EQ(c.history, state.openHistory);
        EXPECT_EQ(c.toolbar, state.toolbarCommands);
    }
}

TEST_F(SettingsLoad, TheOpenHistoryKeepsTenDistinctPathsNewestFirst)
{
    WriteSettings({});
    state.LoadSettings();
    // Each path is put in front, so f9, added last, leads and f0 ends the list.
    for (int i = 0; i < 10; ++i)
        state.AddOpenHistory(L"C:\\f" + std::to_wstring(i));
    EXPECT_EQ(L"C:\\f9", state.openHistory.front());
    EXPECT_EQ(L"C:\\f0", state.openHistory.back());

    // The path at position 5 moves to the front; the count stays.
    state.AddOpenHistory(L"C:\\f4");
    EXPECT_EQ((Lines{L"C:\\f4", L"C:\\f9", L"C:\\f8", L"C:\\f7", L"C:\\f6", L"C:\\f5", L"C:\\f3", L"C:\\f2",
                     L"C:\\f1", L"C:\\f0"}),
              state.openHistory);
    // An eleventh path drops the oldest; a path differing only in case is another path.
    state.AddOpenHistory(L"C:\\F4");
    EXPECT_EQ(10u, state.openHistory.size());
    EXPECT_EQ(L"C:\\F4", state.openHistory[0]);
    EXPECT_EQ(L"C:\\f4", state.openHistory[1]);
    // The list was full, so adding F4 pushed out f0 and left f1 as the last.
    EXPECT_EQ(L"C:\\f1", state.openHistory.back());

    // What was written is what the next start reads.
    EXPECT_EQ(state.openHistory, Items(L"OPEN_HISTORY"));
    // A second object does not share this one's list, so equal histories can only have come by way
    // of the settings.
    SaveData_CL next(L"SettingsLoadTest-Main", L"SettingsLoadTest-Mutex");
    next.LoadSettings();
    EXPECT_EQ(state.openHistory, next.openHistory);
}
}
