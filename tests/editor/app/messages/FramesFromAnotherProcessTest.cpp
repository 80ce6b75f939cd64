// A running editor receiving frames from this process, another program on its desktop:
// what no program of the suite sends leaves it answering and unchanged; compare frames
// count only from its registered partner; a posted timer message does not close it.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/app/registry/SharedMemoryManager.h"
#include "tests/editor/app/messages/Frames.h"
#include "tests/editor/app/support/EditorProcess.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WindowTestHelpers.h"


using namespace frametest;

namespace
{
// What can be seen of the editor from outside.
struct Outside
{
    std::wstring title;
    bool enabled;
    std::vector<std::wstring> status;

    bool operator==(const Outside& other) const
    {
        return title == other.title && enabled == other.enabled && status == other.status;
    }
};

std::ostream& operator<<(std::ostream& out, const Outside& o)
{
    out << Utf8(o.title) << (o.enabled ? " enabled" : " disabled");
    for (const std::wstring& part : o.status)
        out << " | " << Utf8(part);
    return out;
}

class FramesFromAnotherProcess : public WindowTest
{
protected:
    void SetUp() override
    {
        document = scratch.File(L"doc.bin");
        ASSERT_TRUE(WriteFileBytes(document, std::string(300, '\x5A')));
        ASSERT_TRUE(editor.Start(L"\"" + document + L"\""));
        window = editor.window;
        statusBar = FindWindowExW(window, nullptr, STATUSCLASSNAMEW, nullptr);
        ASSERT_TRUE(statusBar);
        sender = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        ASSERT_TRUE(registry.OpenWithoutSlot());
    }
    void TearDown() override
    {
        {
            Mutex_CL::Lock_CL lock(registry);
            for (InstanceRecord_ST* record : claimed)
                ReleaseRecord(*record);
        }
        editor.process.Terminate();
        DestroyWindow(sender);
        WindowTest::TearDown();
    }

    Outside Look() const
    {
        Outside o{WindowText(window), IsWindowEnabled(window) != FALSE, {}};
        for (int part = 0; part < 4; ++part)
            o.status.push_back(editor.Status(part));
        return o;
    }
    LRESULT Send(const std::vector<uint8_t>& bytes, DWORD count, ULONG_PTR tag, HWND from)
    {
        COPYDATASTRUCT data = {tag, count, const_cast<uint8_t*>(bytes.data())};
        DWORD_PTR answer = 0xDEAD;
        EXPECT_TRUE(SendMessageTimeoutW(window, WM_COPYDATA, reinterpret_cast<WPARAM>(from),
                                        reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 5000, &answer))
            << "the editor does not answer";
        return static_cast<LRESULT>(answer);
    }
    LRESULT Send(const Frame& frame, HWND from)
    {
        return Send(frame.bytes, static_cast<DWORD>(frame.bytes.size()), WMCOPYDATA_SIGNATURE, from);
    }
    // A record of the editors' registry held by this process, published with a window.
    int16_t Claim(HWND published)
    {
        Mutex_CL::Lock_CL lock(registry);
        InstanceRecord_ST* record = ClaimFreeRecord(*registry.Registry());
        EXPECT_TRUE(record);
        if (!record)
            return -1;
        PublishWindowAndPath(*record, published, L"");
        claimed.push_back(record);
        return static_cast<int16_t>(record->slot);
    }
    int16_t SlotOf(HWND editorWindow) const
    {
        for (const InstanceRecord_ST& record : registry.Registry()->records)
            if (RecordInUse(record) && RecordWindow(record) == editorWindow)
                return static_cast<int16_t>(record.slot);
        return -1;
    }
    int16_t FreeSlot() const
    {
        for (const InstanceRecord_ST& record : registry.Registry()->records)
            if (!RecordInUse(record))
                return static_cast<int16_t>(record.slot);
        return -1;
    }

    ScratchFolder scratch;
    std::wstring document;
    EditorProcess editor{scratch, L"prog"};
    SharedMemoryManager_CL registry;
    std::vector<InstanceRecord_ST*> claimed;
    HWND window = nullptr;
    HWND statusBar = nullptr;
    HWND sender = nullptr;
};

TEST_F(FramesFromAnotherProcess, EveryFrameNoProgramOfTheSuiteSendsLeavesTheEditorAsItWas)
{
    const Outside before = Look();
    ASSERT_EQ(L"300(Byte)", before.status[1]);
    const int16_t other = Claim(sender);
    const int16_t own = SlotOf(window);
    ASSERT_GE(own, 0);
    for (const BadFrame& c : BadFrames(other, FreeSlot(), own))
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(0, Send(c.frame.bytes, c.cbData, c.tag, sender));
        EXPECT_TRUE(WindowAnswers(window));
        EXPECT_EQ(before, Look());
    }
    // An editor of another program cannot be named as the partner by this one.
    const int16_t foreign = Claim(GetDesktopWindow());
    EXPECT_EQ(0, Send(CompareMode(1, foreign), sender));
    EXPECT_EQ(before, Look());
    EXPECT_EQ(std::string(300, '\x5A'), ReadFileBytes(document));

    // The frame the grep tool sends is taken.
    EXPECT_EQ(TRUE, Send(Grep(0x10, 0x20), sender));
    EXPECT_EQ(L"0x00000010 - 0x0000002F (32 : 0x20)", Look().status[0]);
}

TEST_F(FramesFromAnotherProcess, OnlyTheRegisteredPartnerDrivesTheCompareState)
{
    const int16_t partner = Claim(sender);
    EXPECT_EQ(TRUE, Send(CompareMode(1, partner), sender));
    // The passive side of a comparison takes no input of its own.
    EXPECT_FALSE(IsWindowEnabled(window));
    EXPECT_EQ(TRUE, Send(Scroll(0, 0), sender));

    // A frame naming a window of another process as its sender is not the partner's.
    EXPECT_EQ(0, Send(CompareMode(0, 0), GetDesktopWindow()));
    EXPECT_EQ(0, Send(Scroll(0, 0), GetDesktopWindow()));
    EXPECT_FALSE(IsWindowEnabled(window));

    EXPECT_EQ(TRUE, Send(CompareMode(0, 0), sender));
    EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_EQ(0, Send(Scroll(0, 0), sender));
}

// Frames this process's window received.
std::vector<std::vector<uint8_t>> g_received;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA)
    {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        const auto* bytes = static_cast<const uint8_t*>(data->lpData);
        g_received.emplace_back(bytes, bytes + data->cbData);
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(FramesFromAnotherProcess, AnEditorClosedWhileComparingTurnsItsPartnerOff)
{
    g_received.clear();
    SetWindowLongPtrW(sender, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingProc));
    const int16_t partner = Claim(sender);
    ASSERT_EQ(TRUE, Send(CompareMode(1, partner), sender));
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return WaitForSingleObject(editor.process.Handle(), 0) == WAIT_OBJECT_0; }, 30000));
    // While comparing the editor also asks its partner for bytes (number 1): only the
    // compare-mode frames count here.
    std::vector<std::vector<uint8_t>> modes;
    for (const std::vector<uint8_t>& frame : g_received)
        if (frame.size() >= 8 && frame[4] == 2)
            modes.push_back(frame);
    ASSERT_EQ(1u, modes.size());
    EXPECT_EQ(CompareMode(0, 0).bytes, modes[0]);
    EXPECT_EQ(0u, editor.process.WaitForExit());
}

TEST_F(FramesFromAnotherProcess, APostedTimerMessageDoesNotCloseAnEditorWithUnsavedEdits)
{
    // A byte typed into the document from here, as a key would.
    HWND view = FindWindowExW(window, nullptr, L"BinDump", nullptr);
    ASSERT_TRUE(view);
    SendMessageW(view, WM_COMMAND, 340, 0);
    const Outside before = Look();
    ASSERT_EQ(L"301(Byte)", before.status[1]);
    for (UINT_PTR id : {static_cast<UINT_PTR>(12345678), static_cast<UINT_PTR>(1), static_cast<UINT_PTR>(0x11223344)})
        PostMessageW(window, WM_TIMER, id, 0);
    EXPECT_EQ(static_cast<DWORD>(STILL_ACTIVE), editor.process.WaitForExit(1000));
    EXPECT_TRUE(WindowAnswers(window));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(before, Look());
}
}
