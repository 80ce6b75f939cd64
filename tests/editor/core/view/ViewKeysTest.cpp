// The dump view's keyboard, driven by WM_KEYDOWN and WM_CHAR with the thread's keyboard
// state set for Ctrl and Shift: hexadecimal digits typed into bytes, text typed into the text
// column, two-stroke sequences with their status text and time-out, caret keys and paging
// against the model, and a long search started from a key and cancelled in its dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/core/executor/CommandIds.h"
#include "editor/core/keys/KeyStroke.h"
#include "tests/editor/core/support/ViewTestSupport.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/MessageBoxRecorder.h"

class ViewKeys : public DumpViewTest
{
protected:
    // The keyboard state belongs to the thread, not to the window, so it is reset on both sides of
    // a test; a Ctrl left down would turn the next test's digits into commands.
    void SetUp() override
    {
        DumpViewTest::SetUp();
        SetModifiers(false, false);
    }
    void TearDown() override
    {
        SetModifiers(false, false);
        DumpViewTest::TearDown();
    }
    // SendMessageW returns after the view has handled the key, so the modifiers need to be down
    // just for that call. The message does not pass through TranslateMessage, so no WM_CHAR
    // follows; tests that type text send WM_CHAR themselves.
    void Key(UINT key, bool control = false, bool shift = false)
    {
        SetModifiers(control, shift);
        SendMessageW(view->Window(), WM_KEYDOWN, key, 0);
        SetModifiers(false, false);
    }
    // The characters serve as virtual-key codes. That fits digits and capital letters, whose codes
    // equal their ASCII values; a lower-case letter would be another key, for example 'a' (0x61)
    // is VK_NUMPAD1.
    void Keys(const char* keys)
    {
        for (const char* key = keys; *key; ++key)
            Key(static_cast<UINT>(*key));
    }
    // Sends the blink timer's message by hand, so typed text is flushed at a known moment instead
    // of after a real wait.
    void CaretTick() { SendMessageW(view->Window(), WM_TIMER, BinDump_CL::TIMER_CARET_BLINK, 0); }
    // Writes the selection straight into the view, with the caret on the active end; equal
    // arguments give a bare caret and no selection.
    void Select(int64_t anchor, int64_t active)
    {
        view->m_SelectionAnchor = anchor;
        view->m_SelectionActive = view->m_Caret = active;
        view->Refresh();
    }
    int64_t SelectionStart() const { return std::min(view->m_SelectionAnchor, view->m_SelectionActive); }
    int64_t SelectionEnd() const { return std::max(view->m_SelectionAnchor, view->m_SelectionActive); }
    // The key map with one two-stroke sequence: Ctrl+K then L selects everything.
    void InstallChord()
    {
        KeyCommandConverter_CL keys;
        keys.Table().ResetToDefaults();
        ASSERT_TRUE(keys.Table().AddChord({KEYMOD_CTRL, 'K'}, {0, 'L'}, CMD_EDIT_SELECT_ALL));
        view->SetKeyConverter(keys);
        // Earlier reports are dropped so that the tests can count status messages from the first
        // stroke on.
        parent.reports.clear();
    }
    std::vector<RecordingParent::Report> Statuses() const { return Reports(UM_KEY_CHORD_STATUS); }
};

TEST_F(ViewKeys, TwoHexadecimalDigitsMakeOneByte)
{
    // The digits are key codes and the expected text is the byte they form: "41" gives 0x41, 'A'.
    // The numeric pad row uses the codes 0x61 and 0x69, pad 1 and pad 9, which make the byte 0x19.
    struct Case
    {
        const char* name;
        int32_t overwrite;
        int64_t anchor, caret;
        const char* digits;
        const char* expected;
        // In "insert over a selection" the range 1 to 3 ("bc") goes, 'A' lands at offset 1 and the
        // caret ends at 2, just after the new byte.
        int64_t caretAfter;
    } cases[] = {
        {"insert", 0, 2, 2, "41", "abAcdef", 3},
        {"overwrite", 1, 2, 2, "41", "abAdef", 3},
        {"insert at the end", 0, 6, 6, "7A", "abcdefz", 7},
        {"overwrite at the end appends", 1, 6, 6, "7A", "abcdefz", 7},
        {"overwrite the last byte", 1, 5, 5, "30", "abcde0", 6},
        {"insert over a selection", 0, 1, 3, "41", "aAdef", 2},
        // The selection is replaced; the byte after it stays.
        {"overwrite over a selection", 1, 1, 3, "41", "aAdef", 2},
        {"numeric pad digits", 0, 0, 0, "\x61\x69", "\x19" "abcdef", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OpenBytes("abcdef");
        view->m_Overwrite = c.overwrite;
        Select(c.anchor, c.caret);
        parent.reports.clear();

        Key(static_cast<UINT>(c.digits[0]));
        // The first digit is held in the view and the document stays as it was, yet the parent
        // already gets one notification.
        EXPECT_EQ(view->m_NibblePending, 1);
        EXPECT_EQ(Bytes(), "abcdef");
        ASSERT_EQ(Reports(UM_BINDUMP_NOTIFY).size(), 1u);
        Key(static_cast<UINT>(c.digits[1]));

        EXPECT_EQ(Bytes(), c.expected);
        EXPECT_EQ(view->m_Caret, c.caretAfter);
        EXPECT_EQ(view->m_NibblePending, 0);
        // The second digit reports only its command.
        const std::vector<RecordingParent::Report> notes = Reports(UM_BINDUMP_NOTIFY);
        ASSERT_EQ(notes.size(), 2u);
        EXPECT_EQ(notes[1].wParam, static_cast<WPARAM>(CMD_EDIT_TYPE_BYTE));
        EXPECT_EQ(notes[1].lParam, 1);
    }
}

TEST_F(ViewKeys, AnythingButASecondDigitDropsTheFirst)
{
    const auto click = [this]() {
        // The click goes two pixels inside the cell's top-left corner, and the button is released
        // at the same point so that no drag selection arises.
        const POINT cell = HexCell(4);
        SendMessageW(view->Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.x + 2, cell.y + 2));
        SendMessageW(view->Window(), WM_LBUTTONUP, 0, MAKELPARAM(cell.x + 2, cell.y + 2));
    };
    struct Case
    {
        const char* name;
        std::function<void()> between;
    } cases[] = {
        {"Esc", [this]() { Key(VK_ESCAPE); }},
        {"a caret key", [this]() { Key(VK_RIGHT); }},
        {"a click", click},
        // Ctrl+A has a command: the digit goes, the command does not run.
        {"a command key", [this]() { Key('A', true); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OpenBytes("abcdef");
        Select(1, 1);
        Key('4');
        c.between();
        EXPECT_EQ(view->m_NibblePending, 0);
        EXPECT_EQ(SelectionEnd() - SelectionStart(), 0) << "no command ran";
        // The caret is read back because the step in between may have moved it; the new byte is
        // expected wherever it now stands.
        const int64_t caret = view->m_Caret;
        // Two fresh digits show that the '4' is gone: had it stayed, the '1' would have completed
        // 0x41 and left the '2' waiting.
        Keys("12");
        EXPECT_EQ(Bytes(), std::string("abcdef").insert(static_cast<size_t>(caret), 1, '\x12'));
    }
}

TEST_F(ViewKeys, DigitsBeepWhileEditingIsProhibitedAndGoToTheTextColumnAsCharacters)
{
    OpenBytes("abcdef");
    Select(2, 2);
    view->m_EditProhibited = 1;
    Keys("41");
    EXPECT_EQ(Bytes(), "abcdef");
    EXPECT_EQ(view->m_NibblePending, 0);

    view->m_EditProhibited = 0;
    // With the text column active a digit key starts no byte. The document stays unchanged too,
    // because Key sends no WM_CHAR that would carry the character.
    view->m_TextColumn = 1;
    Keys("41");
    EXPECT_EQ(view->m_NibblePending, 0);
    EXPECT_EQ(Bytes(), "abcdef");
}

TEST_F(ViewKeys, TypedTextIsInsertedAtTheNextCaretTickAsOneEditInTheChosenEncoding)
{
    // The UTF-16 strings are built with an explicit length because they contain zero bytes, at
    // which a plain literal would be cut off.
    struct Case
    {
        int32_t encoding;
        std::wstring typed;
        std::string inserted;
    } cases[] = {
        {TEXT_ENCODING_UTF8, L"aé", "a\xC3\xA9"},
        {TEXT_ENCODING_UTF16LE, L"AB", std::string("A\0B\0", 4)},
        {TEXT_ENCODING_UTF16BE, L"A", std::string("\0A", 2)},
        {TEXT_ENCODING_SJIS, L"あ\t", "\x82\xA0\t"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Utf8(c.typed));
        OpenBytes("xyz");
        view->SetTextEncoding(c.encoding);
        Select(1, 1);
        view->m_TextColumn = 1;
        for (wchar_t character : c.typed)
            SendMessageW(view->Window(), WM_CHAR, character, 0);
        // Enter and Backspace are not typed text; nor is anything typed with Ctrl held.
        SendMessageW(view->Window(), WM_CHAR, L'\r', 0);
        SendMessageW(view->Window(), WM_CHAR, L'\b', 0);
        SetModifiers(true, false);
        SendMessageW(view->Window(), WM_CHAR, L'q', 0);
        SetModifiers(false, false);
        // The characters are still waiting in the view; the document changes at the tick.
        EXPECT_EQ(Bytes(), "xyz");

        CaretTick();

        EXPECT_EQ(Bytes(), "x" + c.inserted + "yz");
        // The caret advances by encoded bytes, not characters: "aé" in UTF-8 takes three bytes, so
        // it goes from 1 to 4.
        EXPECT_EQ(view->m_Caret, 1 + static_cast<int64_t>(c.inserted.size()));
        EXPECT_TRUE(view->m_TypedText.empty());
        view->ExecuteCommand(CMD_EDIT_UNDO);
        EXPECT_EQ(Bytes(), "xyz") << "one undo step";
    }
}

TEST_F(ViewKeys, TextArrivesOnlyInTheTextColumnAlsoFromTheInputMethod)
{
    OpenBytes("xyz");
    // The caret stands at the end, where text could be appended, so the unchanged bytes come from
    // the inactive text column.
    Select(3, 3);
    SendMessageW(view->Window(), WM_CHAR, L'q', 0);
    CaretTick();
    EXPECT_EQ(Bytes(), "xyz");

    // A click in the text column sets the flag.
    const POINT slot = TextSlot(1);
    SendMessageW(view->Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(slot.x + 1, slot.y + 2));
    SendMessageW(view->Window(), WM_LBUTTONUP, 0, MAKELPARAM(slot.x + 1, slot.y + 2));
    ASSERT_EQ(view->m_TextColumn, 1);
    EXPECT_EQ(view->m_Caret, 1);
    view->SetTextEncoding(TEXT_ENCODING_UTF8);
    SendMessageW(view->Window(), WM_IME_CHAR, L'い', 0);
    // Lets messages that the input method character may have left in the queue arrive before the
    // tick flushes the text.
    PumpMessages();
    CaretTick();
    EXPECT_EQ(Bytes(), "x\xE3\x81\x84yz");
}

TEST_F(ViewKeys, ASequenceShowsItsFirstStrokeWaitsAndRunsOnItsSecondKey)
{
    OpenBytes("abcdef");
    InstallChord();
    Select(2, 2);

    Key('K', true);
    ASSERT_EQ(Statuses().size(), 1u);
    EXPECT_EQ(Statuses()[0].wParam, 1u);
    // rfind with position 0 is a prefix test; what follows the name of the stroke is left open.
    EXPECT_EQ(Statuses()[0].text.rfind(L"Ctrl + K ", 0), 0u) << Utf8(Statuses()[0].text);
    EXPECT_NE(view->m_ChordTimer, 0u);
    // Shift between the strokes keeps the wait.
    Key(VK_SHIFT, false, true);
    EXPECT_EQ(view->m_ChordState.pending, 1);

    // The sequence was registered with a plain L, but L with Ctrl still held down completes it as
    // well.
    Key('L', true);
    EXPECT_EQ(SelectionStart(), 0);
    EXPECT_EQ(SelectionEnd(), 6);
    EXPECT_EQ(view->m_ChordState.pending, 0);
    EXPECT_EQ(view->m_ChordTimer, 0u);
    ASSERT_FALSE(Statuses().empty());
    // A status report with both parameters zero tells the parent that the wait is over.
    EXPECT_EQ(Statuses().back().wParam, 0u);
    EXPECT_EQ(Statuses().back().lParam, 0);
}

TEST_F(ViewKeys, EscATimeOutOrAKeyThatCompletesNothingEndsTheWait)
{
    struct Case
    {
        const char* name;
        std::function<void()> end;
        int64_t caretAfter;
        const char* bytesAfter;
    } cases[] = {
        {"Esc", [this]() { Key(VK_ESCAPE); }, 2, "abcdef"},
        {"the time-out",
         [this]() {
             // Moves the start of the wait back beyond the limit instead of sleeping. The
             // subtraction is unsigned, so it also works across a wrap of the tick count.
             view->m_ChordState.tick = GetTickCount() - KEY_CHORD_TIMEOUT_MS - 1;
             SendMessageW(view->Window(), WM_TIMER, BinDump_CL::TIMER_KEY_CHORD, 0);
         },
         2, "abcdef"},
        // The key is then the view's own: a caret key moves the caret...
        {"a caret key", [this]() { Key(VK_RIGHT); }, 3, "abcdef"},
        // ...and Delete, whose one-stroke command deletes, does nothing.
        {"a key with its own command", [this]() { Key(VK_DELETE); }, 2, "abcdef"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OpenBytes("abcdef");
        // Installing the sequence again in each round also empties the reports, so exactly two
        // remain at the end: one for the start of the wait and one for its end.
        InstallChord();
        Select(2, 2);
        Key('K', true);
        ASSERT_EQ(view->m_ChordState.pending, 1);

        c.end();

        EXPECT_EQ(view->m_ChordState.pending, 0);
        EXPECT_EQ(view->m_ChordTimer, 0u);
        ASSERT_EQ(Statuses().size(), 2u);
        EXPECT_EQ(Statuses()[1].wParam, 0u);
        EXPECT_EQ(view->m_Caret, c.caretAfter);
        EXPECT_EQ(Bytes(), c.bytesAfter);
        EXPECT_EQ(SelectionEnd() - SelectionStart(), 0);
    }
}

TEST_F(ViewKeys, CaretKeysAndPagesMoveAsTheModelSays)
{
    std::string bytes(5000, 'q');
    OpenBytes(bytes);
    // Row length and page size are read from the view because its layout follows the measured
    // font. With 16 bytes per row, for example, the starting offset 3 * n + 5 would be 53.
    const int64_t n = view->m_BytesPerRow;
    const int64_t page = view->m_VisibleRows * n;
    Select(3 * n + 5, 3 * n + 5);

    Key(VK_DOWN);
    EXPECT_EQ(view->m_Caret, 4 * n + 5);
    Key(VK_UP);
    Key(VK_LEFT);
    EXPECT_EQ(view->m_Caret, 3 * n + 4);
    // A page keeps the caret's screen row.
    const int64_t screenRow = view->m_Caret / n - view->m_TopRow;
    Key(VK_NEXT);
    EXPECT_EQ(view->m_Caret, 3 * n + 4 + page);
    EXPECT_EQ(view->m_Caret / n - view->m_TopRow, screenRow);
    Key(VK_END);
    // Dividing and multiplying by n gives the start of the caret's row, and n - 1 more is its last
    // byte.
    EXPECT_EQ(view->m_Caret, (view->m_Caret / n) * n + n - 1);
    Key(VK_HOME);
    EXPECT_EQ(view->m_Caret % n, 0);

    // Shift extends from the anchor; Ctrl with a key that has no command moves only the caret.
    const int64_t anchor = view->m_Caret;
    Key(VK_RIGHT, false, true);
    Key(VK_RIGHT, false, true);
    EXPECT_EQ(SelectionStart(), anchor);
    EXPECT_EQ(SelectionEnd(), anchor + 2);
    // The caret leaves the selection here: it goes to anchor + 3 while the selection still ends at
    // anchor + 2. The plain key after it collapses the selection.
    Key(VK_RIGHT, true);
    EXPECT_EQ(view->m_Caret, anchor + 3);
    EXPECT_EQ(SelectionEnd(), anchor + 2);
    Key(VK_RIGHT);
    EXPECT_EQ(SelectionEnd() - SelectionStart(), 0);

    // At the ends the caret stays inside the document.
    Key(VK_HOME, true);
    Key(VK_LEFT);
    Key(VK_UP);
    EXPECT_EQ(view->m_Caret, 0);
    EXPECT_EQ(view->m_TopRow, 0);
    Key(VK_END, true);
    Key(VK_RIGHT);
    Key(VK_DOWN);
    // The caret may stand at 5000, one past the last byte at 4999, which is where appended bytes
    // go.
    EXPECT_EQ(view->m_Caret, 5000);
    // The last row sits at the bottom of the view, so it has not scrolled past the end.
    EXPECT_EQ(view->m_TopRow + view->m_VisibleRows, view->m_RowCount);
}

TEST_F(ViewKeys, ASearchFromAKeyKeepsItsHitSelected)
{
    OpenBytes("xxabcxxabc");
    view->m_SearchPattern = {'a', 'b', 'c'};
    Select(0, 0);
    Key(VK_F3);
    EXPECT_EQ(SelectionStart(), 2);
    EXPECT_EQ(SelectionEnd(), 5);
    // The second search goes on behind the selected hit, so it finds 7 to 10 and not 2 to 5 again.
    Key(VK_F3);
    EXPECT_EQ(SelectionStart(), 7);
    EXPECT_EQ(SelectionEnd(), 10);
}

TEST_F(ViewKeys, ALongSearchFromAKeyRunsBehindTheProgressDialogAndIsCancelled)
{
    // The cast comes before the shift because 8 GiB does not fit in 32 bits. The file reads as
    // zeros, so the pattern 0x01 has no match that could end the search before the cancel.
    const int64_t size = int64_t(8) << 30;
    OpenSparse(size);
    view->m_SearchPattern = {0x01};
    Select(0, 0);
    // Text typed before the search waits for it: a caret tick inside the dialog must not
    // touch the document while the worker runs.
    view->m_TextColumn = 1;
    SendMessageW(view->Window(), WM_CHAR, L'z', 0);
    bool workerSeen = false;
    DialogDriver driver;
    // The handler must be in place before F3 is sent, because that call returns only after the
    // dialog and the message box have closed.
    driver.OnNextDialog([&](DialogView& dialog) {
        workerSeen = view->IsWorkerRunning();
        // This tick falls while the worker is running; the text must stay queued, which the check
        // of m_TypedText after the search confirms.
        CaretTick();
        dialog.Click(dialog.ItemByText(L"キャンセル"));
    });
    MessageBoxRecorder boxes;
    // The answer to the cancel message is queued in advance for the same reason.
    boxes.Expect(IDOK);

    Key(VK_F3);

    EXPECT_EQ(driver.Done(), 1u);
    EXPECT_TRUE(workerSeen);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"キャンセルしました。");
    EXPECT_FALSE(view->IsWorkerRunning());
    EXPECT_EQ(view->m_Caret, 0);
    EXPECT_EQ(view->m_TypedText, L"z");
    // After the search the typed text goes in.
    CaretTick();
    // The 'z' adds a single byte, so the size grows by exactly one; comparing sizes avoids reading
    // 8 GiB.
    EXPECT_EQ(view->GetExecutor()->GetSize(), size + 1);
}
