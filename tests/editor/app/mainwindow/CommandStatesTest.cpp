// Which commands are enabled in which document state, and the status bar's texts.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "editor/app/mainwindow/CommandStates.h"
#include "editor/app/mainwindow/StatusTexts.h"
#include "editor/core/executor/CommandIds.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// Turns document snapshots into the set of commands switched off and compares it with complete
// lists, so a command wrongly enabled fails as surely as one wrongly disabled. The rule table
// itself is checked for duplicate commands and for the entries kept off the toolbar. The last test
// feeds positions, lengths and document sizes to the status bar formatters. Everything works on
// plain values, with no window involved.
std::set<int> DisabledCommands(const DocumentSnapshot_ST& snapshot)
{
    // The flags run parallel to the rules: flag i belongs to the command of rule i, so the two
    // must keep the same order and length.
    const CommandFlags_T flags = ComputeCommandStates(snapshot);
    std::set<int> disabled;
    for (size_t i = 0; i < flags.size(); ++i)
    {
        if (!flags[i])
            disabled.insert(CommandRules()[i].command);
    }
    return disabled;
}

// A caret is a selection of length 0, so its position goes into selectionStart. All other fields
// keep the snapshot's defaults until a case sets them.
DocumentSnapshot_ST Document(int64_t size, int64_t caret, int64_t selected = 0)
{
    DocumentSnapshot_ST d;
    d.documentSize = size;
    d.selectionStart = caret;
    d.selectionLength = selected;
    return d;
}

struct StateCase
{
    const char* name;
    DocumentSnapshot_ST snapshot;
    std::set<int> disabled;
};

TEST(CommandStates, EachDocumentStateEnablesItsCommands)
{
    // Unsaved changes and a non-empty undo history take save and undo out of the disabled list,
    // compared with the plain document.
    DocumentSnapshot_ST modified = Document(100, 40);
    modified.modified = 1;
    modified.undoCount = 3;
    // Caret in the middle, so searching is possible both ways. The selection enables cut, copy and
    // fill, and it is the one state here that disables text input.
    DocumentSnapshot_ST searched = Document(100, 40, 8);
    searched.searchPatternLength = 4;
    searched.clipboardDataSize = 8;
    searched.redoCount = 1;
    // The caret stands behind the last byte, offset 100 of 100. Searching backwards and going to
    // the previous watch point remain possible, while adding a watch point and everything that
    // leads forward are off.
    DocumentSnapshot_ST watched = Document(100, 100);
    watched.watchCount = 2;
    watched.searchPatternLength = 1;

    // With size 0 the caret is at the start and at the end at once, so both moves are off. Text
    // input is not in the list: typing is how an empty document gets its first bytes.
    const std::set<int> emptyDocument = {CMD_FILE_SAVE,      CMD_FILE_SAVE_DUMP_IMAGE, CMD_EDIT_UNDO,
                                         CMD_EDIT_REDO,      CMD_EDIT_CUT,             CMD_EDIT_COPY,
                                         CMD_EDIT_FILL,      CMD_EDIT_PASTE,           CMD_SEARCH,
                                         CMD_MISMATCH_SEARCH, CMD_REPLACE,             CMD_COMPARE,
                                         CMD_MOVE_GOTO_ADDRESS, CMD_MOVE_GOTO_RELATIVE, CMD_SEARCH_PREV,
                                         CMD_MISMATCH_PREV,  CMD_SEARCH_NEXT,          CMD_MISMATCH_NEXT,
                                         CMD_WATCH_ADD,      CMD_WATCH_PREV,           CMD_WATCH_NEXT,
                                         CMD_WATCH_SAVE,     CMD_MOVE_FILE_TOP,        CMD_MOVE_FILE_END,
                                         CMD_EDIT_SELECT_ALL};
    const StateCase cases[] = {
        {"new untitled document", Document(0, 0), emptyDocument},
        {"caret at the start, nothing searched",
         Document(100, 0),
         {CMD_FILE_SAVE, CMD_EDIT_UNDO, CMD_EDIT_REDO, CMD_EDIT_CUT, CMD_EDIT_COPY, CMD_EDIT_FILL, CMD_EDIT_PASTE,
          CMD_SEARCH_PREV, CMD_MISMATCH_PREV, CMD_SEARCH_NEXT, CMD_MISMATCH_NEXT, CMD_WATCH_PREV, CMD_WATCH_NEXT,
          CMD_WATCH_SAVE, CMD_MOVE_FILE_TOP}},
        {"modified with something to undo",
         modified,
         {CMD_EDIT_REDO, CMD_EDIT_CUT, CMD_EDIT_COPY, CMD_EDIT_FILL, CMD_EDIT_PASTE, CMD_SEARCH_PREV,
          CMD_MISMATCH_PREV, CMD_SEARCH_NEXT, CMD_MISMATCH_NEXT, CMD_WATCH_PREV, CMD_WATCH_NEXT, CMD_WATCH_SAVE}},
        {"a selection, a search pattern and clipboard data",
         searched,
         {CMD_FILE_SAVE, CMD_EDIT_UNDO, CMD_EDIT_TEXT_INPUT, CMD_WATCH_PREV, CMD_WATCH_NEXT, CMD_WATCH_SAVE}},
        {"caret at the end with watch points",
         watched,
         {CMD_FILE_SAVE, CMD_EDIT_UNDO, CMD_EDIT_REDO, CMD_EDIT_CUT, CMD_EDIT_COPY, CMD_EDIT_FILL, CMD_EDIT_PASTE,
          CMD_SEARCH_NEXT, CMD_MISMATCH_NEXT, CMD_WATCH_ADD, CMD_WATCH_NEXT, CMD_MOVE_FILE_END}},
    };
    for (const StateCase& c : cases)
    {
        // Adds the state's name to a failure, which would otherwise show only two sets of numbers.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.disabled, DisabledCommands(c.snapshot));
    }
}

TEST(CommandStates, EveryRuleNamesADifferentCommandAndTheDialogOnlyOnesStayOffTheToolbar)
{
    std::set<int> commands;
    std::set<int> menuOnly;
    for (const CommandRule_ST& rule : CommandRules())
    {
        commands.insert(rule.command);
        EXPECT_TRUE(rule.menu);
        if (!rule.toolbar)
            menuOnly.insert(rule.command);
    }
    // The set drops duplicates, so the sizes agree only if no command has two rules.
    EXPECT_EQ(static_cast<size_t>(COMMAND_RULES), commands.size());
    EXPECT_EQ((std::set<int>{CMD_FILE_SAVE_DUMP_IMAGE, CMD_EDIT_TEXT_INPUT, CMD_WATCH_SAVE}), menuOnly);
}

struct TextCase
{
    int64_t start;
    int64_t length;
    int64_t documentSize;
    const wchar_t* text;
};

// Every address of one document takes the width of its addresses: 8 digits below 4 GiB,
// 16 from there on, at offset 0 as at the end.
TEST(StatusTexts, CaretAndSelectionTakeTheWidthOfTheDocumentsAddresses)
{
    const int64_t fourGiB = 0x100000000LL;
    // The end shown is the last selected byte: 0x10 + 0x20 - 1 = 0x2F, followed by the length in
    // decimal and hex. Length 0 shows one address and length 1 the same address twice. In the row
    // starting at 0xFFFFFFF0 the end passes 32 bits: 0xFFFFFFF0 + 0x20 - 1 = 0x10000000F.
    const TextCase cases[] = {
        {0, 0, 0, L"0x00000000"},
        {0x1234, 0, 0x2000, L"0x00001234"},
        {0xFFFFFFFFLL, 0, fourGiB - 1, L"0xFFFFFFFF"},
        {0, 0, fourGiB - 1, L"0x00000000"},
        {0, 0, fourGiB, L"0x0000000000000000"},
        {fourGiB, 0, fourGiB, L"0x0000000100000000"},
        {0x10, 0, 5 * fourGiB, L"0x0000000000000010"},
        {0x10, 0x20, 0x100, L"0x00000010 - 0x0000002F (32 : 0x20)"},
        {0x10, 0x20, fourGiB + 1, L"0x0000000000000010 - 0x000000000000002F (32 : 0x20)"},
        {0xFFFFFFF0LL, 0x20, fourGiB + 0x10, L"0x00000000FFFFFFF0 - 0x000000010000000F (32 : 0x20)"},
        {5, 1, 6, L"0x00000005 - 0x00000005 (1 : 0x1)"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(c.text, FormatSelectionText(c.start, c.length, c.documentSize)) << Utf8(c.text);
    EXPECT_EQ(L"0(Byte)", FormatSizeText(0));
    // 5 * 1024 * 1024 * 1024, a size that does not fit in 32 bits.
    EXPECT_EQ(L"5368709120(Byte)", FormatSizeText(5368709120LL));
}
}
