#pragma once
// One node of a tree of splits: two panes (windows) or two sub-splits on either side
// of a bar, the bar's position and width, and the rectangles the layout gives them.
#include <windows.h>

#include <cstdint>
#include <vector>

// Split types. Odd types have a vertical bar and measure widths, even types a
// horizontal bar and measure heights.
enum : int32_t
{
    SPLIT_TOP_FIRST = 0,     // first pane on top, position = its height
    SPLIT_RIGHT_FIRST = 1,   // first pane on the right, position = its width
    SPLIT_BOTTOM_FIRST = 2,  // first pane at the bottom, position = its height
    SPLIT_LEFT_FIRST = 3,    // first pane on the left, position = its width
};

// The position a node has before anything set it: the first layout takes half the node.
constexpr int32_t SPLIT_POSITION_UNSET = -1;

struct SplitPane_ST
{
    HWND window;
    RECT rect;
    UINT flags;  // SetWindowPos flags of its move: shown unless its owner says otherwise
};

class Split_CL
{
public:
    Split_CL(int32_t type, int32_t position, int32_t barWidth);
    virtual ~Split_CL() = default;
    Split_CL(const Split_CL&) = delete;
    Split_CL& operator=(const Split_CL&) = delete;

    // The window loses WS_THICKFRAME and becomes that side's pane.
    void SetFirstPane(HWND window);
    void SetSecondPane(HWND window);
    // A sub-split on that side (not owned: SplitFrame_CL::AddNode owns nodes).
    void SetFirstChild(Split_CL* child) { m_firstChild = child; }
    void SetSecondChild(Split_CL* child) { m_secondChild = child; }
    void SetType(int32_t type) { m_type = type; }

    // Places the node in rect and its subtrees in its pane rectangles. Every measure is
    // taken from the node's own edges, so nested nodes and a frame that does not start at
    // 0,0 lay out alike.
    void Layout(const RECT& rect);
    // Appends this node's panes (first, then second, each when set), then those of the
    // first and second subtrees.
    void CollectPanes(std::vector<SplitPane_ST>& panes) const;
    // The deepest node whose rectangle holds the point (left and top inclusive): the first
    // subtree first, then the second, then this node; null when none does.
    Split_CL* HitTest(int x, int y);
    // The size a frame window stores: the extent of the pane the position does not
    // measure for types 1 and 2, the position itself for types 0 and 3.
    // It is also the bar's offset from the node's left (odd types) or top (even types) edge.
    int32_t GetPaneSize() const;
    void SetPaneSize(int32_t size);

    int32_t Type() const { return m_type; }
    int32_t Position() const { return m_position; }
    int32_t BarWidth() const { return m_barWidth; }
    const RECT& NodeRect() const { return m_nodeRect; }
    const RECT& FirstPaneRect() const { return m_firstRect; }
    const RECT& SecondPaneRect() const { return m_secondRect; }

protected:
    bool IsVertical() const { return (m_type & 1) != 0; }
    // The node's extent across the bar: width for odd types, height for even ones.
    int32_t Extent() const;

    int32_t m_type;
    Split_CL* m_firstChild = nullptr;
    Split_CL* m_secondChild = nullptr;
    HWND m_firstPane = nullptr;
    HWND m_secondPane = nullptr;
    int32_t m_position;
    int32_t m_barWidth;
    RECT m_nodeRect = {0, 0, 0, 0};
    RECT m_firstRect = {0, 0, 0, 0};
    RECT m_secondRect = {0, 0, 0, 0};
};
