// The WM_COPYDATA frame: what a sender puts on the wire, and what a receiver accepts from
// data it cannot trust (another tag, too few bytes, a length field that disagrees with the
// data received, numbers it does not know, fields cut short).
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "library/messaging/WmCopyDataHelper.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
constexpr uint32_t NUMBER_EMPTY = 9;
constexpr uint32_t NUMBER_PAIR = 7;

// Counts the EmptyMsg and PairMsg objects alive, so that tests can see whether a received message
// was deleted. Only the constructors written below raise it, so the count holds as long as these
// messages are not copied.
int g_liveMessages = 0;

class EmptyMsg : public WmCopyDataHelper_CL::MsgBase_CL
{
public:
    EmptyMsg() : MsgBase_CL(NUMBER_EMPTY) { ++g_liveMessages; }
    ~EmptyMsg() override { --g_liveMessages; }
};

// Two 64-bit fields and a 16-bit one: no padding may appear between them.
class PairMsg : public WmCopyDataHelper_CL::MsgBase_CL
{
public:
    // The defaults let CreateMessage build a blank message, which UnSerialize then fills from the
    // frame.
    PairMsg(int64_t a = 0, int64_t b = 0, int16_t c = 0) : MsgBase_CL(NUMBER_PAIR), first(a), second(b), third(c)
    {
        ++g_liveMessages;
    }
    ~PairMsg() override { --g_liveMessages; }
    // The order and widths of these fields are the wire format. UnSerialize must read them in the
    // same order, and PairFields builds the same 18 bytes by hand for comparison.
    void Serialize(MsgWriter_ST& writer) const override
    {
        writer.Put(first);
        writer.Put(second);
        writer.Put(third);
    }
    void UnSerialize(MsgReader_ST& reader) override
    {
        reader.Get(&first);
        reader.Get(&second);
        reader.Get(&third);
    }
    int64_t first, second;
    int16_t third;
};
// 8 bytes of header and 8 + 8 + 2 of fields make 26. Copying the fields as a C++ struct would
// normally pad them to 24 bytes instead of 18.
constexpr uint32_t PAIR_FRAME_BYTES = 8 + 8 + 8 + 2;

// Writes more than any frame may hold.
class BulkyMsg : public WmCopyDataHelper_CL::MsgBase_CL
{
public:
    // The tests send this message but do not receive it as an object, so it can borrow the number
    // of PairMsg and needs no UnSerialize.
    explicit BulkyMsg(size_t bytes) : MsgBase_CL(NUMBER_PAIR), m_bytes(bytes) {}
    void Serialize(MsgWriter_ST& writer) const override
    {
        std::vector<uint8_t> fill(m_bytes, 0xEE);
        writer.Write(fill.data(), fill.size());
    }

private:
    size_t m_bytes;
};

// Holds copies of the fields, because the message itself is normally deleted before Receive
// returns and the test looks at the values afterwards.
struct PairFieldsSeen
{
    int64_t first = 0, second = 0;
    int16_t third = 0;
    uint32_t length = 0;
};

// Knows the two test messages and keeps what it handled.
class TestHelper : public WmCopyDataHelper_CL
{
public:
    // Returns a new object that the receiver then owns, or null for an unknown number, which makes
    // Receive drop the frame.
    MsgBase_CL* CreateMessage(uint32_t number) override
    {
        if (number == NUMBER_EMPTY)
            return new EmptyMsg;
        if (number == NUMBER_PAIR)
            return new PairMsg;
        return nullptr;
    }
    // The return value settles ownership: the message handed back is deleted by the receiver,
    // while null means that the handler has taken it over.
    MsgBase_CL* HandleMessage(MsgBase_CL* message) override
    {
        // The vector's element type is the header, so this stores just the header part and no
        // message object is copied.
        handled.push_back(*message);
        if (message->number == NUMBER_PAIR)
        {
            // The cast is valid because CreateMessage gives this number to PairMsg objects alone.
            const auto* pair = static_cast<PairMsg*>(message);
            lastPair = PairFieldsSeen{pair->first, pair->second, pair->third, pair->length};
        }
        if (keep)
        {
            // Deleting through the base pointer works because the destructor is virtual.
            kept.emplace_back(message);
            return nullptr;
        }
        return message;
    }
    std::vector<MsgHeader_ST> handled;
    PairFieldsSeen lastPair;
    bool keep = false;
    std::vector<std::unique_ptr<MsgBase_CL>> kept;
};

// A window that keeps the frames it receives and answers a chosen value.
struct Received
{
    ULONG_PTR tag = 0;
    WPARAM wParam = 0;
    std::vector<uint8_t> bytes;
    int count = 0;
};
Received g_received;
// What ReceiverProc returns for a frame. It decides the sender's result: 0 leads to E_FAIL, 1 to
// S_OK.
LRESULT g_answer = 0;

LRESULT CALLBACK ReceiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA)
    {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        g_received.tag = data->dwData;
        g_received.wParam = wParam;
        const uint8_t* bytes = static_cast<const uint8_t*>(data->lpData);
        // The data is valid only while WM_COPYDATA is being handled, so the bytes are copied for
        // the test to look at later.
        g_received.bytes.assign(bytes, bytes + data->cbData);
        ++g_received.count;
        return g_answer;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class Frames : public WindowTest
{
protected:
    void SetUp() override
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = ReceiverProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"FrameReceiverTest";
        // The class stays registered after the first test, so later calls fail. The result is not
        // checked because creating the window works either way.
        RegisterClassW(&wc);
        // A message-only window, which never appears on the screen. It belongs to the test's own
        // thread, so a plain send calls ReceiverProc directly and needs no message loop.
        receiver = CreateWindowExW(0, L"FrameReceiverTest", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(receiver);
        // These globals outlive the fixture and would otherwise carry counts and answers over from
        // the previous test.
        g_received = Received();
        g_answer = 0;
        g_liveMessages = 0;
    }
    void TearDown() override
    {
        DestroyWindow(receiver);
        WindowTest::TearDown();
    }

    // A frame as another process might deliver it.
    static std::vector<uint8_t> Frame(uint32_t length, uint32_t number, std::vector<uint8_t> fields = {})
    {
        std::vector<uint8_t> frame(8);
        std::memcpy(frame.data(), &length, 4);
        std::memcpy(frame.data() + 4, &number, 4);
        frame.insert(frame.end(), fields.begin(), fields.end());
        return frame;
    }
    // Lays the fields out at offsets 0, 8 and 16 without padding; extra bytes may follow them.
    static std::vector<uint8_t> PairFields(int64_t a, int64_t b, int16_t c, std::vector<uint8_t> more = {})
    {
        std::vector<uint8_t> fields(18);
        std::memcpy(fields.data(), &a, 8);
        std::memcpy(fields.data() + 8, &b, 8);
        std::memcpy(fields.data() + 16, &c, 2);
        fields.insert(fields.end(), more.begin(), more.end());
        return fields;
    }
    // cbData is separate from the vector's size so that a test can announce fewer bytes than are
    // there. The result points into the frame, which must outlive it.
    static COPYDATASTRUCT Data(const std::vector<uint8_t>& frame, size_t cbData, ULONG_PTR tag = WMCOPYDATA_SIGNATURE)
    {
        COPYDATASTRUCT data;
        data.dwData = tag;
        data.cbData = static_cast<DWORD>(cbData);
        data.lpData = const_cast<uint8_t*>(frame.data());
        return data;
    }

    HWND receiver = nullptr;
};
}

TEST_F(Frames, SenderWritesLengthNumberAndPackedFields)
{
    WmCopyDataHelper_CL sender;
    // Not a real window. The value merely has to arrive unchanged as wParam.
    HWND from = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));

    EXPECT_EQ(E_FAIL, sender.Send(reinterpret_cast<WPARAM>(from), receiver, EmptyMsg()))
        << "a receiver answering 0 reports E_FAIL";
    EXPECT_EQ(WMCOPYDATA_SIGNATURE, g_received.tag);
    EXPECT_EQ(reinterpret_cast<WPARAM>(from), g_received.wParam);
    EXPECT_EQ(Frame(8, NUMBER_EMPTY), g_received.bytes) << "a message without fields is its 8-byte header";

    g_answer = 1;
    EXPECT_EQ(S_OK, sender.Send(0, receiver, PairMsg(-2, 0x1122334455667788LL, 0x3344)));
    EXPECT_EQ(Frame(PAIR_FRAME_BYTES, NUMBER_PAIR, PairFields(-2, 0x1122334455667788LL, 0x3344)), g_received.bytes);
    // Both frames were delivered, including the one reported as E_FAIL: that result tells of the
    // receiver's answer, not of a lost frame.
    EXPECT_EQ(2, g_received.count);

    // A window that is gone answers 0 at once.
    EXPECT_EQ(E_FAIL, sender.Send(0, reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7FF0)), EmptyMsg()));
}

TEST_F(Frames, FieldsBeyondTheCapacityAreNotSent)
{
    WmCopyDataHelper_CL sender;
    // With an answer of 1 a delivered frame gives S_OK, so any other result comes from the size
    // check.
    g_answer = 1;
    // The limit is the smaller of the message's capacity and the send buffer, and it includes the
    // 8-byte header. With a capacity of 64, 56 bytes of fields fit exactly (56 + 8 = 64) and 57 do
    // not.
    struct Case
    {
        uint32_t capacity;
        size_t fieldBytes;
        bool sent;
    } cases[] = {
        {MSG_BUFFER_BYTES, MSG_BUFFER_BYTES - 8, true},
        {MSG_BUFFER_BYTES, MSG_BUFFER_BYTES - 7, false},
        {64, 56, true},
        {64, 57, false},
        {100000, MSG_BUFFER_BYTES - 8, true},
        // A capacity beyond the send buffer is held to the buffer.
        {100000, MSG_BUFFER_BYTES, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << ", fields " << c.fieldBytes);
        g_received = Received();
        BulkyMsg message(c.fieldBytes);
        message.capacity = c.capacity;
        HRESULT result = sender.Send(0, receiver, message);
        if (c.sent)
        {
            EXPECT_EQ(S_OK, result);
            ASSERT_EQ(1, g_received.count);
            EXPECT_EQ(c.fieldBytes + 8, g_received.bytes.size());
        }
        else
        {
            EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER), result);
            EXPECT_EQ(0, g_received.count) << "a cut frame must not travel";
        }
    }
}

TEST_F(Frames, ReceiverAcceptsOnlyWholeFramesOfKnownMessages)
{
    const std::vector<uint8_t> pair = PairFields(5, -6, 7);
    // Its bytes go on past the data received, where a reader trusting the length field
    // would take them from.
    std::vector<uint8_t> shortPair = Frame(PAIR_FRAME_BYTES, NUMBER_PAIR, pair);
    // The stored length is the frame's length field as it came, even where it disagrees with the
    // data: 8 for a pair of 26 bytes. Whether a frame is accepted depends on the fields being
    // found within cbData, so a length field that is too large does not harm a complete frame.
    struct Case
    {
        const char* what;
        std::vector<uint8_t> frame;
        size_t cbData;
        ULONG_PTR tag;
        bool handled;
        uint32_t storedLength;
    } cases[] = {
        {"whole frame", Frame(PAIR_FRAME_BYTES, NUMBER_PAIR, pair), PAIR_FRAME_BYTES, WMCOPYDATA_SIGNATURE, true,
         PAIR_FRAME_BYTES},
        {"another tag", Frame(PAIR_FRAME_BYTES, NUMBER_PAIR, pair), PAIR_FRAME_BYTES, 0x574D4345, false, 0},
        {"seven bytes", Frame(8, NUMBER_EMPTY), 7, WMCOPYDATA_SIGNATURE, false, 0},
        {"header only", Frame(8, NUMBER_EMPTY), 8, WMCOPYDATA_SIGNATURE, true, 8},
        {"unknown number", Frame(8, 1234), 8, WMCOPYDATA_SIGNATURE, false, 0},
        {"number 0", Frame(8, 0), 8, WMCOPYDATA_SIGNATURE, false, 0},
        {"fields one byte short", shortPair, PAIR_FRAME_BYTES - 1, WMCOPYDATA_SIGNATURE, false, 0},
        {"fields missing", shortPair, 8, WMCOPYDATA_SIGNATURE, false, 0},
        {"length field larger than the data", Frame(MSG_BUFFER_BYTES, NUMBER_PAIR, pair), PAIR_FRAME_BYTES,
         WMCOPYDATA_SIGNATURE, true, MSG_BUFFER_BYTES},
        {"length field larger, fields short", Frame(MSG_BUFFER_BYTES, NUMBER_PAIR, pair), PAIR_FRAME_BYTES - 2,
         WMCOPYDATA_SIGNATURE, false, 0},
        {"length field smaller than the data", Frame(8, NUMBER_PAIR, pair), PAIR_FRAME_BYTES, WMCOPYDATA_SIGNATURE,
         true, 8},
        {"trailing bytes", Frame(PAIR_FRAME_BYTES + 3, NUMBER_PAIR, PairFields(5, -6, 7, {1, 2, 3})),
         PAIR_FRAME_BYTES + 3, WMCOPYDATA_SIGNATURE, true, PAIR_FRAME_BYTES + 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new helper for each case, so that one handled message means this frame's.
        TestHelper helper;
        COPYDATASTRUCT data = Data(c.frame, c.cbData, c.tag);
        EXPECT_EQ(c.handled, helper.Receive(&data));
        // Stops here on a mismatch because handled[0] is read below.
        ASSERT_EQ(c.handled ? 1u : 0u, helper.handled.size());
        EXPECT_EQ(0, g_liveMessages) << "every message object is deleted";
        if (!c.handled)
            continue;
        EXPECT_EQ(c.storedLength, helper.handled[0].length);
        // The capacity does not travel in the frame, whose header is just length and number, so
        // the receiving side supplies it.
        EXPECT_EQ(MSG_BUFFER_BYTES, helper.handled[0].capacity);
        if (helper.handled[0].number == NUMBER_PAIR)
        {
            EXPECT_EQ(5, helper.lastPair.first);
            EXPECT_EQ(-6, helper.lastPair.second);
            EXPECT_EQ(7, helper.lastPair.third);
        }
    }

    TestHelper helper;
    EXPECT_FALSE(helper.Receive(nullptr));
    // A size of 16 is enough for a header, so the null pointer alone has to be the reason for the
    // refusal.
    COPYDATASTRUCT noData = {WMCOPYDATA_SIGNATURE, 16, nullptr};
    EXPECT_FALSE(helper.Receive(&noData));
}

TEST_F(Frames, AHandlerMayKeepTheMessage)
{
    TestHelper helper;
    helper.keep = true;
    std::vector<uint8_t> frame = Frame(PAIR_FRAME_BYTES, NUMBER_PAIR, PairFields(1, 2, 3));
    COPYDATASTRUCT data = Data(frame, frame.size());
    // Receive reports success although the handler returned null: that means the message was kept,
    // not that it was refused.
    EXPECT_TRUE(helper.Receive(&data));
    EXPECT_EQ(1, g_liveMessages) << "a kept message is not deleted by the receiver";
    ASSERT_EQ(1u, helper.kept.size());
    EXPECT_EQ(3, static_cast<PairMsg*>(helper.kept[0].get())->third);
    // The unique_ptr deletes the message here, which brings the count back to 0.
    helper.kept.clear();
    EXPECT_EQ(0, g_liveMessages);

    // The base helper knows no message: every frame is dropped.
    WmCopyDataHelper_CL plain;
    EXPECT_FALSE(plain.Receive(&data));
}

TEST_F(Frames, SentFramesAreReceivedWhole)
{
    // Sender and receiver together, through a window, as two programs use them.
    WmCopyDataHelper_CL sender;
    TestHelper helper;
    // The result is not looked at: the receiver answers 0, which gives E_FAIL, but has stored the
    // frame by then. The extreme values would show a lost sign or a shortened field.
    sender.Send(0, receiver, PairMsg(INT64_MIN, INT64_MAX, -1));
    COPYDATASTRUCT data = Data(g_received.bytes, g_received.bytes.size(), g_received.tag);
    ASSERT_TRUE(helper.Receive(&data));
    EXPECT_EQ(INT64_MIN, helper.lastPair.first);
    EXPECT_EQ(INT64_MAX, helper.lastPair.second);
    EXPECT_EQ(-1, helper.lastPair.third);
    EXPECT_EQ(PAIR_FRAME_BYTES, helper.lastPair.length);
}

namespace
{
// A receiver on a thread of its own that, while told to hold, answers a frame only once
// released (or after a bound, so that nothing hangs).
struct SlowReceiver
{
    // Set by SlowThread before it signals ready, so the test may read it only after waiting for
    // that event.
    HWND window = nullptr;
    // Atomic because the test's thread sets it while the receiver's thread reads it.
    std::atomic<bool> holds{false};
    // All four events are manual-reset and start unsignalled, so once set they stay set until
    // ResetEvent. The test closes them itself at its end.
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE answered = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE quit = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    static constexpr DWORD HOLD_BOUND_MS = 30000;
};

LRESULT CALLBACK SlowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA)
    {
        auto* self = reinterpret_cast<SlowReceiver*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        // The wait blocks the receiver's whole thread, as a busy program would. It lasts far
        // longer than the 200 ms the sender allows.
        if (self->holds)
            WaitForSingleObject(self->release, SlowReceiver::HOLD_BOUND_MS);
        // Set after the wait, so an unset event means that the receiver is still holding the
        // frame.
        SetEvent(self->answered);
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The window has to be created on this thread, because messages from other threads are handled by
// the thread that owns the window.
DWORD WINAPI SlowThread(void* arg)
{
    auto* self = static_cast<SlowReceiver*>(arg);
    self->window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    // The pointer is stored before the window procedure is replaced, since SlowProc follows it
    // without a check.
    SetWindowLongPtrW(self->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    SetWindowLongPtrW(self->window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SlowProc));
    SetEvent(self->ready);
    // The wait ends with WAIT_OBJECT_0 for quit and with the next value for incoming messages. A
    // frame sent from another thread is then handled inside PeekMessageW, which calls SlowProc
    // even when it finds no posted message to return.
    while (MsgWaitForMultipleObjects(1, &self->quit, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0)
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    // A window can be destroyed only by the thread that created it.
    DestroyWindow(self->window);
    return 0;
}
}

TEST_F(Frames, ASendWithATimeOutGivesUpOnAReceiverThatTakesTooLong)
{
    SlowReceiver slow;
    HANDLE thread = CreateThread(nullptr, 0, SlowThread, &slow, 0, nullptr);
    ASSERT_TRUE(thread);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(slow.ready, 30000));
    WmCopyDataHelper_CL sender;

    // A time-out no busy machine reaches for a receiver that answers at once.
    EXPECT_EQ(S_OK, sender.SendWithTimeout(0, slow.window, PairMsg(1, 2, 3), 20000));

    slow.holds = true;
    // The first send has already set this event, so it is cleared to make the check after the
    // time-out mean something.
    ResetEvent(slow.answered);
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_TIMEOUT), sender.SendWithTimeout(0, slow.window, PairMsg(1, 2, 3), 200));
    // A wait of 0 just looks at the event: still unset, it shows that the sender returned while
    // SlowProc was holding.
    EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(slow.answered, 0))
        << "the sender waited for the receiver";
    // Lets SlowProc finish. Otherwise the thread could hold on for up to 30 seconds and miss the
    // 10-second wait at the end.
    SetEvent(slow.release);

    // A receiver that answers 0 and a window that is gone.
    g_answer = 0;
    EXPECT_EQ(E_FAIL, sender.SendWithTimeout(0, receiver, PairMsg(), 1000));
    // One frame is counted because those for the slow window went to SlowProc, which does not
    // touch g_received.
    EXPECT_EQ(1, g_received.count);
    // Creating a window and destroying it gives a handle that was valid once and no longer is.
    HWND gone = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    const HRESULT toGone = sender.SendWithTimeout(0, gone, PairMsg(), 1000);
    // Any failure will do, as the exact code for a vanished window is left open; it is printed in
    // hexadecimal if the check fails.
    EXPECT_TRUE(FAILED(toGone)) << std::hex << toGone;
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER), sender.SendWithTimeout(0, receiver, BulkyMsg(5000), 1000));

    SetEvent(slow.quit);
    // The thread uses the slow object on this function's stack and its events, so it has to end
    // before the handles are closed and the function returns.
    WaitForSingleObject(thread, 10000);
    CloseHandle(thread);
    CloseHandle(slow.ready);
    CloseHandle(slow.release);
    CloseHandle(slow.answered);
    CloseHandle(slow.quit);
}
