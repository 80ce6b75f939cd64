#pragma once
// Sections, keys and defaults of "Corvelnaut.ini" that the editor reads while it starts,
// with the ranges outside which a stored value counts as damaged and its default is used.
#include <cstdint>

#include "editor/core/encoders/HexToString.h"

// [APP_INFO]
constexpr const wchar_t* SECTION_APP_INFO = L"APP_INFO";
constexpr const wchar_t* KEY_RAND_SEED = L"rand_seed";

// [VERSION]
constexpr const wchar_t* SECTION_VERSION = L"VERSION";
constexpr const wchar_t* KEY_VERSION = L"version";
constexpr const wchar_t* SETTINGS_VERSION_OLDEST = L"1.0.1";
constexpr const wchar_t* SETTINGS_VERSION_CURRENT = L"1.3.0";

// Key sections (their items are "<virtual-key code>,<command>").
constexpr const wchar_t* SECTION_KEY_NORMAL = L"KEY_NORMAL";
constexpr const wchar_t* SECTION_KEY_CTRL = L"KEY_CTRL";
constexpr const wchar_t* SECTION_KEY_SHIFT = L"KEY_SHIFT";
constexpr const wchar_t* SECTION_KEY_CTRL_SHIFT = L"KEY_CTRL_SHIFT";
// A key section holds at most one entry per table slot; a larger count is damage.
constexpr int KEY_SECTION_COUNT_MAX = 1024;

// Lists: "count" and "item" + index.
constexpr const wchar_t* KEY_COUNT = L"count";
constexpr const wchar_t* KEY_ITEM_PREFIX = L"item";

// [DISP_INFO]
constexpr const wchar_t* SECTION_DISP_INFO = L"DISP_INFO";
constexpr const wchar_t* KEY_COLOR_STYLE = L"ColorStyle";
constexpr int DEFAULT_COLOR_STYLE = 0;
constexpr const wchar_t* KEY_RENDER_BACKEND = L"render_backend";
constexpr int DEFAULT_RENDER_BACKEND = 0;
constexpr const wchar_t* KEY_HEX_CHIP_RENDER = L"hex_chip_render";
constexpr int DEFAULT_HEX_CHIP_RENDER = 1;
constexpr const wchar_t* KEY_CHAR_SET = L"CharSet";
constexpr int DEFAULT_CHAR_SET = TEXT_ENCODING_SJIS;
constexpr const wchar_t* KEY_BACKUP_GENERATION = L"BackupGeneration";
constexpr int DEFAULT_BACKUP_GENERATION = 1;
constexpr int BACKUP_GENERATION_MAX = 5;
constexpr const wchar_t* KEY_FONT_FAMILY = L"font_family";
constexpr const wchar_t* KEY_FONT_SIZE = L"font";
constexpr int DEFAULT_FONT_SIZE = 11;
constexpr int FONT_SIZE_MAX = 256;
constexpr const wchar_t* KEY_FONT_WEIGHT = L"font_weight";
constexpr int DEFAULT_FONT_WEIGHT = 400;
constexpr int FONT_WEIGHT_MAX = 1000;
constexpr const wchar_t* KEY_FONT_ITALIC = L"font_italic";
constexpr const wchar_t* KEY_WINDOW_RECT = L"WindowRect";
constexpr int DEFAULT_WINDOW_WIDTH = 720;
constexpr int DEFAULT_WINDOW_HEIGHT = 780;
constexpr const wchar_t* KEY_SPLIT = L"split";
constexpr int DEFAULT_SPLIT = 200;

// [EDIT]
constexpr const wchar_t* SECTION_EDIT = L"EDIT";
constexpr const wchar_t* KEY_INPUT_MODE_OVERWRITE = L"InputModeOverwrite";

// [OPEN_HISTORY]: newest first; the recent-file commands reach ten entries.
constexpr const wchar_t* SECTION_OPEN_HISTORY = L"OPEN_HISTORY";
constexpr int OPEN_HISTORY_MAX = 10;

// [TOOLBAR]: count -1 (or missing) is the built-in list.
constexpr const wchar_t* SECTION_TOOLBAR = L"TOOLBAR";
constexpr int TOOLBAR_COUNT_DEFAULT_LIST = -1;
// More entries than any toolbar the settings page can build: damage.
constexpr int TOOLBAR_LIST_MAX = 1024;

// The stored integer when it lies in [low, high], else fallback.
int GetIntInRange(const wchar_t* section, const wchar_t* key, int fallback, int low, int high);
// DISP_INFO "hex_chip_render" as a flag (default 1).
bool IsHexChipRenderEnabled();
