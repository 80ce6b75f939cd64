/*
 * Answers the program's message boxes through one handler, which takes the next expected answer
 * while a recorder lives and reports a failure otherwise. The recorder object holds no data
 * itself: it resets and switches the state of this file, which is why two at once would disturb
 * each other. That state is shared by all threads under g_lock.
 */
#include "tests/support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <deque>
#include <mutex>

#include "library/windows/UserMessage.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// Boxes come from worker threads too; gtest is built without thread support, so only the
// test thread reports failures and the others queue their descriptions.
std::mutex g_lock;
// While this is 0, every thread counts as the test thread and its failures are reported at once.
DWORD g_testThread = 0;
std::vector<std::string> g_lateFailures;
std::deque<int> g_answers;
std::vector<RecordedMessageBox> g_boxes;
bool g_recording = false;

std::string Describe(const wchar_t* text, const wchar_t* caption)
{
    return "unexpected message box: [" + Utf8(caption ? caption : L"") + "] " + Utf8(text ? text : L"");
}

int FailUnexpected(const wchar_t* text, const wchar_t* caption, bool onTestThread)
{
    std::string description = Describe(text, caption);
    if (onTestThread)
    {
        ADD_FAILURE() << description;
    }
    else
    {
        std::lock_guard<std::mutex> hold(g_lock);
        g_lateFailures.push_back(description);
    }
    return IDCANCEL;
}

int AnswerBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type)
{
    // Decided under the lock but used after it: FailUnexpected may take g_lock itself, and a
    // std::mutex must not be locked twice by one thread.
    bool onTestThread;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        onTestThread = g_testThread == 0 || GetCurrentThreadId() == g_testThread;
        if (g_recording)
        {
            // Recorded before an answer is looked for, so that Boxes also lists a box with no
            // answer left.
            g_boxes.push_back({owner, text ? text : L"", caption ? caption : L"", type});
            if (!g_answers.empty())
            {
                int answer = g_answers.front();
                g_answers.pop_front();
                return answer;
            }
        }
    }
    return FailUnexpected(text, caption, onTestThread);
}
}

void InstallUnexpectedMessageBoxHandler()
{
    SetMessageBoxHandler(AnswerBox);
}

void SetTestThread(DWORD threadId)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_testThread = threadId;
}

std::vector<std::string> TakeUnexpectedMessageBoxes()
{
    std::lock_guard<std::mutex> hold(g_lock);
    std::vector<std::string> taken;
    // The swap empties the queue, so each description is handed out once.
    taken.swap(g_lateFailures);
    return taken;
}

MessageBoxRecorder::MessageBoxRecorder()
{
    std::lock_guard<std::mutex> hold(g_lock);
    // Clears what an earlier recording left, so that answers and boxes belong to this recorder
    // alone.
    g_answers.clear();
    g_boxes.clear();
    g_recording = true;
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_recording = false;
    g_answers.clear();
    g_boxes.clear();
}

void MessageBoxRecorder::Expect(int answer)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_answers.push_back(answer);
}

std::vector<RecordedMessageBox> MessageBoxRecorder::Boxes() const
{
    std::lock_guard<std::mutex> hold(g_lock);
    return g_boxes;
}

size_t MessageBoxRecorder::Pending() const
{
    std::lock_guard<std::mutex> hold(g_lock);
    return g_answers.size();
}

void ExpectNotice(const RecordedMessageBox& box, const std::wstring& text, HWND owner)
{
    EXPECT_EQ(text, box.text);
    EXPECT_EQ(L"お知らせ", box.caption);
    // The mask leaves only the icon bits, so the buttons of the box do not matter here.
    EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING), box.type & MB_ICONMASK);
    EXPECT_EQ(owner, box.owner);
}
