// Commands whose dialogs the editor's application supplies: which of them reach the
// installed dialog runner, when, and that each is handled with or without a runner.
#include <gtest/gtest.h>

#include <vector>

#include "editor/core/executor/CommandIds.h"
#include "tests/editor/core/support/ExecutorTestModel.h"

namespace
{
struct DialogCase
{
    const char* name;
    int command;
    std::string document;
    int32_t editProhibited;
    bool runs;
};

class DialogCommands : public testing::TestWithParam<DialogCase>
{
};

TEST_P(DialogCommands, ReachTheRunnerWhenTheyApply)
{
    const DialogCase& c = GetParam();
    ScratchFolder folder;
    ExecutorTestModel view;
    view.OpenBytes(folder, c.document);
    view.m_EditProhibited = c.editProhibited;
    std::vector<int> ran;
    view.action->SetDialogRunner([&ran](int command) { ran.push_back(command); });

    EXPECT_EQ(1, view.action->ExecuteCommand(c.command));
    EXPECT_EQ(c.runs ? std::vector<int>{c.command} : std::vector<int>{}, ran);
    EXPECT_EQ(c.document, view.Bytes());

    // Without a runner the command is still handled, so the main window does not run it again.
    view.action->SetDialogRunner(nullptr);
    EXPECT_EQ(1, view.action->ExecuteCommand(c.command));
}

INSTANTIATE_TEST_SUITE_P(
    Executor, DialogCommands,
    testing::Values(DialogCase{"Replace", CMD_REPLACE, "ABCD", 0, true},
                    DialogCase{"ReplaceNeedsADocument", CMD_REPLACE, "", 0, false},
                    DialogCase{"ReplaceIsAnEdit", CMD_REPLACE, "ABCD", 1, false},
                    DialogCase{"GoTo", CMD_MOVE_GOTO_ADDRESS, "ABCD", 1, true},
                    DialogCase{"GoToOnAnEmptyDocument", CMD_MOVE_GOTO_ADDRESS, "", 0, true},
                    DialogCase{"RelativeGoTo", CMD_MOVE_GOTO_RELATIVE, "ABCD", 1, true}),
    [](const testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });
}
