// Cut, copy and paste through the real clipboard (each test run has its own display), the
// two clipboard forms, the hexadecimal question, overwrite mode and watch points.
#include <gtest/gtest.h>

#include <cstring>

#include "editor/core/executor/CommandIds.h"
#include "tests/editor/core/support/ExecutorTestModel.h"
#include "tests/support/ClipboardHolder.h"
#include "tests/support/MessageBoxRecorder.h"

namespace
{
// Drives the editor's copy, cut and paste commands against the system clipboard and checks both
// what lands there and what comes back into the document. The clipboard is the state the tests
// share, so the fixture empties it before and after each one through a hidden window that the view
// model also uses. A copy writes two forms, a private one registered under this name and a text
// one of hexadecimal pairs. The helpers read either form back, or plant text as another program
// would. Message boxes are answered and recorded, so a test can tell a silent paste from one that
// asked.
const wchar_t* const kFormatName = L"CorvelnautClipbordFormat";

// A view model with a real (hidden) window that owns the clipboard.
class ClipboardTest : public testing::Test
{
protected:
    // The window has to exist first, because the clipboard is opened in its name: with a null
    // owner, SetClipboardData fails after EmptyClipboard. Registering the same name again gives
    // the same format number, so all tests and view models agree on the private form.
    void SetUp() override
    {
        view.window = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, view.window);
        view.m_ClipboardFormat = RegisterClipboardFormatW(kFormatName);
        ASSERT_NE(0u, view.m_ClipboardFormat);
        ClearClipboard();
    }
    // The clipboard is cleared while the window that opens it still exists, and the window goes
    // last.
    void TearDown() override
    {
        ClearClipboard();
        view.action->Close();
        DestroyWindow(view.window);
    }
    void ClearClipboard()
    {
        ASSERT_TRUE(OpenClipboard(view.window));
        EmptyClipboard();
        CloseClipboard();
    }
    // Leaves the text as the only thing placed on the clipboard: emptying it also drops the
    // private form of an earlier copy, so a following paste has to use the text.
    void PutText(const std::wstring& text)
    {
        ASSERT_TRUE(OpenClipboard(view.window));
        EmptyClipboard();
        // SetClipboardData wants a movable block. One extra character holds the terminator that
        // readers of CF_UNICODETEXT rely on.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
        wchar_t* data = static_cast<wchar_t*>(GlobalLock(block));
        std::copy(text.begin(), text.end(), data);
        data[text.size()] = L'\0';
        GlobalUnlock(block);
        // On success the system owns the block, so it is not freed here.
        EXPECT_NE(nullptr, SetClipboardData(CF_UNICODETEXT, block));
        CloseClipboard();
    }
    // The raw bytes of a clipboard format; empty when absent.
    std::string Read(UINT format)
    {
        // Also empty when the clipboard cannot be opened, so an empty result alone does not prove
        // that the format is absent. The bytes are copied out before closing, because the handle
        // belongs to the clipboard and may not be used or freed afterwards.
        std::string bytes;
        if (!OpenClipboard(view.window))
            return bytes;
        if (HANDLE handle = GetClipboardData(format))
        {
            const char* data = static_cast<const char*>(GlobalLock(handle));
            bytes.assign(data, GlobalSize(handle));
            GlobalUnlock(handle);
        }
        CloseClipboard();
        return bytes;
    }
    // Cuts at the first terminator, since the block includes it and may be larger than the text.
    // With no text present the search finds nothing and the result is empty.
    std::wstring ReadText()
    {
        const std::string raw = Read(CF_UNICODETEXT);
        std::wstring text(reinterpret_cast<const wchar_t*>(raw.data()), raw.size() / sizeof(wchar_t));
        return text.substr(0, text.find(L'\0'));
    }

    // Declared before the view, so it is destroyed after it and outlives the document opened from
    // it.
    ScratchFolder folder;
    ExecutorTestModel view;
};

// The selection 1..3 is half open and covers 0A and FF. The private form puts four zero bytes
// before them, six in all, while the reported data size counts just the two. The text form writes
// a space before each pair, the first included.
TEST_F(ClipboardTest, CopyPutsBothForms)
{
    view.OpenBytes(folder, std::string("\x11\x0A\xFF\x22", 4));
    view.Select(1, 3);
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_EDIT_COPY));
    // The length is given because the literal starts with zero bytes, which would otherwise end
    // the string at once.
    EXPECT_EQ(std::string("\0\0\0\0\x0A\xFF", 6), Read(view.m_ClipboardFormat));
    EXPECT_EQ(L" 0A FF", ReadText());
    EXPECT_EQ(2, view.action->GetClipboardDataSize());
    EXPECT_EQ(2, view.action->GetLastCopySize());
    EXPECT_EQ(1, view.m_StateChanged);
    EXPECT_EQ(0, view.action->GetUndoCount());

    // Without a selection nothing is copied.
    ClearClipboard();
    view.Select(2, 2);
    // An empty selection still answers 1, not COMMAND_FAILED: having nothing to copy is no error.
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_EDIT_COPY));
    EXPECT_EQ("", Read(view.m_ClipboardFormat));
    // The private form is gone: the last copy size stands in for it.
    EXPECT_EQ(2, view.action->GetClipboardDataSize());
}

// Cutting 1..4 takes BCD and leaves the caret at 1, where the gap closed. Pasting at 3, the end of
// AEF, moves the caret to 3 + 3 = 6. The two undos then take back the paste first and the cut
// second, one step each.
TEST_F(ClipboardTest, CutIsOneStepAndPasteBringsTheBytesBack)
{
    view.OpenBytes(folder, "ABCDEF");
    view.Select(1, 4);
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_EDIT_CUT));
    EXPECT_EQ("AEF", view.Bytes());
    EXPECT_EQ(1, view.m_Caret);
    EXPECT_EQ(std::string("\0\0\0\0BCD", 7), Read(view.m_ClipboardFormat));

    view.Select(3, 3);
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_EDIT_PASTE));
    EXPECT_EQ("AEFBCD", view.Bytes());
    EXPECT_EQ(6, view.m_Caret);

    view.action->ExecuteCommand(CMD_EDIT_UNDO);
    EXPECT_EQ("AEF", view.Bytes());
    view.action->ExecuteCommand(CMD_EDIT_UNDO);
    EXPECT_EQ("ABCDEF", view.Bytes());
}

// Pairs each command with each way of failing. The expected message depends on the cause, not on
// the command, so copy and cut share their texts.
struct FailedCopyCase
{
    const char* name;
    int command;
    bool holdClipboard;  // else the document's file comes up short
    const wchar_t* message;
};

// Uses WithParamInterface because the fixture already derives from testing::Test; TestWithParam
// would bring in a second copy of that base.
class FailedCopy : public ClipboardTest, public testing::WithParamInterface<FailedCopyCase>
{
};

// A copy or cut whose bytes did not reach the clipboard is reported to the user and answered
// as failed (so nothing plays its voice); the clipboard keeps what it held, the document its
// bytes, and the last copy size stays as it was.
TEST_P(FailedCopy, IsReportedAndChangesNothing)
{
    const FailedCopyCase& c = GetParam();
    // A work copy that the test can shorten under the document, as a failing disk would.
    const std::wstring original = folder.File(L"original.bin");
    const std::wstring workCopy = folder.File(L"work.bin");
    ASSERT_TRUE(WriteFileBytes(original, "ABCDEFGH"));
    ASSERT_TRUE(WriteFileBytes(workCopy, "ABCDEFGH"));
    ASSERT_HRESULT_SUCCEEDED(view.action->Open(original, workCopy, false));
    view.RefreshAfterEdit(0, true);
    // Gives the clipboard known contents, so that a command that emptied it before failing would
    // be noticed below.
    PutText(L"old text");
    view.Select(2, 6);

    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    int result = 0;
    if (c.holdClipboard)
    {
        // The holder lives only for the command. It has to be gone before ReadText below, which
        // needs to open the clipboard itself.
        ClipboardHolder holder;
        ASSERT_TRUE(holder.Holds());
        result = view.action->ExecuteCommand(c.command);
    }
    else
    {
        // The share flags allow for other handles that are open on the work copy while it is
        // shortened.
        HANDLE file = CreateFileW(workCopy.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        LARGE_INTEGER at;
        // SetEndOfFile cuts at the file pointer, so the pointer is moved first. Four bytes remain:
        // of the selection 2..6, bytes 2 and 3 can still be read, while 4 and 5 are gone.
        at.QuadPart = 4;
        EXPECT_TRUE(SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file));
        CloseHandle(file);
        result = view.action->ExecuteCommand(c.command);
    }

    EXPECT_EQ(COMMAND_FAILED, result);
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(c.message, boxes.Boxes()[0].text);
    EXPECT_EQ(L"お知らせ", boxes.Boxes()[0].caption);
    EXPECT_EQ(view.window, boxes.Boxes()[0].owner);
    EXPECT_EQ(L"old text", ReadText());
    EXPECT_EQ("", Read(view.m_ClipboardFormat));
    EXPECT_EQ(0, view.action->GetLastCopySize());
    // The document still counts its eight bytes, although the file under it may now hold four.
    EXPECT_EQ(8, view.action->GetSize());
    EXPECT_EQ(0, view.action->GetUndoCount());
    EXPECT_FALSE(view.action->IsModified());
}

INSTANTIATE_TEST_SUITE_P(
    Executor, FailedCopy,
    testing::Values(FailedCopyCase{"CopyWithTheClipboardHeld", CMD_EDIT_COPY, true,
                                   L"クリップボードを使用できなかった為コピーできませんでした。"},
                    FailedCopyCase{"CutWithTheClipboardHeld", CMD_EDIT_CUT, true,
                                   L"クリップボードを使用できなかった為コピーできませんでした。"},
                    FailedCopyCase{"CopyOfBytesTheFileLost", CMD_EDIT_COPY, false,
                                   L"データを読み込めなかった為クリップボードにコピーできませんでした。"},
                    FailedCopyCase{"CutOfBytesTheFileLost", CMD_EDIT_CUT, false,
                                   L"データを読み込めなかった為クリップボードにコピーできませんでした。"}),
    [](const testing::TestParamInfo<FailedCopyCase>& info) { return std::string(info.param.name); });

// With nothing usable on the clipboard, a paste leaves the selection (and the document) alone,
// even when an earlier copy left its size behind.
TEST_F(ClipboardTest, PasteWithNothingToInsertKeepsTheSelection)
{
    view.OpenBytes(folder, "ABCDEF");
    view.Select(0, 2);
    view.action->ExecuteCommand(CMD_EDIT_COPY);
    ClearClipboard();
    // Shows that the reported size outlives the data, so a paste that trusted it would delete the
    // selection 2..5 and insert nothing.
    ASSERT_EQ(2, view.action->GetClipboardDataSize());
    view.Select(2, 5);
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_EDIT_PASTE));
    EXPECT_EQ("ABCDEF", view.Bytes());
    EXPECT_EQ(0, view.action->GetUndoCount());
    EXPECT_EQ(2, view.SelectionStart());
    EXPECT_EQ(5, view.SelectionEnd());
}

// Two bytes replace the four at 2..6, so what follows moves by 2 - 4 = -2. The watch point on the
// character 8 goes from address 8 to 6 and still marks the same character.
TEST_F(ClipboardTest, PasteOverASelectionMovesFollowingWatchPointsByTheDifference)
{
    view.OpenBytes(folder, "0123456789");
    view.Select(0, 2);
    view.action->ExecuteCommand(CMD_EDIT_COPY);
    WatchEntry_ST entry;
    entry.flags = WATCH_FOLLOW_EDITS;
    entry.address = 8;
    view.action->GetMarks().Add(entry);
    view.Select(2, 6);
    view.action->ExecuteCommand(CMD_EDIT_PASTE);
    EXPECT_EQ("01016789", view.Bytes());
    EXPECT_EQ(6, view.action->GetMarks().GetEntries()[0].address);
}

TEST_F(ClipboardTest, PasteInOverwriteModeReplacesAndAppends)
{
    view.OpenBytes(folder, "abcdefgh");
    // Five digits do not form whole pairs, so the text is inserted as it stands and no question
    // comes up.
    PutText(L"12345");
    view.m_Overwrite = 1;
    view.Select(6, 6);
    int64_t count = 0;
    // Two of the five bytes replace g and h, and three extend the document. The result is the
    // position behind the last pasted byte, 6 + 5 = 11.
    EXPECT_EQ(11, view.action->PasteFromClipboard(6, 0, &count));
    EXPECT_EQ(5, count);
    EXPECT_EQ("abcdef12345", view.Bytes());
}

// Overwrite mode with a selection: the pasted bytes take the selection's place, whatever
// their number; the bytes after the selection are never overwritten.
TEST_F(ClipboardTest, PasteInOverwriteModeReplacesOnlyTheSelection)
{
    struct Case
    {
        const char* copied;
        int64_t from, to;
        const char* expected;
    };
    // A shorter, a longer and an equally long replacement, the last one at the end of the
    // document. For XYZW over 2..4 the document grows by two and e to h survive, where plain
    // overwriting from 2 would have destroyed e and f.
    const Case cases[] = {{"XY", 2, 5, "abXYfgh"}, {"XYZW", 2, 4, "abXYZWefgh"}, {"XY", 6, 8, "abcdefXY"}};
    for (const Case& c : cases)
    {
        view.action->Close();
        view.OpenBytes(folder, c.copied, L"source.bin");
        view.Select(0, static_cast<int64_t>(strlen(c.copied)));
        view.action->ExecuteCommand(CMD_EDIT_COPY);
        view.action->Close();
        view.OpenBytes(folder, "abcdefgh");
        // Set only after the source has been copied, and reset at the end of the round, so
        // overwrite mode covers just the paste and its undo.
        view.m_Overwrite = 1;
        view.Select(c.from, c.to);
        EXPECT_EQ(1, view.action->ExecuteCommand(CMD_EDIT_PASTE));
        EXPECT_EQ(c.expected, view.Bytes()) << c.copied << " over " << c.from << ".." << c.to;
        EXPECT_EQ(c.from + static_cast<int64_t>(strlen(c.copied)), view.m_Caret);
        // One undo restores the document, so removing the selection and inserting the bytes count
        // as a single step.
        view.action->ExecuteCommand(CMD_EDIT_UNDO);
        EXPECT_EQ("abcdefgh", view.Bytes());
        view.m_Overwrite = 0;
    }
}

// Bytes copied in one editor arrive unchanged in another through the private form (no
// question asked, every byte value), and through the text form alone once the private form
// is gone (after the question).
TEST_F(ClipboardTest, RoundTripsThroughBothForms)
{
    // Includes zero and the values above 7F, which a form handled as a terminated string or as
    // characters would lose or change.
    std::string all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[static_cast<size_t>(i)] = static_cast<char>(i);
    view.OpenBytes(folder, all, L"first.bin");
    view.Select(0, 256);
    ASSERT_EQ(1, view.action->ExecuteCommand(CMD_EDIT_COPY));
    const std::wstring text = ReadText();
    // Three characters a byte: a space and two digits, 768 in all.
    EXPECT_EQ(256u * 3, text.size());
    EXPECT_EQ(L" 00 01 02", text.substr(0, 9));
    EXPECT_EQ(L" FE FF", text.substr(text.size() - 6));

    ExecutorTestModel other;
    other.window = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The second view model needs the same format number to find the private form that the first
    // one left.
    other.m_ClipboardFormat = view.m_ClipboardFormat;
    other.OpenBytes(folder, "<>", L"second.bin");
    other.Select(1, 1);
    {
        // No answer is queued, as none should be needed: the private form is still there and takes
        // precedence over the text.
        MessageBoxRecorder boxes;
        EXPECT_EQ(1, other.action->ExecuteCommand(CMD_EDIT_PASTE));
        EXPECT_TRUE(boxes.Boxes().empty());
    }
    EXPECT_TRUE("<" + all + ">" == other.Bytes());

    // Putting the same text back empties the clipboard first, which removes the private form and
    // forces the paste through the text and its question.
    PutText(text);
    other.OpenBytes(folder, "<>", L"third.bin");
    other.Select(1, 1);
    {
        MessageBoxRecorder boxes;
        boxes.Expect(IDYES);
        EXPECT_EQ(1, other.action->ExecuteCommand(CMD_EDIT_PASTE));
        EXPECT_EQ(1u, boxes.Boxes().size());
    }
    EXPECT_TRUE("<" + all + ">" == other.Bytes());
    other.action->Close();
    DestroyWindow(other.window);
}

// The expected bytes are a std::string built with a length where they are binary, and plain text
// where the paste should take the characters literally.
struct TextCase
{
    const wchar_t* text;
    int answer;  // 0: no question expected
    std::string inserted;
};

class PasteText : public ClipboardTest, public testing::WithParamInterface<TextCase>
{
};

// The brackets around the caret show exactly what was inserted. Yes turns the pairs into bytes,
// and No inserts the text as typed. Text that is not made purely of pairs goes in without a
// question, and the command answers 1 in all these cases.
TEST_P(PasteText, AsksOnlyForPureHexPairs)
{
    const TextCase& c = GetParam();
    view.OpenBytes(folder, "[]");
    PutText(c.text);
    MessageBoxRecorder boxes;
    if (c.answer)
        boxes.Expect(c.answer);
    view.Select(1, 1);
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_EDIT_PASTE));
    EXPECT_EQ("[" + c.inserted + "]", view.Bytes());
    ASSERT_EQ(c.answer ? 1u : 0u, boxes.Boxes().size());
    if (c.answer)
    {
        EXPECT_EQ(L"ユーザ－確認 - Corvelnaut", boxes.Boxes()[0].caption);
        EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONQUESTION), boxes.Boxes()[0].type);
    }
}

// White space may stand between pairs but not inside one: "0 a" has two digits and still does not
// qualify. White space alone holds no pair, so it is inserted unasked. The last case shows that
// text goes in as UTF-8, one character becoming three bytes.
INSTANTIATE_TEST_SUITE_P(Executor, PasteText,
                         testing::Values(TextCase{L"0a ff", IDYES, std::string("\x0A\xFF", 2)},
                                         TextCase{L"0a ff", IDNO, "0a ff"},
                                         TextCase{L"0A\r\n\tFF", IDYES, std::string("\x0A\xFF", 2)},
                                         // Lines of pairs as another program writes them.
                                         TextCase{L"  0a ff\r\n12\t34\r\n", IDYES, std::string("\x0A\xFF\x12\x34", 4)},
                                         TextCase{L"0aff1234", IDYES, std::string("\x0A\xFF\x12\x34", 4)},
                                         // Odd digit counts, split pairs and other characters.
                                         TextCase{L"0a f", 0, "0a f"},
                                         TextCase{L"abc", 0, "abc"},
                                         TextCase{L"0a\r\nf", 0, "0a\r\nf"},
                                         TextCase{L"0 a", 0, "0 a"},
                                         TextCase{L"0a,ff", 0, "0a,ff"},
                                         TextCase{L"0g", 0, "0g"},
                                         TextCase{L"0x12", 0, "0x12"},
                                         TextCase{L" \r\n", 0, " \r\n"},
                                         TextCase{L"\x3042", 0, "\xE3\x81\x82"}));


TEST_F(ClipboardTest, EditProhibitedStillCopies)
{
    view.OpenBytes(folder, "ABCD");
    view.m_EditProhibited = 1;
    view.Select(0, 2);
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_EDIT_COPY));
    EXPECT_EQ(L" 41 42", ReadText());
    view.Select(3, 3);
    // The clipboard holds usable data here, so it is the prohibition that keeps the document
    // unchanged. The command still answers 1.
    EXPECT_EQ(1, view.action->ExecuteCommand(CMD_EDIT_PASTE));
    EXPECT_EQ("ABCD", view.Bytes());
}
}

namespace
{
// More than the clipboard form can hold: the user is told, nothing is copied, and a cut
// deletes nothing.
TEST_F(ClipboardTest, TooLargeARangeIsRefused)
{
    const std::wstring path = folder.File(L"large.bin");
    {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        LARGE_INTEGER end;
        // One byte over the limit, the smallest size that must be refused. Moving the end of the
        // file gives it that length without writing the contents.
        end.QuadPart = BinDumpAction_CL::CLIPBOARD_MAX_COPY + 1;
        ASSERT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
        ASSERT_TRUE(SetEndOfFile(file));
        CloseHandle(file);
    }
    ASSERT_HRESULT_SUCCEEDED(view.action->Open(path, std::wstring(), true));
    MessageBoxRecorder boxes;
    // One answer for each of the two commands below, since both the copy and the cut report their
    // refusal.
    boxes.Expect(IDOK);
    boxes.Expect(IDOK);
    view.Select(0, BinDumpAction_CL::CLIPBOARD_MAX_COPY + 1);
    EXPECT_EQ(COMMAND_FAILED, view.action->ExecuteCommand(CMD_EDIT_COPY));
    EXPECT_EQ(COMMAND_FAILED, view.action->ExecuteCommand(CMD_EDIT_CUT));
    ASSERT_EQ(2u, boxes.Boxes().size());
    EXPECT_EQ(L"メモリ不足の為クリップボードにコピーできませんでした。", boxes.Boxes()[0].text);
    EXPECT_EQ(L"お知らせ", boxes.Boxes()[0].caption);
    EXPECT_EQ(view.window, boxes.Boxes()[0].owner);
    // The unchanged size and empty undo list show that the cut gave up before deleting, not that
    // it deleted and then restored.
    EXPECT_EQ(BinDumpAction_CL::CLIPBOARD_MAX_COPY + 1, view.action->GetSize());
    EXPECT_EQ(0, view.action->GetUndoCount());
    EXPECT_EQ(0, view.action->GetLastCopySize());
    EXPECT_EQ("", Read(view.m_ClipboardFormat));
}
}
