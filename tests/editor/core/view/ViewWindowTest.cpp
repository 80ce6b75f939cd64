// The dump view as a child window: what it reports to its parent, the wheel and the scroll
// bars (also past 4 GiB, where scroll positions are scaled to 32 bits), mouse selection with
// autoscroll, the right button, a file changed by another program, and resizing while a job
// uses the document.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editor/core/executor/CommandIds.h"
#include "tests/editor/core/support/ViewTestSupport.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/MessageBoxRecorder.h"

namespace
{
LPARAM Point(POINT point)
{
    return MAKELPARAM(point.x, point.y);
}

// Another program wrote the file: its write time moves seconds past now.
void TouchLater(const std::wstring& path, int seconds)
{
    FILETIME now = {};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time;
    time.LowPart = now.dwLowDateTime;
    time.HighPart = now.dwHighDateTime;
    time.QuadPart += static_cast<ULONGLONG>(seconds) * 10000000;
    const FILETIME later = {time.LowPart, time.HighPart};
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    SetFileTime(file, nullptr, nullptr, &later);
    CloseHandle(file);
}

// Counts the view's refills: each one read the visible bytes from the document.
class RefillCounter : public BinDumpModel_CL::UpdateHexDumpListener_IF
{
public:
    void OnUpdate(uint16_t*, int64_t, int32_t) override { ++refills; }
    int refills = 0;
};

// The view whose reopen question is answered by the test, which can also release the
// mouse button again while the question is open.
class AskingView : public BinDump_CL
{
public:
    int AskReopen() override
    {
        ++questions;
        if (releaseAgain)
            SendMessageW(Window(), WM_LBUTTONUP, 0, 0);
        return answer;
    }
    int questions = 0;
    int answer = IDNO;
    bool releaseAgain = false;
};
}

class ViewWindow : public DumpViewTest
{
protected:
    void Wheel(short delta)
    {
        SendMessageW(view->Window(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), 0);
    }
    SCROLLINFO VerticalBar()
    {
        SCROLLINFO info = {sizeof(info), SIF_ALL};
        GetScrollInfo(view->Window(), SB_VERT, &info);
        return info;
    }
};

TEST_F(ViewWindow, CommandsReportTheirResultAndStateChangesToTheParent)
{
    OpenBytes("abcdef");
    parent.reports.clear();

    EXPECT_EQ(view->ExecuteCommand(CMD_EDIT_SELECT_ALL), 1);
    SendMessageW(view->Window(), WM_COMMAND, CMD_EDIT_DELETE, 0);
    // The executor leaves the open command to the main window.
    SendMessageW(view->Window(), WM_COMMAND, CMD_FILE_OPEN, 0);

    const std::vector<RecordingParent::Report> notes = Reports(UM_BINDUMP_NOTIFY);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].wParam, static_cast<WPARAM>(CMD_EDIT_SELECT_ALL));
    EXPECT_EQ(notes[0].lParam, 1);
    EXPECT_EQ(notes[1].wParam, static_cast<WPARAM>(CMD_EDIT_DELETE));
    EXPECT_EQ(notes[2].wParam, static_cast<WPARAM>(CMD_FILE_OPEN));
    EXPECT_EQ(notes[2].lParam, 0);
    // Only the delete changed what the parent's menus depend on.
    const std::vector<RecordingParent::Report> changes = Reports(UM_DOCUMENT_CHANGED);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].wParam, static_cast<WPARAM>(CMD_EDIT_DELETE));
    EXPECT_EQ(view->m_StateChanged, 0);
    EXPECT_EQ(Bytes(), "");

    // While a digit waits for its second one, commands from menus do not run.
    OpenBytes("abcdef");
    SendMessageW(view->Window(), WM_KEYDOWN, '4', 0);
    SendMessageW(view->Window(), WM_COMMAND, CMD_EDIT_SELECT_ALL, 0);
    EXPECT_EQ(view->m_SelectionActive - view->m_SelectionAnchor, 0);
}

TEST_F(ViewWindow, OneWheelMessageOfAnyDeltaScrollsTwoRows)
{
    OpenBytes(std::string(2000, 'w'));
    const int64_t last = view->m_RowCount - view->m_VisibleRows;
    struct Case
    {
        short delta;
        int64_t top;
    } cases[] = {{-WHEEL_DELTA, 2}, {-1, 4}, {-3 * WHEEL_DELTA, 6}, {WHEEL_DELTA, 4}, {1, 2}, {30000, 0}, {1, 0}};
    for (const Case& c : cases)
    {
        Wheel(c.delta);
        EXPECT_EQ(view->m_TopRow, c.top) << c.delta;
    }
    // Pages and lines stop at the last row.
    for (int i = 0; i * view->m_VisibleRows <= view->m_RowCount; ++i)
        SendMessageW(view->Window(), WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(view->m_TopRow, last);
    Wheel(-WHEEL_DELTA);
    EXPECT_EQ(view->m_TopRow, last);
    SendMessageW(view->Window(), WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_EQ(view->m_TopRow, last - view->m_VisibleRows);
}

// The sideways arrows move by one character of the text column and stop where the row's
// start and its end show.
TEST_F(ViewWindow, AnArrowOfTheSidewaysBarScrollsOneCharacter)
{
    OpenBytes(std::string(500, 'h'));
    MoveWindow(view->Window(), 0, 0, view->GetRowWidth() / 2, 300, TRUE);
    PumpMessages();
    const int32_t c = view->m_Style.charWidth;
    ASSERT_GT(c, 1);
    const auto arrow = [&](WPARAM code) { SendMessageW(view->Window(), WM_HSCROLL, code, 0); };
    arrow(SB_LINERIGHT);
    EXPECT_EQ(view->m_HorizontalScroll, c);
    arrow(SB_LINERIGHT);
    EXPECT_EQ(view->m_HorizontalScroll, 2 * c);
    arrow(SB_LINELEFT);
    EXPECT_EQ(view->m_HorizontalScroll, c);
    arrow(SB_LINELEFT);
    arrow(SB_LINELEFT);
    EXPECT_EQ(view->m_HorizontalScroll, 0);
    const int32_t furthest = view->GetRowWidth() - view->GetClientWidth() + 1;
    for (int32_t i = 0; i * c <= furthest; ++i)
        arrow(SB_LINERIGHT);
    EXPECT_EQ(view->m_HorizontalScroll, furthest);
    SCROLLINFO bar = {sizeof(bar), SIF_POS};
    GetScrollInfo(view->Window(), SB_HORZ, &bar);
    EXPECT_EQ(bar.nPos, furthest);
}

TEST_F(ViewWindow, ScrollPositionsPastFourGibibytesAreScaledToThirtyTwoBits)
{
    // More rows than a 32-bit position can count.
    const int64_t size = int64_t(40) << 30;
    OpenSparse(size);
    const int64_t rows = view->m_RowCount;
    ASSERT_GT(rows, int64_t(0x7FFFFFFF));

    view->JumpToAddress(size / 2);
    SCROLLINFO info = VerticalBar();
    EXPECT_EQ(info.nMax, BinDump_CL::SCROLL_RANGE);
    EXPECT_EQ(info.nPos, static_cast<int>(double(view->m_TopRow) * BinDump_CL::SCROLL_RANGE / double(rows)));
    // The middle byte's row is the last visible one: the thumb sits a page above the middle.
    EXPECT_NEAR(info.nPos, BinDump_CL::SCROLL_RANGE / 2, info.nPage + 1);

    // The thumb dragged to three quarters of its way lands three quarters down the rows.
    const int track = static_cast<int>((BinDump_CL::SCROLL_RANGE - double(info.nPage)) * 0.75);
    SCROLLINFO moved = {sizeof(moved), SIF_POS};
    moved.nPos = track;
    SetScrollInfo(view->Window(), SB_VERT, &moved, FALSE);
    SendMessageW(view->Window(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
    const double expected = double(rows - view->m_VisibleRows) * 0.75;
    EXPECT_NEAR(double(view->m_TopRow), expected, expected * 1e-6);
    EXPECT_EQ(view->m_ScreenCells.size(), static_cast<size_t>(view->m_VisibleRows * view->m_BytesPerRow));

    // And to the end of its way, the last row.
    moved.nPos = BinDump_CL::SCROLL_RANGE;
    SetScrollInfo(view->Window(), SB_VERT, &moved, FALSE);
    SendMessageW(view->Window(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), 0);
    EXPECT_EQ(view->m_TopRow, rows - view->m_VisibleRows);
}

TEST_F(ViewWindow, DraggingSelectsAndScrollsWhenTheMouseLeavesTheRows)
{
    OpenBytes(std::string(20000, 'm'));
    parent.reports.clear();
    const int64_t n = view->m_BytesPerRow;
    // Autoscroll reads where the mouse really is: in the middle, nothing scrolls.
    RECT client = {};
    GetClientRect(view->Window(), &client);
    POINT middle = {client.right / 2, client.bottom / 2};
    ClientToScreen(view->Window(), &middle);
    SetCursorPos(middle.x, middle.y);
    const POINT from = HexCell(2 * n + 3);
    SendMessageW(view->Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x + 2, from.y + 2));
    EXPECT_EQ(view->m_Caret, 2 * n + 3);
    EXPECT_EQ(view->m_Dragging, 1);
    const POINT to = HexCell(5 * n + 1);
    SendMessageW(view->Window(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x + 2, to.y + 2));
    EXPECT_EQ(view->m_SelectionAnchor, 2 * n + 3);
    EXPECT_EQ(view->m_SelectionActive, 5 * n + 1);

    // Below the rows: each move and each caret tick scrolls (two rows a step downwards).
    POINT below = {client.right / 2, client.bottom - 2};
    POINT screen = below;
    ClientToScreen(view->Window(), &screen);
    SetCursorPos(screen.x, screen.y);
    SendMessageW(view->Window(), WM_MOUSEMOVE, MK_LBUTTON, Point(below));
    EXPECT_EQ(view->m_TopRow, 2);
    SendMessageW(view->Window(), WM_TIMER, BinDump_CL::TIMER_CARET_BLINK, 0);
    EXPECT_EQ(view->m_TopRow, 4);
    EXPECT_EQ(view->m_SelectionAnchor, 2 * n + 3);
    EXPECT_GT(view->m_SelectionActive, (view->m_TopRow + view->m_VisibleRows - 2) * n);

    SendMessageW(view->Window(), WM_LBUTTONUP, 0, Point(below));
    EXPECT_EQ(view->m_Dragging, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Reports(UM_BINDUMP_NOTIFY).size(), 3u) << "two moves and the release";

    // The right button only asks for the context menu; the selection stays.
    const int64_t anchor = view->m_SelectionAnchor;
    const int64_t active = view->m_SelectionActive;
    SendMessageW(view->Window(), WM_RBUTTONUP, 0, Point(from));
    EXPECT_EQ(Reports(UM_BINDUMP_CONTEXT_MENU).size(), 1u);
    EXPECT_EQ(view->m_SelectionAnchor, anchor);
    EXPECT_EQ(view->m_SelectionActive, active);
}

TEST_F(ViewWindow, AResizeWhileAJobUsesTheDocumentWaitsForTheJobsEnd)
{
    // A search through 8 GiB of zeros for a byte that is not there runs until it is cancelled.
    OpenSparse(int64_t(8) << 30);
    view->m_SearchPattern = {0x01};
    RefillCounter counter;
    view->m_pUpdateListener = &counter;
    const int32_t bytesPerRow = view->m_BytesPerRow;
    const int32_t rows = view->m_VisibleRows;
    struct Seen
    {
        int refills;
        int32_t bytesPerRow;
        int32_t rows;
    };
    std::vector<Seen> seen;
    DialogDriver driver;
    driver.OnNextDialog([&](DialogView& dialog) {
        // Grown, shrunk to nothing as the panes of a minimised window are, and grown again.
        for (const SIZE size : {SIZE{900, 600}, SIZE{0, 0}, SIZE{760, 520}})
        {
            MoveWindow(view->Window(), 0, 0, size.cx, size.cy, TRUE);
            seen.push_back({counter.refills, view->m_BytesPerRow, view->m_VisibleRows});
        }
        dialog.Click(dialog.ItemByText(L"キャンセル"));
    });
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);

    view->ExecuteCommand(CMD_SEARCH_NEXT);
    view->m_pUpdateListener = nullptr;

    ASSERT_EQ(driver.Done(), 1u);
    ASSERT_EQ(seen.size(), 3u);
    for (const Seen& s : seen)
    {
        EXPECT_EQ(s.refills, 0) << "read the document under the job";
        EXPECT_EQ(s.bytesPerRow, bytesPerRow) << "laid out under the job";
        EXPECT_EQ(s.rows, rows) << "laid out under the job";
    }
    // Afterwards the view is laid out for the size it has now, and has read its bytes again.
    EXPECT_GT(counter.refills, 0);
    const int32_t afterBytesPerRow = view->m_BytesPerRow;
    const int32_t afterRows = view->m_VisibleRows;
    EXPECT_GT(afterRows, rows);
    view->Relayout();
    EXPECT_EQ(view->m_BytesPerRow, afterBytesPerRow);
    EXPECT_EQ(view->m_VisibleRows, afterRows);
}

TEST(ViewExternalChange, AChangedFileIsNoticedAtTheNextReleaseAndAskedAboutOnce)
{
    RecordingParent parent(600, 400);
    ScratchFolder folder;
    InitInifile(folder.File(L"test.ini"));
    AskingView view;
    view.SetDumpStyle(MeasuredTestStyle());
    ASSERT_NE(view.CreateView(parent.Window(), 0, nullptr), nullptr);
    const std::wstring path = folder.File(L"watched.bin");
    ASSERT_TRUE(WriteFileBytes(path, "before"));
    ASSERT_EQ(view.OpenFile(path), S_OK);
    EXPECT_EQ(view.GetFilePath(), path);

    SendMessageW(view.Window(), WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(view.questions, 0) << "nothing changed yet";

    // Another program writes the file (a later time, so the change shows on any file system).
    ASSERT_TRUE(WriteFileBytes(path, "after!!"));
    TouchLater(path, 2);

    // A release while the question is open asks nothing more; No keeps the document.
    view.releaseAgain = true;
    SendMessageW(view.Window(), WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(view.questions, 1);
    view.releaseAgain = false;
    SendMessageW(view.Window(), WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(view.questions, 1) << "one question per change";
    std::string bytes(6, '\0');
    view.ReadData(&bytes[0], 0, 6);
    EXPECT_EQ(bytes, "before");

    // Yes reopens the file and puts the caret at its start.
    TouchLater(path, 4);
    view.answer = IDYES;
    view.SetCaret(3, false);
    SendMessageW(view.Window(), WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(view.questions, 2);
    EXPECT_EQ(view.GetExecutor()->GetSize(), 7);
    bytes.assign(7, '\0');
    view.ReadData(&bytes[0], 0, 7);
    EXPECT_EQ(bytes, "after!!");
    EXPECT_EQ(view.m_Caret, 0);
    EXPECT_EQ(view.GetFilePath(), path);
    DestroyWindow(view.Window());
}

TEST_F(ViewWindow, TheReopenQuestionReadsAsTheUserSeesIt)
{
    const std::wstring path = folder.File(L"asked.bin");
    ASSERT_TRUE(WriteFileBytes(path, "one"));
    ASSERT_EQ(view->OpenFile(path), S_OK);
    TouchLater(path, 2);
    MessageBoxRecorder boxes;
    boxes.Expect(IDNO);

    EXPECT_EQ(view->CheckExternalChange(), 1);

    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              L"ファイルが他のアプリケーションによって更新されました。編集内容を破棄してオープンしなおしますか？");
    EXPECT_EQ(boxes.Boxes()[0].caption, L"ユーザー確認");
    EXPECT_EQ(boxes.Boxes()[0].type, static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
    EXPECT_EQ(boxes.Boxes()[0].owner, view->Window());
}

TEST_F(ViewWindow, DisplaySettingsComeFromTheSettingsFile)
{
    g_Inifile.WriteString(L"DISP_INFO", L"font_family", L"MS Gothic");
    g_Inifile.WriteString(L"DISP_INFO", L"font", L"20");
    g_Inifile.WriteString(L"DISP_INFO", L"font_weight", L"700");
    g_Inifile.WriteString(L"DISP_INFO", L"hex_chip_render", L"0");
    g_Inifile.WriteString(L"WATCH_POINT_COLOR", L"item3", L"255");
    const int32_t smallHeight = view->m_Style.lineHeight;

    view->LoadDisplaySettings();

    EXPECT_EQ(view->m_Style.fontFace, L"MS Gothic");
    EXPECT_EQ(view->m_Style.fontWeight, 700);
    EXPECT_GT(view->m_Style.lineHeight, smallHeight) << "measured at 20 points";
    EXPECT_EQ(view->m_HexChip, 0);
    ASSERT_EQ(view->m_MarkColours.size(), 16u);
    EXPECT_EQ(view->m_MarkColours[0], 0x71CC2Eu);
    EXPECT_EQ(view->m_MarkColours[3], 255u);
    EXPECT_EQ(view->m_MarkColours[15], 0x80FFDDu);
}
