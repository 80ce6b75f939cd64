// The editor's dispatcher of messages from other programs, on a target that records what
// reaches it: every frame of the table that a program of the suite never sends is refused
// with nothing done; compare traffic counts only from the registered partner; what arrives
// while the document gate is closed (a job, a dialog or question) is kept in the gate's one
// queue or refused, never applied then, and kept frames run once the gate opens, in arrival
// order with the other requests and ahead of newer ones; a request to start comparing or a
// search's piece is refused then as busy.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "editor/app/mainwindow/DocumentGate.h"
#include "editor/app/messages/EditorMessageTarget.h"
#include "editor/app/messages/MessageNumbers.h"
#include "editor/app/messages/MyWmCopyDataHelper.h"
#include "editor/app/startup/SaveData.h"
#include "tests/editor/app/messages/Frames.h"
#include "tests/support/WindowTestHelpers.h"

using namespace frametest;

namespace
{

class RecordingTarget : public EditorMessageTarget_IF
{
public:
    DocumentGate_CL& Gate() override { return gate; }
    HWND GetMainWindowHandle() override { return nullptr; }
    void ServeExchangeBlock(int32_t block, int64_t start, int64_t length) override
    {
        calls.push_back("exchange " + std::to_string(block) + " " + std::to_string(start) + " " +
                        std::to_string(length));
    }
    void SetCompareMode(bool on, int32_t slot) override
    {
        calls.push_back(std::string("compare ") + (on ? "on " : "off ") + std::to_string(slot));
    }
    void SyncScroll(int64_t first, int64_t caret) override
    {
        calls.push_back("scroll " + std::to_string(first) + " " + std::to_string(caret));
    }
    void ServeCompareMapping(int64_t offset, int64_t length) override
    {
        calls.push_back("mapping " + std::to_string(offset) + " " + std::to_string(length));
    }
    void SelectRange(int64_t address, int64_t length) override
    {
        calls.push_back("select " + std::to_string(address) + " " + std::to_string(length));
    }
    void JumpTo(int64_t offset) override { calls.push_back("jump " + std::to_string(offset)); }

    // A job uses the document; a dialog or question stands.
    bool busy = false;
    bool dialog = false;
    std::vector<std::string> calls;
    DocumentGate_CL gate{{[this] { return busy; }, [] { return false; }, [this] { return dialog; }, nullptr}};
};

std::wstring UniqueName(const wchar_t* what)
{
    static int counter = 0;
    return L"DispatchTest-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) + what;
}

class Dispatch : public WindowTest
{
protected:
    void SetUp() override
    {
        state.registry = state.registryManager.OpenAndClaimSlot();
        state.ownRecord = state.registryManager.OwnRecord();
        ASSERT_TRUE(state.ownRecord);
        receiver = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        SetWindowLongPtrW(receiver, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetWindowLongPtrW(receiver, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Dispatch::ReceiverProc));
        partnerWindow = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        // A window of another process: the desktop's.
        stranger = GetDesktopWindow();
        DWORD strangerProcess = 0;
        GetWindowThreadProcessId(stranger, &strangerProcess);
        ASSERT_NE(GetCurrentProcessId(), strangerProcess);
    }
    void TearDown() override
    {
        DestroyWindow(receiver);
        DestroyWindow(partnerWindow);
        WindowTest::TearDown();
    }

    // A record of the test registry for a second editor, published with the window.
    int AddEditor(HWND window)
    {
        Mutex_CL::Lock_CL lock(state.registryManager);
        InstanceRecord_ST* record = ClaimFreeRecord(*state.registry);
        EXPECT_TRUE(record);
        PublishWindowAndPath(*record, window, L"");
        return record->slot;
    }
    void ComparingWith(int slot)
    {
        state.compareOn = 1;
        state.partnerRecord = &state.registry->records[slot];
    }
    LRESULT Deliver(const Frame& frame, HWND sender)
    {
        return DeliverBytes(frame.bytes, sender, WMCOPYDATA_SIGNATURE, static_cast<DWORD>(frame.bytes.size()));
    }
    // Sent from another thread, as frames of other programs arrive; the test thread takes
    // it in its message loop.
    LRESULT DeliverBytes(const std::vector<uint8_t>& bytes, HWND sender, ULONG_PTR tag, DWORD count)
    {
        COPYDATASTRUCT data = {tag, count, const_cast<uint8_t*>(bytes.data())};
        std::atomic<bool> done(false);
        LRESULT answer = 0;
        std::thread other([&] {
            answer = SendMessageW(receiver, WM_COPYDATA, reinterpret_cast<WPARAM>(sender),
                                  reinterpret_cast<LPARAM>(&data));
            done = true;
        });
        EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
        other.join();
        return answer;
    }
    // This editor sending itself a frame (ending its own comparison does).
    LRESULT DeliverFromSelf(const Frame& frame)
    {
        COPYDATASTRUCT data = {WMCOPYDATA_SIGNATURE, static_cast<DWORD>(frame.bytes.size()),
                               const_cast<uint8_t*>(frame.bytes.data())};
        return SendMessageW(receiver, WM_COPYDATA, reinterpret_cast<WPARAM>(receiver), reinterpret_cast<LPARAM>(&data));
    }
    static LRESULT CALLBACK ReceiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<Dispatch*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_COPYDATA && self)
            return self->helper.OnCopyData(wParam, reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        // A request of another kind that waited at the gate with the frames.
        if (message == WM_COMMAND && self)
        {
            self->target.calls.push_back("command " + std::to_string(LOWORD(wParam)));
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    SaveData_CL state{UniqueName(L"-Main").c_str(), UniqueName(L"-SharedMemory").c_str()};
    RecordingTarget target;
    MyWmCopyDataHelper_CL helper{target, state};
    HWND receiver = nullptr;
    HWND partnerWindow = nullptr;
    HWND stranger = nullptr;
};

TEST_F(Dispatch, FramesNoProgramOfTheSuiteSendsAreRefusedWithNothingDone)
{
    const int partner = AddEditor(partnerWindow);
    const int idle = AddEditor(partnerWindow);
    {
        Mutex_CL::Lock_CL lock(state.registryManager);
        ReleaseRecord(state.registry->records[idle]);
    }
    for (const BadFrame& c : BadFrames(static_cast<int16_t>(partner), static_cast<int16_t>(idle), state.ownRecord->slot))
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FALSE, DeliverBytes(c.frame.bytes, partnerWindow, c.tag, c.cbData));
        EXPECT_TRUE(target.calls.empty()) << target.calls.front();
        target.calls.clear();
    }
    EXPECT_EQ(0, state.compareOn);
}

TEST_F(Dispatch, AGrepRangeAndAJumpReachTheEditorFromAnyone)
{
    EXPECT_EQ(TRUE, Deliver(Grep(0x10, 0x20), stranger));
    helper.OnGotoOffset(0x10, 0x1);
    EXPECT_EQ((std::vector<std::string>{"select 16 32", "jump 4294967312"}), target.calls);
}

struct PartnerCase
{
    const char* name;
    Frame frame;
    const char* call;
};

TEST_F(Dispatch, CompareTrafficCountsOnlyFromTheRegisteredPartner)
{
    const int partner = AddEditor(partnerWindow);
    // Another process cannot start a comparison in the name of an editor of this process.
    EXPECT_EQ(FALSE, Deliver(CompareMode(1, static_cast<int16_t>(partner)), stranger));
    EXPECT_TRUE(target.calls.empty());
    EXPECT_EQ(TRUE, Deliver(CompareMode(1, static_cast<int16_t>(partner)), partnerWindow));
    EXPECT_EQ((std::vector<std::string>{"compare on " + std::to_string(partner)}), target.calls);
    target.calls.clear();
    ComparingWith(partner);

    // While comparing, a second comparison is refused.
    const int third = AddEditor(partnerWindow);
    EXPECT_EQ(FALSE, Deliver(CompareMode(1, static_cast<int16_t>(third)), partnerWindow));

    const PartnerCase cases[] = {
        {"exchange block", Exchange(1, 64, 12800), "exchange 1 64 12800"},
        {"scroll", Scroll(320, 330), "scroll 320 330"},
        {"compare mapping", Mapping(1048576, 1048576), "mapping 1048576 1048576"},
        {"compare off", CompareMode(0, 0), "compare off 0"},
    };
    for (const PartnerCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FALSE, Deliver(c.frame, stranger));
        EXPECT_TRUE(target.calls.empty());
        EXPECT_EQ(TRUE, Deliver(c.frame, partnerWindow));
        EXPECT_EQ((std::vector<std::string>{c.call}), target.calls);
        target.calls.clear();
    }
}

TEST_F(Dispatch, WhileTheWorkerRunsNothingIsAppliedAndKeptFramesFollowItsEnd)
{
    const int partner = AddEditor(partnerWindow);
    ComparingWith(partner);
    target.busy = true;
    EXPECT_EQ(TRUE, Deliver(Grep(0x100, 8), stranger));
    // Reading the document for the partner waits for no one: refused, a search's piece as
    // busy, so that the partner can say so.
    EXPECT_EQ(FALSE, Deliver(Exchange(1, 0, 64), partnerWindow));
    EXPECT_EQ(FALSE, Deliver(Scroll(0, 8), partnerWindow));
    EXPECT_EQ(WMCOPYDATA_ANSWER_BUSY, Deliver(Mapping(0, 64), partnerWindow));
    EXPECT_EQ(TRUE, Deliver(CompareMode(0, 0), partnerWindow));
    target.gate.RunHeld();
    EXPECT_TRUE(target.calls.empty());
    EXPECT_EQ(2u, target.gate.HeldCalls());

    target.busy = false;
    target.gate.RunHeld();
    EXPECT_EQ((std::vector<std::string>{"select 256 8", "compare off 0"}), target.calls);
    EXPECT_FALSE(target.gate.HasHeld());
}

TEST_F(Dispatch, KeptFramesRunInArrivalOrderWithTheOtherRequestsAndAheadOfNewerOnes)
{
    // A command held before a grep frame runs before it; a frame that comes once the gate is
    // open, while those still wait, queues behind them instead of overtaking them.
    target.busy = true;
    target.gate.Hold(receiver, WM_COMMAND, 324, 0);
    EXPECT_EQ(TRUE, Deliver(Grep(0x100, 16), stranger));
    target.busy = false;
    EXPECT_TRUE(target.gate.MustWait());
    EXPECT_EQ(TRUE, Deliver(Grep(0x200, 4), stranger));
    EXPECT_TRUE(target.calls.empty()) << "a newer request overtook the kept ones";

    target.gate.RunHeld();
    EXPECT_EQ((std::vector<std::string>{"command 324", "select 256 16", "select 512 4"}), target.calls);
    EXPECT_FALSE(target.gate.MustWait());
}

TEST_F(Dispatch, ARequestToCompareWhileTheWorkerRunsIsRefusedNotKept)
{
    // Its sender, the requester's target dialog, is gone by the time the job ends: kept, the
    // request would leave the requester comparing alone.
    const int partner = AddEditor(partnerWindow);
    target.busy = true;
    EXPECT_EQ(WMCOPYDATA_ANSWER_BUSY, Deliver(CompareMode(1, static_cast<int16_t>(partner)), partnerWindow));
    EXPECT_FALSE(target.gate.HasHeld());
    target.busy = false;
    target.gate.RunHeld();
    EXPECT_TRUE(target.calls.empty());

    EXPECT_EQ(TRUE, Deliver(CompareMode(1, static_cast<int16_t>(partner)), partnerWindow));
    EXPECT_EQ((std::vector<std::string>{"compare on " + std::to_string(partner)}), target.calls);
}

TEST_F(Dispatch, ADialogOrQuestionKeepsThePartnersSearchOutAndTheGrepRangeWaits)
{
    // Whoever opened it goes on with the document after the answer: neither a comparison that
    // would search at once nor a search's piece is served while it stands, and a range waits;
    // the partner's display is still served.
    const int partner = AddEditor(partnerWindow);
    target.dialog = true;
    EXPECT_EQ(WMCOPYDATA_ANSWER_BUSY, Deliver(CompareMode(1, static_cast<int16_t>(partner)), partnerWindow));
    ComparingWith(partner);
    EXPECT_EQ(WMCOPYDATA_ANSWER_BUSY, Deliver(Mapping(0, 64), partnerWindow));
    EXPECT_EQ(TRUE, Deliver(Exchange(1, 0, 64), partnerWindow));
    EXPECT_EQ(TRUE, Deliver(Grep(4, 2), stranger));
    EXPECT_EQ((std::vector<std::string>{"exchange 1 0 64"}), target.calls);

    target.dialog = false;
    target.calls.clear();
    target.gate.RunHeld();
    EXPECT_EQ(TRUE, Deliver(Mapping(0, 64), partnerWindow));
    EXPECT_EQ((std::vector<std::string>{"select 4 2", "mapping 0 64"}), target.calls);
}

TEST_F(Dispatch, AFloodDuringAJobIsBounded)
{
    target.busy = true;
    int accepted = 0;
    for (int i = 0; i < 40; ++i)
        accepted += Deliver(Grep(i, 1), stranger) == TRUE ? 1 : 0;
    EXPECT_EQ(16, accepted);
    EXPECT_EQ(16u, target.gate.HeldCalls());
    target.busy = false;
    target.gate.RunHeld();
    EXPECT_EQ(16u, target.calls.size());
    EXPECT_EQ("select 15 1", target.calls.back());
}

TEST_F(Dispatch, AKeptFrameIsCheckedAgainWhenItIsApplied)
{
    const int partner = AddEditor(partnerWindow);
    ComparingWith(partner);
    target.busy = true;
    EXPECT_EQ(TRUE, Deliver(CompareMode(0, 0), partnerWindow));
    // The comparison ended while the job ran: the kept frame no longer counts.
    state.compareOn = 0;
    state.partnerRecord = nullptr;
    target.busy = false;
    target.gate.RunHeld();
    EXPECT_TRUE(target.calls.empty());
}

TEST_F(Dispatch, AnEditorEndsItsOwnComparisonWithAFrameToItself)
{
    const int partner = AddEditor(partnerWindow);
    ComparingWith(partner);
    EXPECT_EQ(TRUE, DeliverFromSelf(CompareMode(0, 0)));
    EXPECT_EQ((std::vector<std::string>{"compare off 0"}), target.calls);
}
}
