// The editor's document gate on its own, with its state given by the test: which questions
// each reason for closing it answers, the end of the session, and its one queue: kept
// requests run oldest first and only while the gate is open, a request that closes it again
// runs to its end before the next, and newer requests queue behind older ones.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "editor/app/mainwindow/DocumentGate.h"

namespace
{
class Gate : public testing::Test
{
protected:
    bool job = false;
    bool search = false;
    bool modal = false;
    int heldTold = 0;
    std::vector<std::string> runs;
    DocumentGate_CL gate{{[this] { return job; }, [this] { return search; }, [this] { return modal; },
                          [this] { ++heldTold; }}};
};

struct ClosureCase
{
    const char* name;
    bool job, search, modal;
    bool mayRun, mayRead, servesPartner;
};

class AClosedGate : public Gate, public testing::WithParamInterface<ClosureCase>
{
};
}

TEST_P(AClosedGate, AnswersEachQuestionForItsReason)
{
    const ClosureCase& c = GetParam();
    job = c.job;
    search = c.search;
    modal = c.modal;
    EXPECT_EQ(c.mayRun, gate.MayRun());
    EXPECT_EQ(c.mayRead, gate.MayRead());
    EXPECT_EQ(c.servesPartner, gate.MayServePartner());
    EXPECT_EQ(!c.mayRun, gate.MustWait());
}

INSTANTIATE_TEST_SUITE_P(DocumentGate, AClosedGate,
                         testing::Values(ClosureCase{"open", false, false, false, true, true, true},
                                         // Its worker uses the document: not even read here.
                                         ClosureCase{"job", true, false, false, false, false, false},
                                         // The partner's search is the reader it serves.
                                         ClosureCase{"partner_search", false, true, false, false, true, true},
                                         ClosureCase{"dialog_or_question", false, false, true, false, true, false},
                                         ClosureCase{"search_and_dialog", false, true, true, false, true, false}),
                         [](const testing::TestParamInfo<ClosureCase>& info) { return std::string(info.param.name); });

TEST_F(Gate, TheSessionKeepsItClosedFromItsQuestionUntilItsDecisionAndForEverOnceItEnded)
{
    gate.BeginSessionWait();
    EXPECT_FALSE(gate.MayRun());
    gate.EndSessionWait();
    EXPECT_TRUE(gate.MayRun());
    gate.SetSessionMayEnd(true);
    EXPECT_FALSE(gate.MayRun());
    EXPECT_FALSE(gate.MayServePartner());
    gate.SetSessionMayEnd(false);
    EXPECT_TRUE(gate.MayRun());

    // Once the session has ended, nothing is kept: a frame is refused, a dropped file let go.
    gate.EndSession();
    EXPECT_FALSE(gate.MayRun());
    EXPECT_FALSE(gate.HoldCall([this] { runs.push_back("frame"); }));
    gate.Hold(nullptr, WM_DROPFILES, reinterpret_cast<WPARAM>(GlobalAlloc(GMEM_MOVEABLE, 64)), 0);
    EXPECT_FALSE(gate.HasHeld());
}

TEST_F(Gate, KeptRequestsRunOldestFirstOnlyWhileItIsOpen)
{
    job = true;
    ASSERT_TRUE(gate.HoldCall([this] { runs.push_back("first"); }));
    // The second closes the gate again: the third waits until it opens once more.
    ASSERT_TRUE(gate.HoldCall([this] {
        runs.push_back("second");
        modal = true;
    }));
    ASSERT_TRUE(gate.HoldCall([this] { runs.push_back("third"); }));
    EXPECT_EQ(3, heldTold);
    gate.RunHeld();
    EXPECT_TRUE(runs.empty());

    job = false;
    // Open, but older requests wait: a newer one must queue behind them.
    EXPECT_TRUE(gate.MayRun());
    EXPECT_TRUE(gate.MustWait());
    gate.RunHeld();
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), runs);
    EXPECT_TRUE(gate.HasHeld());

    modal = false;
    gate.RunHeld();
    EXPECT_EQ((std::vector<std::string>{"first", "second", "third"}), runs);
    EXPECT_FALSE(gate.MustWait());
}

TEST_F(Gate, AKeptRequestThatIsRunningPassesTheOnesBehindIt)
{
    // What the oldest request runs (a command that sends a close, say) is part of it, not a
    // newer request; and a request that runs a modal loop does not run the others inside it.
    ASSERT_TRUE(gate.HoldCall([this] {
        runs.push_back(gate.MustWait() ? "waited" : "passed");
        gate.RunHeld();
    }));
    ASSERT_TRUE(gate.HoldCall([this] { runs.push_back("next"); }));
    gate.RunHeld();
    EXPECT_EQ((std::vector<std::string>{"passed", "next"}), runs);
}

TEST_F(Gate, FramesKeptAreBounded)
{
    job = true;
    for (size_t i = 0; i < DocumentGate_CL::HELD_CALLS_MAX; ++i)
        EXPECT_TRUE(gate.HoldCall([] {}));
    EXPECT_FALSE(gate.HoldCall([] {}));
    EXPECT_EQ(DocumentGate_CL::HELD_CALLS_MAX, gate.HeldCalls());
}
