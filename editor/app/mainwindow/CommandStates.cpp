/*
 * Works out which commands are enabled from a snapshot of plain numbers. A constant table pairs
 * each command with a condition, a helper evaluates one condition against the snapshot, and the
 * last function walks the table and stores each answer at its rule's index. The flags carry no
 * command identifier, so flag i means something only together with rule i of the same table.
 */
#include "editor/app/mainwindow/CommandStates.h"

#include "editor/core/executor/CommandIds.h"

const CommandRules_T& CommandRules()
{
    // Built on the first call and shared by reference afterwards. The row count must match
    // COMMAND_RULES: a missing row would leave a zero-filled rule at the end, a surplus one does
    // not compile.
    static const CommandRules_T rules = {{
        {CMD_FILE_NEW, Enable::ALWAYS, true, true},
        {CMD_FILE_OPEN, Enable::ALWAYS, true, true},
        {CMD_GREP, Enable::ALWAYS, true, true},
        {CMD_APP_SETTINGS, Enable::ALWAYS, true, true},
        {CMD_SUPPORT_SITE, Enable::ALWAYS, true, true},
        {CMD_FILE_SAVE, Enable::MODIFIED, true, true},
        {CMD_FILE_SAVE_DUMP_IMAGE, Enable::CONTENT, false, true},
        {CMD_EDIT_UNDO, Enable::UNDO, true, true},
        {CMD_EDIT_REDO, Enable::REDO, true, true},
        {CMD_EDIT_CUT, Enable::SELECTION, true, true},
        {CMD_EDIT_COPY, Enable::SELECTION, true, true},
        {CMD_EDIT_FILL, Enable::SELECTION, true, true},
        {CMD_EDIT_PASTE, Enable::CLIPBOARD, true, true},
        {CMD_EDIT_TEXT_INPUT, Enable::NO_SELECTION, false, true},
        {CMD_SEARCH, Enable::CONTENT, true, true},
        {CMD_MISMATCH_SEARCH, Enable::CONTENT, true, true},
        {CMD_REPLACE, Enable::CONTENT, true, true},
        {CMD_COMPARE, Enable::CONTENT, true, true},
        {CMD_MOVE_GOTO_ADDRESS, Enable::CONTENT, true, true},
        {CMD_MOVE_GOTO_RELATIVE, Enable::CONTENT, true, true},
        {CMD_SEARCH_PREV, Enable::HIT_BEFORE, true, true},
        {CMD_MISMATCH_PREV, Enable::HIT_BEFORE, true, true},
        {CMD_SEARCH_NEXT, Enable::HIT_AFTER, true, true},
        {CMD_MISMATCH_NEXT, Enable::HIT_AFTER, true, true},
        {CMD_WATCH_ADD, Enable::BEFORE_END, true, true},
        {CMD_WATCH_PREV, Enable::WATCH_BEFORE, true, true},
        {CMD_WATCH_NEXT, Enable::WATCH_AFTER, true, true},
        {CMD_WATCH_SAVE, Enable::WATCHES, false, true},
        {CMD_MOVE_FILE_TOP, Enable::AFTER_START, true, true},
        {CMD_MOVE_FILE_END, Enable::BEFORE_END, true, true},
        {CMD_EDIT_SELECT_ALL, Enable::NOT_EMPTY, true, true},
    }};
    return rules;
}

namespace
{
bool Holds(Enable when, const DocumentSnapshot_ST& d)
{
    // Both tests look at the selection's start, not its end. With 16 bytes and the caret at 16,
    // the backward commands are enabled and the forward ones are not; with all 16 bytes selected
    // from 0 it is the reverse. In an empty document both are false.
    const bool afterStart = d.selectionStart > 0;
    const bool beforeEnd = d.selectionStart < d.documentSize;
    switch (when)
    {
    case Enable::ALWAYS:
        return true;
    case Enable::MODIFIED:
        return d.modified != 0;
    case Enable::UNDO:
        return d.undoCount > 0;
    case Enable::REDO:
        return d.redoCount > 0;
    case Enable::SELECTION:
        return d.selectionLength > 0;
    case Enable::NO_SELECTION:
        return d.selectionLength == 0;
    case Enable::CLIPBOARD:
        return d.clipboardDataSize > 0;
    case Enable::CONTENT:
        return d.documentSize > 0;
    case Enable::HIT_BEFORE:
        return afterStart && d.searchPatternLength > 0;
    case Enable::HIT_AFTER:
        return beforeEnd && d.searchPatternLength > 0;
    case Enable::AFTER_START:
        return afterStart;
    case Enable::BEFORE_END:
        return beforeEnd;
    case Enable::WATCH_BEFORE:
        return afterStart && d.watchCount > 0;
    case Enable::WATCH_AFTER:
        return beforeEnd && d.watchCount > 0;
    case Enable::WATCHES:
        return d.watchCount > 0;
    case Enable::NOT_EMPTY:
        return d.documentSize != 0;
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above; such a
    // rule leaves its command enabled.
    return true;
}
}

CommandFlags_T ComputeCommandStates(const DocumentSnapshot_ST& snapshot)
{
    // Starts uninitialised; the loop fills it completely because both arrays have COMMAND_RULES
    // elements.
    CommandFlags_T flags;
    const CommandRules_T& rules = CommandRules();
    for (int i = 0; i < COMMAND_RULES; ++i)
        flags[i] = Holds(rules[i].when, snapshot) ? 1 : 0;
    return flags;
}
