// The split tree's layout arithmetic, and a bar dragged in a real frame window whose
// frame does not start at the top of its client area (as the editor's, below its toolbar).
#include <gtest/gtest.h>

#include <vector>

#include "library/windows/SplitFrame.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
HWND Dummy(int n)
{
    // Pane handles are only compared here; any distinct non-null value does.
    return reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1000 + n));
}

// One layout to try: which pane comes first, and the node's rectangle in client coordinates.
struct PaneSizeCase
{
    int32_t type;
    RECT rect;
};

// The unset position stands for half the height: 400 / 2 = 200 for the first pane, which is the
// lower one here and runs from 200 to 400. The bar's 4 pixels come off the other pane, so that one
// runs from 0 to 196.
TEST(SplitLayout, FreshBottomFirstRootHalvesItsHeight)
{
    Split_CL root(SPLIT_BOTTOM_FIRST, SPLIT_POSITION_UNSET, 4);
    root.SetFirstPane(Dummy(1));
    root.SetSecondPane(Dummy(2));
    root.Layout({0, 0, 300, 400});
    EXPECT_EQ(200, root.FirstPaneRect().bottom - root.FirstPaneRect().top);
    EXPECT_EQ(400, root.FirstPaneRect().bottom);
    EXPECT_EQ(196, root.SecondPaneRect().bottom - root.SecondPaneRect().top);
    EXPECT_EQ(0, root.SecondPaneRect().top);
}

// Whichever pane is first, the pane size counts from the node's left or top edge to the bar. The
// second group of cases moves the node to 20, 34, where a result that forgets the origin no longer
// matches.
TEST(SplitLayout, PaneSizeIsTheBarOffsetForEveryTypeAndFrameOrigin)
{
    const PaneSizeCase cases[] = {
        {SPLIT_TOP_FIRST, {0, 0, 500, 600}},     {SPLIT_RIGHT_FIRST, {0, 0, 500, 600}},
        {SPLIT_BOTTOM_FIRST, {0, 0, 500, 600}},  {SPLIT_LEFT_FIRST, {0, 0, 500, 600}},
        {SPLIT_TOP_FIRST, {20, 34, 520, 634}},   {SPLIT_RIGHT_FIRST, {20, 34, 520, 634}},
        {SPLIT_BOTTOM_FIRST, {20, 34, 520, 634}}, {SPLIT_LEFT_FIRST, {20, 34, 520, 634}},
    };
    for (const PaneSizeCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " origin " << c.rect.left << "," << c.rect.top);
        Split_CL node(c.type, SPLIT_POSITION_UNSET, 4);
        node.SetFirstPane(Dummy(1));
        node.SetSecondPane(Dummy(2));
        // Laid out once so that the node knows its rectangle when the size is set, and once more
        // so that the pane rectangles follow the new size.
        node.Layout(c.rect);
        node.SetPaneSize(300);
        node.Layout(c.rect);
        EXPECT_EQ(300, node.GetPaneSize());

        // The bar begins pane-size pixels into the node, and the panes meet it exactly.
        const bool vertical = (c.type & 1) != 0;
        const RECT& first = node.FirstPaneRect();
        const RECT& second = node.SecondPaneRect();
        const LONG barStart = (vertical ? c.rect.left : c.rect.top) + 300;
        // The pane left of or above the bar, whatever its number. For the bottom-first node at 34
        // to 634 that is the second pane, from 34 to 334. The bar takes 334 to 338 and the first
        // pane the rest, up to 634.
        const RECT& before = (c.type == SPLIT_TOP_FIRST || c.type == SPLIT_LEFT_FIRST) ? first : second;
        const RECT& after = (c.type == SPLIT_TOP_FIRST || c.type == SPLIT_LEFT_FIRST) ? second : first;
        EXPECT_EQ(barStart, vertical ? before.right : before.bottom);
        EXPECT_EQ(barStart + 4, vertical ? after.left : after.top);
        EXPECT_EQ(vertical ? c.rect.left : c.rect.top, vertical ? before.left : before.top);
        EXPECT_EQ(vertical ? c.rect.right : c.rect.bottom, vertical ? after.right : after.bottom);
    }
}

TEST(SplitLayout, ANodeWithOneSideEmptyGivesBothPanesTheWholeNode)
{
    const RECT area = {10, 20, 110, 220};
    // The position of 30 must have no effect: with the first side empty there is nothing to divide
    // and no bar to leave room for.
    Split_CL node(SPLIT_LEFT_FIRST, 30, 4);
    node.SetSecondPane(Dummy(2));
    node.Layout(area);
    EXPECT_TRUE(EqualRect(&area, &node.FirstPaneRect()));
    EXPECT_TRUE(EqualRect(&area, &node.SecondPaneRect()));
}

TEST(SplitLayout, NestedNodesFollowTheirOwnEdgesAndAreFoundDeepestFirst)
{
    SplitFrame_CL root(SPLIT_LEFT_FIRST, 100, 4);
    // The root creates the nested node and the test never deletes it. Adding it does not yet place
    // it in the tree; SetSecondChild below does that.
    Split_CL* right = root.AddNode(SPLIT_TOP_FIRST, 50, 4);
    root.SetFirstPane(Dummy(1));
    root.SetSecondChild(right);
    right->SetFirstPane(Dummy(2));
    right->SetSecondPane(Dummy(3));
    // Lays out the whole tree. The root's bar takes x 100 to 104, so the nested node starts at
    // 104. Its own position of 50 counts from the frame's top: 30 + 50 = 80, with the bar from 80
    // to 84.
    root.SetFrameRect({0, 30, 400, 330});

    std::vector<SplitPane_ST> panes;
    // Panes come out first side before second, going down into a nested node where it stands. The
    // indexes below rely on that order.
    root.CollectPanes(panes);
    ASSERT_EQ(3u, panes.size());
    EXPECT_EQ(Dummy(1), panes[0].window);
    EXPECT_EQ(Dummy(2), panes[1].window);
    EXPECT_EQ(Dummy(3), panes[2].window);
    // The nested node starts right of the root's bar and below the frame's top.
    EXPECT_EQ(104, panes[1].rect.left);
    EXPECT_EQ(30, panes[1].rect.top);
    EXPECT_EQ(80, panes[1].rect.bottom);
    EXPECT_EQ(84, panes[2].rect.top);

    EXPECT_EQ(right, root.HitTest(200, 81));   // the nested node's bar
    EXPECT_EQ(&root, root.HitTest(101, 200));  // the root's bar
    EXPECT_EQ(nullptr, root.HitTest(200, 330)); // bottom edge is outside
}

// A frame window that hands its messages to a SplitFrame_CL and applies a finished drag
// as the editor's main window does.
class FrameWindow
{
public:
    // The frame is held by reference and must outlive the window. Registering the class again for
    // a later test fails, which does no harm: the class from the first time is still there for
    // CreateWindowExW.
    FrameWindow(SplitFrame_CL& frame) : m_frame(frame)
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = &FrameWindow::Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"SuiteTest_SplitFrame";
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        RegisterClassW(&wc);
        m_window = CreateWindowExW(0, wc.lpszClassName, L"split", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                                   0, 0, 600, 700, nullptr, nullptr, wc.hInstance, this);
    }
    ~FrameWindow() { DestroyWindow(m_window); }
    HWND Window() const { return m_window; }
    int moves = 0;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Stores the object from the creation parameter. Messages sent before this one find no
        // user data, which is why self is tested before each use.
        if (message == WM_NCCREATE)
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        auto* self = reinterpret_cast<FrameWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        // The two values reach ApplyDrag in the opposite order to the message's parameters: lParam
        // first, wParam second.
        if (self && message == UM_SPLIT_MOVED)
        {
            ++self->moves;
            self->m_frame.ApplyDrag(static_cast<int32_t>(lParam), static_cast<int32_t>(wParam));
            return 0;
        }
        // WM_SIZE is kept from the frame, so its rectangle stays the one SetUp chose below the top
        // strip. The frame's answer is not used; the default procedure still runs for these
        // messages.
        if (self && message != WM_SIZE)
            self->m_frame.WindowProc(window, message, wParam, lParam);
        return DefWindowProcW(window, message, wParam, lParam);
    }

    SplitFrame_CL& m_frame;
    HWND m_window;
};

class SplitDrag : public WindowTest
{
protected:
    void SetUp() override
    {
        window = std::make_unique<FrameWindow>(frame);
        ASSERT_TRUE(window->Window());
        // Given a thick frame on purpose, so that a test can check that it is gone once the pane
        // is part of the layout.
        bottomPane = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_THICKFRAME, 0, 0, 10, 10,
                                     window->Window(), nullptr, nullptr, nullptr);
        topPane = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window->Window(), nullptr,
                                  nullptr, nullptr);
        // The frame is bottom-first, so its first pane is the lower window.
        frame.SetFirstPane(bottomPane);
        frame.SetSecondPane(topPane);
        RECT client;
        GetClientRect(window->Window(), &client);
        area = client;
        // Starting 34 pixels down makes frame and client coordinates differ, so confusing them
        // would shift the results by 34.
        area.top = FRAME_TOP;
        frame.SetFrameRect(area);
        // The size is set once the frame has its rectangle, and the second SetFrameRect computes
        // the panes from it. The windows themselves are moved by ApplyLayout.
        frame.SetPaneSize(200);
        frame.SetFrameRect(area);
        frame.ApplyLayout();
    }
    void TearDown() override
    {
        // The window goes first, while the frame it passes messages to still exists. Destroying it
        // sends further messages through the frame.
        window.reset();
        WindowTest::TearDown();
    }

    // Presses on the bar, moves to y (when move) and releases there, like the mouse.
    void Drag(int y, bool move = true)
    {
        // The extra 1 puts the press inside the 4-pixel bar and not on its edge: with a pane size
        // of 200 the bar covers 234 to 238 and the press lands at 235.
        const int barY = FRAME_TOP + frame.GetPaneSize() + 1;
        SendMessageW(window->Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, barY));
        if (move)
            SendMessageW(window->Window(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, y));
        SendMessageW(window->Window(), WM_LBUTTONUP, 0, MAKELPARAM(100, move ? y : barY));
        // Delivers anything the release has posted, so the caller sees the finished drag.
        PumpMessages(0);
    }
    // Read from the real child window and not from the frame's own numbers, so that it also proves
    // the panes were moved.
    LONG BarTop() const { return RectInParent(topPane).bottom; }

    static constexpr int FRAME_TOP = 34;
    // Declared before window, so it is also destroyed after it.
    SplitFrame_CL frame{SPLIT_BOTTOM_FIRST, SPLIT_POSITION_UNSET, 4};
    std::unique_ptr<FrameWindow> window;
    HWND bottomPane = nullptr;
    HWND topPane = nullptr;
    RECT area = {};
};

TEST_F(SplitDrag, TheBarLandsWhereItIsDropped)
{
    EXPECT_EQ(0, StyleOf(bottomPane) & WS_THICKFRAME);
    EXPECT_EQ(FRAME_TOP + 200, BarTop());

    // Goes up, down and up again, each drag starting where the last one ended. For 150 the pane
    // size must be 150 - 34 = 116.
    for (int y : {150, 420, 300})
    {
        SCOPED_TRACE(y);
        Drag(y);
        EXPECT_EQ(y, BarTop());
        EXPECT_EQ(y + 4, RectInParent(bottomPane).top);
        EXPECT_EQ(area.bottom, RectInParent(bottomPane).bottom);
        EXPECT_EQ(FRAME_TOP, RectInParent(topPane).top);
        EXPECT_EQ(y - FRAME_TOP, frame.GetPaneSize());
    }
    EXPECT_FALSE(frame.IsDragging());
    EXPECT_EQ(nullptr, GetCapture());
    // The clipping style is off while the tracking line is drawn over the panes and has to be back
    // after the drop.
    EXPECT_NE(0, StyleOf(window->Window()) & WS_CLIPCHILDREN);
}

TEST_F(SplitDrag, ADragPastTheEdgesStopsShortOfThem)
{
    // The bar keeps this distance from both ends. At the lower end its own 4 pixels count too:
    // with a margin of 39 and an area ending at 650, its top stops at 650 - 4 - 39 = 607.
    const int margin = GetSystemMetrics(SM_CYMINTRACK);
    Drag(0);
    EXPECT_EQ(FRAME_TOP + margin, BarTop());
    Drag(5000);
    EXPECT_EQ(area.bottom - 4 - margin, BarTop());
}

TEST_F(SplitDrag, AClickOnTheBarWithoutMovingLeavesIt)
{
    Drag(250);
    // Shows that a real drag is counted, so that the unchanged count after the plain click means
    // something.
    ASSERT_EQ(1, window->moves);
    Drag(0, false);
    EXPECT_EQ(1, window->moves);
    EXPECT_EQ(250, BarTop());
}

TEST_F(SplitDrag, LosingTheMouseEndsTheDragWhereItBegan)
{
    // The tracking line is drawn across the whole frame at the mouse's height, over the
    // pane there; read through the pane, since the frame's own drawing skips its children
    // once the clipping styles are back.
    const int lineY = 400;
    const auto pixelOnTheLine = [&] {
        POINT at = {300, lineY};
        // GetPixel works in the pane's own coordinates, so the point is converted from the frame
        // window's. Height 400 lies well inside the lower pane, which starts at 238.
        MapWindowPoints(window->Window(), bottomPane, &at, 1);
        HDC dc = GetDC(bottomPane);
        const COLORREF pixel = GetPixel(dc, at.x, at.y);
        ReleaseDC(bottomPane, dc);
        return pixel;
    };
    const COLORREF before = pixelOnTheLine();
    // GetPixel returns CLR_INVALID for a point outside the clipping region, and comparing two of
    // those would prove nothing.
    ASSERT_NE(CLR_INVALID, before);
    const int barY = FRAME_TOP + frame.GetPaneSize() + 1;
    SendMessageW(window->Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, barY));
    SendMessageW(window->Window(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, lineY));
    ASSERT_TRUE(frame.IsDragging());
    ASSERT_EQ(window->Window(), GetCapture());
    EXPECT_NE(before, pixelOnTheLine()) << "no tracking line to take away";

    // Another window takes the mouse, as a message box or Alt+Tab does.
    HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 700, 0, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
    // SetCapture sends WM_CAPTURECHANGED to the window losing the mouse before it returns, so the
    // drag must be over on the next line without any pumping.
    SetCapture(other);
    EXPECT_FALSE(frame.IsDragging());
    EXPECT_EQ(before, pixelOnTheLine()) << "the tracking line stayed on screen";
    EXPECT_EQ(WS_CLIPCHILDREN | WS_CLIPSIBLINGS, StyleOf(window->Window()) & (WS_CLIPCHILDREN | WS_CLIPSIBLINGS));
    EXPECT_EQ(other, GetCapture()) << "the mouse stays with the window that took it";

    // The release that follows, wherever it lands, moves nothing.
    SendMessageW(window->Window(), WM_LBUTTONUP, 0, MAKELPARAM(100, lineY));
    PumpMessages(0);
    EXPECT_EQ(0, window->moves);
    EXPECT_EQ(FRAME_TOP + 200, BarTop());
    ReleaseCapture();
    DestroyWindow(other);
}

TEST_F(SplitDrag, OnlyTheBarAnswersMouseMovesWithTheSizingCursor)
{
    const int barY = FRAME_TOP + frame.GetPaneSize() + 1;
    // Called directly because the window's own procedure drops the frame's answer. 1 means that
    // the frame has set the cursor; 0, as for the point 10 pixels above the frame, leaves it to
    // others.
    EXPECT_EQ(1, frame.WindowProc(window->Window(), WM_MOUSEMOVE, 0, MAKELPARAM(100, barY)));
    EXPECT_EQ(LoadCursorW(nullptr, IDC_SIZENS), GetCursor());
    EXPECT_EQ(0, frame.WindowProc(window->Window(), WM_MOUSEMOVE, 0, MAKELPARAM(100, FRAME_TOP - 10)));
}
}
