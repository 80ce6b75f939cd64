#pragma once
// Which menu items and toolbar buttons are enabled, from a snapshot of the document's
// state. Display-free: the main window applies the flags to its menu and toolbar.
#include <array>
#include <cstdint>

struct DocumentSnapshot_ST
{
    int64_t selectionStart = 0;   // the caret offset when nothing is selected
    int64_t selectionLength = 0;
    int64_t documentSize = 0;
    int64_t undoCount = 0;
    int64_t redoCount = 0;
    int64_t clipboardDataSize = 0;  // bytes a paste would insert
    int searchPatternLength = 0;
    int watchCount = 0;
    int modified = 0;
};

// When a command is enabled. S is the selection start, L its length, Z the size.
enum class Enable
{
    ALWAYS,
    MODIFIED,
    UNDO,             // something to undo
    REDO,
    SELECTION,        // L > 0
    NO_SELECTION,     // L = 0
    CLIPBOARD,        // something to paste
    CONTENT,          // Z > 0
    HIT_BEFORE,       // S > 0 and a search pattern
    HIT_AFTER,        // S < Z and a search pattern
    AFTER_START,      // S > 0
    BEFORE_END,       // S < Z
    WATCH_BEFORE,     // S > 0 and watch points
    WATCH_AFTER,      // S < Z and watch points
    WATCHES,
    NOT_EMPTY,        // Z != 0
};

// One enable rule: the command, when it is enabled, and whether the rule applies to the
// toolbar and to the menu.
struct CommandRule_ST
{
    int command;
    Enable when;
    bool toolbar;
    bool menu;
};

constexpr int COMMAND_RULES = 31;
typedef std::array<CommandRule_ST, COMMAND_RULES> CommandRules_T;
typedef std::array<int, COMMAND_RULES> CommandFlags_T;

// The rules in a fixed order; commands without a rule are never disabled.
const CommandRules_T& CommandRules();
// 1 (enabled) or 0 per rule, in the order of CommandRules.
CommandFlags_T ComputeCommandStates(const DocumentSnapshot_ST& snapshot);
