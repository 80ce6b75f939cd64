// The application state's settings: the upgrade of files written by older versions and
// the values read at every start.
#include "editor/app/startup/SaveData.h"

#include <algorithm>

#include "editor/app/settings/DefaultToolbar.h"
#include "editor/app/settings/EditorSettings.h"
#include "editor/core/drawing/Direct2DFactory.h"
#include "editor/core/drawing/Direct2DProbe.h"
#include "editor/core/style/DumpStyle.h"
#include "library/log/LogFile.h"
#include "library/settings/Inifile.h"
#include "library/text/StringHelpers.h"
#include "library/text/SystemHelpers.h"

namespace
{
enum class Guard
{
    NONE,
    KEY_CTRL_EXISTS,
    KEY_SHIFT_EXISTS,
};

struct KeyEntry_ST
{
    const wchar_t* section;
    const wchar_t* entry;
};

struct MigrationStep_ST
{
    const wchar_t* version;
    Guard guard;
    int mode;
    std::initializer_list<KeyEntry_ST> entries;
};

// Each step brings a file written before that version up to it. The key entries are
// "<virtual-key code>,<command>"; a later entry for the same key replaces an earlier one
// when the section is loaded, so the mode-1 entries override what the user had there.
const MigrationStep_ST MIGRATION_STEPS[] = {
    // Ctrl+O, Ctrl+S, Ctrl+P: open, save, preview.
    {L"1.0.2", Guard::KEY_CTRL_EXISTS, 0, {{SECTION_KEY_CTRL, L"79,301"}, {SECTION_KEY_CTRL, L"83,303"},
                                           {SECTION_KEY_CTRL, L"80,306"}}},
    // F6: edit prohibition.
    {L"1.0.3", Guard::KEY_CTRL_EXISTS, 0, {{SECTION_KEY_NORMAL, L"117,328"}}},
    // Shift+PageUp, Shift+PageDown: paging.
    {L"1.0.7", Guard::KEY_SHIFT_EXISTS, 0, {{SECTION_KEY_SHIFT, L"33,423"}, {SECTION_KEY_SHIFT, L"34,424"}}},
    // Shift+Home, Shift+End: top and end of the file.
    {L"1.1.0", Guard::NONE, 1, {{SECTION_KEY_SHIFT, L"36,420"}, {SECTION_KEY_SHIFT, L"35,421"}}},
    // Ctrl+T inputs text; Ctrl(+Shift)+Home/End go to the file's ends; Home and End, with
    // and without Shift, to the line's.
    {L"1.1.2", Guard::NONE, 1, {{SECTION_KEY_CTRL, L"84,329"}, {SECTION_KEY_CTRL, L"36,420"},
                                {SECTION_KEY_CTRL, L"35,421"}, {SECTION_KEY_CTRL_SHIFT, L"36,420"},
                                {SECTION_KEY_CTRL_SHIFT, L"35,421"}, {SECTION_KEY_NORMAL, L"36,427"},
                                {SECTION_KEY_NORMAL, L"35,428"}, {SECTION_KEY_SHIFT, L"36,427"},
                                {SECTION_KEY_SHIFT, L"35,428"}}},
    // Ctrl+J: relative jump.
    {L"1.1.6", Guard::NONE, 1, {{SECTION_KEY_CTRL, L"74,429"}}},
};
// Colour style 1 was renumbered 2 in this version.
const wchar_t COLOR_STYLE_RENUMBERED[] = L"1.2.3";

bool GuardHolds(Guard guard)
{
    switch (guard)
    {
    case Guard::KEY_CTRL_EXISTS:
        return g_Inifile.GetInt(SECTION_KEY_CTRL, KEY_COUNT, -1) != -1;
    case Guard::KEY_SHIFT_EXISTS:
        return g_Inifile.GetInt(SECTION_KEY_SHIFT, KEY_COUNT, -1) != -1;
    default:
        return true;
    }
}

// The key code of an entry: its decimal text before the first ','.
int64_t KeyCodeOf(const std::wstring& entry)
{
    return ParseDecimal(entry.substr(0, entry.find(L',')));
}

// A stored list count, 0 when it is damaged (negative or beyond max).
int ListCount(const wchar_t* section, int max)
{
    return GetIntInRange(section, KEY_COUNT, 0, 0, max);
}

// A page in the stored font and colours drawn with Direct2D, as the dump view would
// draw it; before GDI+ runs, so measured from the point size alone.
bool ProbeStoredDumpPage()
{
    DumpStyle_ST style;
    style.SetColorStyle(GetIntInRange(SECTION_DISP_INFO, KEY_COLOR_STYLE, DEFAULT_COLOR_STYLE, 0,
                                      DUMP_COLOR_STYLE_COUNT - 1));
    Direct2DProbePage_ST page;
    page.face = g_Inifile.GetString(SECTION_DISP_INFO, KEY_FONT_FAMILY, DefaultFontFamily().c_str());
    if (page.face.empty())
        page.face = DefaultFontFamily();
    const int points = GetIntInRange(SECTION_DISP_INFO, KEY_FONT_SIZE, DEFAULT_FONT_SIZE, 1, FONT_SIZE_MAX);
    // A line is about a third taller than the em.
    page.lineHeight = MulDiv(points, 96 * 4, 72 * 3);
    page.backgroundArgb = style.GetBrushColor(DUMP_BRUSH_DATA_BACK);
    page.textArgb = style.GetBrushColor(DUMP_BRUSH_TEXT);
    const Direct2DProbeResult_ST probe = ProbeDirect2D(page, nullptr);
    WriteLog(g_LogFile, L"%ls", probe.Describe().c_str());
    return probe.Passed();
}
}

int GetIntInRange(const wchar_t* section, const wchar_t* key, int fallback, int low, int high)
{
    const int value = g_Inifile.GetInt(section, key, fallback);
    return value >= low && value <= high ? value : fallback;
}

bool IsHexChipRenderEnabled()
{
    return g_Inifile.GetInt(SECTION_DISP_INFO, KEY_HEX_CHIP_RENDER, DEFAULT_HEX_CHIP_RENDER) != 0;
}

std::wstring DefaultFontFamily()
{
    if (IsClientWindows6OrLater(3))
        return L"游ゴシック";
    if (IsClientWindows6OrLater(1))
        return L"メイリオ";
    return L"ＭＳ ゴシック";
}

void SaveData_CL::AddKeyEntry(int mode, const wchar_t* section, const wchar_t* entry)
{
    const int64_t key = KeyCodeOf(entry);
    // A damaged count would make this walk billions of keys: it counts as an empty section.
    const int count = ListCount(section, KEY_SECTION_COUNT_MAX);
    if (mode == 0)
    {
        for (int i = 0; i < count; ++i)
        {
            const std::wstring item = g_Inifile.GetString(section, IniIndexedKey(KEY_ITEM_PREFIX, i).c_str(), L"");
            if (KeyCodeOf(item) == key)
                return;
        }
    }
    g_Inifile.WriteString(section, IniIndexedKey(KEY_ITEM_PREFIX, count).c_str(), entry);
    g_Inifile.WriteInt(count + 1, section, KEY_COUNT);
}

void SaveData_CL::MigrateSettings()
{
    MigrateSettings(IsDirect2DAvailable() != 0, ProbeStoredDumpPage);
}

void SaveData_CL::MigrateSettings(bool direct2DAvailable, const std::function<bool()>& direct2DDrawsInTime)
{
    std::wstring version = g_Inifile.GetString(SECTION_VERSION, KEY_VERSION, SETTINGS_VERSION_OLDEST);
    auto reach = [&](const wchar_t* stepVersion) {
        version = stepVersion;
        g_Inifile.WriteString(SECTION_VERSION, KEY_VERSION, stepVersion);
    };
    for (const MigrationStep_ST& step : MIGRATION_STEPS)
    {
        if (!(version < step.version))
            continue;
        if (GuardHolds(step.guard))
        {
            for (const KeyEntry_ST& entry : step.entries)
                AddKeyEntry(step.mode, entry.section, entry.entry);
        }
        reach(step.version);
    }
    if (version < COLOR_STYLE_RENUMBERED)
    {
        if (g_Inifile.GetInt(SECTION_DISP_INFO, KEY_COLOR_STYLE, DEFAULT_COLOR_STYLE) == 1)
            g_Inifile.WriteInt(2, SECTION_DISP_INFO, KEY_COLOR_STYLE);
        reach(COLOR_STYLE_RENUMBERED);
    }
    if (version < SETTINGS_VERSION_CURRENT)
        reach(SETTINGS_VERSION_CURRENT);

    // Fix-ups of every start: a back end that this system cannot run is switched off. A
    // file that names none gets Direct2D only where a page drawn with it came out in time.
    if (g_Inifile.GetString(SECTION_DISP_INFO, KEY_RENDER_BACKEND, L"").empty())
        g_Inifile.WriteInt(direct2DAvailable && direct2DDrawsInTime() ? 1 : 0, SECTION_DISP_INFO, KEY_RENDER_BACKEND);
    else if (g_Inifile.GetInt(SECTION_DISP_INFO, KEY_RENDER_BACKEND, 0) != 0 && !direct2DAvailable)
        g_Inifile.WriteInt(0, SECTION_DISP_INFO, KEY_RENDER_BACKEND);
    if (g_Inifile.GetString(SECTION_DISP_INFO, KEY_HEX_CHIP_RENDER, L"").empty())
        g_Inifile.WriteInt(1, SECTION_DISP_INFO, KEY_HEX_CHIP_RENDER);
}

void SaveData_CL::LoadSettings()
{
    const std::wstring defaultFamily = DefaultFontFamily();
    displayEncoding = GetIntInRange(SECTION_DISP_INFO, KEY_CHAR_SET, DEFAULT_CHAR_SET, 0, TEXT_ENCODING_COUNT - 1);
    colorStyle = GetIntInRange(SECTION_DISP_INFO, KEY_COLOR_STYLE, DEFAULT_COLOR_STYLE, 0, DUMP_COLOR_STYLE_COUNT - 1);
    renderBackend = g_Inifile.GetInt(SECTION_DISP_INFO, KEY_RENDER_BACKEND, DEFAULT_RENDER_BACKEND) != 0 ? 1 : 0;
    hexChipRender = IsHexChipRenderEnabled() ? 1 : 0;
    backupGenerations = GetIntInRange(SECTION_DISP_INFO, KEY_BACKUP_GENERATION, DEFAULT_BACKUP_GENERATION, 0,
                                      BACKUP_GENERATION_MAX);
    fontFamily = g_Inifile.GetString(SECTION_DISP_INFO, KEY_FONT_FAMILY, defaultFamily.c_str());
    if (fontFamily.empty())
        fontFamily = defaultFamily;
    fontSize = GetIntInRange(SECTION_DISP_INFO, KEY_FONT_SIZE, DEFAULT_FONT_SIZE, 1, FONT_SIZE_MAX);
    fontWeight = GetIntInRange(SECTION_DISP_INFO, KEY_FONT_WEIGHT, DEFAULT_FONT_WEIGHT, 1, FONT_WEIGHT_MAX);
    fontItalic = g_Inifile.GetInt(SECTION_DISP_INFO, KEY_FONT_ITALIC, 0) != 0 ? 1 : 0;

    inputModeOverwrite = g_Inifile.GetInt(SECTION_EDIT, KEY_INPUT_MODE_OVERWRITE, 0) != 0 ? 1 : 0;

    // The recent-file commands reach ten entries; more stored ones are never shown.
    openHistory.clear();
    const int historyCount =
        std::min(std::max(g_Inifile.GetInt(SECTION_OPEN_HISTORY, KEY_COUNT, 0), 0), OPEN_HISTORY_MAX);
    for (int i = 0; i < historyCount; ++i)
        openHistory.push_back(
            g_Inifile.GetString(SECTION_OPEN_HISTORY, IniIndexedKey(KEY_ITEM_PREFIX, i).c_str(), L""));

    // The dump view copies face and metrics from here, so the face must be the stored one.
    dumpStyle.SetColorStyle(colorStyle);
    dumpStyle.SetFontFace(fontFamily, fontWeight, fontItalic);
    dumpStyle.MeasureFont(static_cast<float>(fontSize));

    LoadToolbarList();
}

void SaveData_CL::LoadToolbarList()
{
    toolbarCommands.clear();
    const int count = g_Inifile.GetInt(SECTION_TOOLBAR, KEY_COUNT, TOOLBAR_COUNT_DEFAULT_LIST);
    if (count < 0 || count > TOOLBAR_LIST_MAX)
    {
        GetDefaultToolbarCommands(toolbarCommands);
        return;
    }
    for (int i = 0; i < count; ++i)
        toolbarCommands.push_back(g_Inifile.GetInt(SECTION_TOOLBAR, IniIndexedKey(KEY_ITEM_PREFIX, i).c_str(), 0));
}

void SaveData_CL::AddOpenHistory(const std::wstring& path)
{
    for (size_t i = 0; i < openHistory.size(); ++i)
    {
        if (openHistory[i] == path || i + 1 == static_cast<size_t>(OPEN_HISTORY_MAX))
        {
            openHistory.erase(openHistory.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    openHistory.insert(openHistory.begin(), path);
    g_Inifile.WriteInt(static_cast<int>(openHistory.size()), SECTION_OPEN_HISTORY, KEY_COUNT);
    for (size_t i = 0; i < openHistory.size(); ++i)
        g_Inifile.WriteString(SECTION_OPEN_HISTORY, IniIndexedKey(KEY_ITEM_PREFIX, static_cast<int>(i)).c_str(),
                              openHistory[i].c_str());
}
