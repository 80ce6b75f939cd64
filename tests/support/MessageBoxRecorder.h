#pragma once
// Message boxes in tests: every box nobody expected fails the running test (installed for
// all tests by TestMain); a MessageBoxRecorder lets a test expect boxes, answer them with
// chosen buttons and read what they said.
#include <windows.h>

#include <string>
#include <vector>

struct RecordedMessageBox
{
    HWND owner;
    std::wstring text;
    std::wstring caption;
    UINT type;
};

// While it lives (one at a time), boxes are answered in order with the expected answers
// and recorded.
// A box beyond the expected ones is unexpected: the test fails and it is answered IDCANCEL.
class MessageBoxRecorder
{
public:
    MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;
    ~MessageBoxRecorder();

    // Expects one more box and answers it with the button (IDOK, IDYES, ...).
    void Expect(int answer);
    // The boxes shown so far, in order (also unexpected ones).
    std::vector<RecordedMessageBox> Boxes() const;
    // Expected boxes that have not been shown.
    size_t Pending() const;
};

// Checks a notice a window showed: its text, the caption "お知らせ", the warning icon and the
// window as its owner.
void ExpectNotice(const RecordedMessageBox& box, const std::wstring& text, HWND owner);

// Makes every message box nobody expected fail the test. A box on another thread than the
// test's is reported when the test ends (see TakeUnexpectedMessageBoxes).
void InstallUnexpectedMessageBoxHandler();

// Descriptions of unexpected boxes shown on other threads since the last call.
std::vector<std::string> TakeUnexpectedMessageBoxes();

// The thread whose boxes fail the test at once; the others are reported at its end.
void SetTestThread(DWORD threadId);
