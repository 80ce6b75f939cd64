// Controls made by the factory: numbering, window classes, styles and sizes from measured
// text, the button pair, vertical stacking and the control operations.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "library/controls/CheckBox.h"
#include "library/controls/ComboBox.h"
#include "library/controls/ControlFactory.h"
#include "library/controls/GroupBox.h"
#include "library/controls/ListView.h"
#include "library/controls/RadioButton.h"
#include "library/controls/StaticText.h"
#include "library/controls/Tab.h"
#include "tests/support/WindowSpy.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// Text extent measured here independently of the library: one line of DEFAULT_GUI_FONT.
SIZE Extent(const wchar_t* text)
{
    // A fresh screen DC has the system font selected, so DEFAULT_GUI_FONT must be selected before
    // measuring, or the widths would belong to another font. The old object goes back before the
    // DC is released.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE size = {0, 0};
    GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size;
}

// Outer size, borders included. It comes from differences of screen coordinates, so the window's
// position does not affect it.
SIZE SizeOf(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

class ControlFactoryTest : public WindowTest
{
protected:
    HWND Parent() const { return m_parent.Window(); }
    // The index must belong to a control that exists: Control() gives null for one out of range,
    // and this dereferences the answer unchecked.
    HWND At(int index) const { return factory.Control(index)->Window(); }
    // Position relative to the parent, so it can be compared directly with the x and y passed to
    // the Add methods.
    RECT Rect(int index) const { return RectInParent(At(index)); }

    // The parent goes first, taking the control windows with it, as a dialog's window goes
    // before the dialog object and its factory.
    ControlFactory_CL factory;
    // Members are destroyed in reverse order of declaration, so this one has to stay below factory
    // for the window to go first.
    TestParentWindow m_parent{600, 400};
};

TEST_F(ControlFactoryTest, NumbersControlsFromFactoryFirstAndThePairGetsItsOwnIdentifiers)
{
    // Add methods return a zero-based index, and the identifier is 0x1100 plus the number of
    // controls made before: index 0 gives 0x1100, index 1 gives 0x1101.
    int first = factory.AddStatic(Parent(), L"一", 0, 0);
    int second = factory.AddButton(Parent(), L"二", 0, 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(factory.Control(first)->Id(), 0x1100u);
    EXPECT_EQ(factory.Control(second)->Id(), 0x1101u);
    EXPECT_EQ(GetDlgCtrlID(At(first)), 0x1100);
    EXPECT_EQ(GetDlgCtrlID(At(second)), 0x1101);

    // A second factory on the same parent starts again at index 0, so numbering belongs to the
    // factory and not to the process or the parent.
    ControlFactory_CL fresh;
    int pair = fresh.AddButtonPair(Parent(), L"OK", L"キャンセル");
    EXPECT_EQ(pair, 0);
    EXPECT_EQ(fresh.Control(pair)->Id(), IDC_PAIR_OK);
    EXPECT_EQ(fresh.Control(pair + 1)->Id(), IDC_PAIR_CANCEL);
    EXPECT_EQ(GetDlgCtrlID(fresh.Control(pair)->Window()), 0x1000);
    EXPECT_EQ(GetDlgCtrlID(fresh.Control(pair + 1)->Window()), 0x1002);
    // The pair has fixed identifiers, yet it moves the count on by two: 0x1100 and 0x1101 are
    // skipped and this third control gets 0x1102, keeping identifier and index in step.
    int next = fresh.AddStatic(Parent(), L"次", 0, 0);
    EXPECT_EQ(fresh.Control(next)->Id(), 0x1102u) << "each pair button used up a factory identifier";
    EXPECT_EQ(fresh.Count(), 3);
    // Three controls occupy indexes 0 to 2, so 3 is the first one past the end. Both it and a
    // negative index answer null.
    EXPECT_EQ(fresh.Control(3), nullptr);
    EXPECT_EQ(fresh.Control(-1), nullptr);
}

// One row of the creation table: how to make a control, and what the system must have been asked
// for. The function pointers take lambdas without captures, so a row can use only its own
// arguments and globals.
struct MadeControl
{
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters and digits.
    const char* name;
    int (*make)(ControlFactory_CL&, HWND);
    const wchar_t* windowClass;
    // The whole style expected in the creation call, compared for equality, so an extra bit fails
    // as surely as a missing one.
    DWORD style;
    ControlKind kind;
    // A function rather than a value, so the text is measured when the test runs and not while the
    // table is being initialised.
    SIZE (*expectedSize)();
};

// Each row places its control at 3, 4, because the test checks those coordinates for all of them.
// How a style argument is used differs by kind: the track bar's is taken as the entire style,
// while the WS_BORDER given to the group box does not show up in its expected style.
const MadeControl kMadeControls[] = {
    {"Static", [](ControlFactory_CL& f, HWND p) { return f.AddStatic(p, L"検索する文字列", 3, 4); }, L"Static",
     0x56000000, KIND_STATIC, [] { return Extent(L"検索する文字列"); }},
    {"Button", [](ControlFactory_CL& f, HWND p) { return f.AddButton(p, L"参照...", 3, 4); }, L"Button", 0x56010000,
     KIND_BUTTON,
     [] {
         SIZE s = Extent(L"参照...");
         // A button is its text plus 8 pixels in each direction, so a text of 40 by 12 gives 48 by
         // 20.
         return SIZE{s.cx + 8, s.cy + 8};
     }},
    {"CheckBox", [](ControlFactory_CL& f, HWND p) { return f.AddCheckBox(p, L"大文字と小文字", 3, 4, false); },
     L"Button", 0x56010003, KIND_CHECKBOX,
     [] {
         SIZE s = Extent(L"大文字と小文字");
         // Only the width grows, by 32 pixels beside the text. The height stays that of the text
         // line.
         return SIZE{s.cx + 32, s.cy};
     }},
    {"RadioButton", [](ControlFactory_CL& f, HWND p) { return f.AddRadioButton(p, L"前方", 3, 4, false); }, L"Button",
     0x56010009, KIND_RADIOBUTTON,
     [] {
         // The width is the label plus one full-width W (\xFF37) and one ordinary W. The height
         // comes from the full-width letter plus 2, not from the label.
         return SIZE{Extent(L"前方").cx + Extent(L"\xFF37").cx + Extent(L"W").cx, Extent(L"\xFF37").cy + 2};
     }},
    {"RadioButtonStartingAGroup", [](ControlFactory_CL& f, HWND p) { return f.AddRadioButton(p, L"", 3, 4, true); },
     L"Button", 0x56030009, KIND_RADIOBUTTON,
     [] {
         // With no label the ordinary W is dropped too, leaving the full-width W alone as the
         // width. Starting a group changes the style by 0x00020000 and nothing else.
         return SIZE{Extent(L"\xFF37").cx, Extent(L"\xFF37").cy + 2};
     }},
    {"EditSingleLine", [](ControlFactory_CL& f, HWND p) { return f.AddEdit(p, 12, 1, 0, 3, 4); }, L"Edit", 0x56010000,
     KIND_EDIT,
     [] {
         // Edits are sized in characters: columns times the width of W, rows times the height of
         // M, and 6 pixels more each way. If W is 11 wide, 12 columns give 138.
         return SIZE{12 * Extent(L"W").cx + 6, Extent(L"M").cy + 6};
     }},
    {"EditMultiLine",
     [](ControlFactory_CL& f, HWND p) { return f.AddEdit(p, 30, 5, ControlFactory_CL::EDIT_STYLE_MULTILINE, 3, 4); },
     L"Edit", 0x56211044, KIND_EDIT,
     [] {
         // The 6 pixels are added once for the whole control and not per row, so five rows are 5
         // times the line height plus 6.
         return SIZE{30 * Extent(L"W").cx + 6, 5 * Extent(L"M").cy + 6};
     }},
    {"EditWithStyle", [](ControlFactory_CL& f, HWND p) { return f.AddEdit(p, 4, 1, ES_NUMBER, 3, 4); }, L"Edit",
     0x56010000 | ES_NUMBER, KIND_EDIT,
     [] {
         // An edit's style argument is added to the usual bits: ES_NUMBER joins the same
         // 0x56010000 that the plain single-line row expects.
         return SIZE{4 * Extent(L"W").cx + 6, Extent(L"M").cy + 6};
     }},
    {"ListView", [](ControlFactory_CL& f, HWND p) { return f.AddListView(p, 300, 120, LVS_SINGLESEL, 3, 4); },
     L"SysListView32", 0x56310009 | LVS_SINGLESEL, KIND_LISTVIEW, [] { return SIZE{300, 120}; }},
    {"GroupBox", [](ControlFactory_CL& f, HWND p) { return f.AddGroupBox(p, L"範囲", 200, 90, WS_BORDER, 3, 4); },
     L"Button", 0x56000007, KIND_GROUPBOX, [] { return SIZE{200, 90}; }},
    {"TrackBar", [](ControlFactory_CL& f, HWND p) { return f.AddTrackBar(p, 180, 30, 0x56010030, 3, 4); },
     L"msctls_trackbar32", 0x56010030, KIND_TRACKBAR, [] { return SIZE{180, 30}; }},
    {"ComboBox", [](ControlFactory_CL& f, HWND p) { return f.AddComboBox(p, 16, 8, 0, 3, 4); }, L"ComboBoxEx32",
     0x56310042, KIND_COMBOBOX,
     [] {
         // No margin is added for a combo box. The 8 rows go into the height asked for at
         // creation, which is more than the closed box shows.
         return SIZE{16 * Extent(L"W").cx, 8 * Extent(L"M").cy};
     }},
    {"ComboBoxWithStyle", [](ControlFactory_CL& f, HWND p) { return f.AddComboBox(p, 5, 3, CBS_SORT, 3, 4); },
     L"ComboBoxEx32", 0x56010002 | CBS_SORT, KIND_COMBOBOX,
     [] {
         // A combo box treats its style argument differently from an edit: 0 selects a default of
         // 0x56310042, while a nonzero value is joined to 0x56010002, so the bits 0x00300040 of
         // the default are gone here.
         return SIZE{5 * Extent(L"W").cx, 3 * Extent(L"M").cy};
     }},
};

class MadeControlTest : public ControlFactoryTest, public testing::WithParamInterface<MadeControl>
{
};

TEST_P(MadeControlTest, IsCreatedWithItsClassStyleSizeIdentifierAndFont)
{
    const MadeControl& c = GetParam();
    // Must exist before the control is made, since the creation call and the font message it is
    // asked about happen inside make().
    WindowSpy spy;
    int index = c.make(factory, Parent());
    ControlBase_CL* control = factory.Control(index);
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->Window(), nullptr);
    EXPECT_EQ(control->Kind(), c.kind);

    // What was asked of the system (some controls adjust their own style and height after).
    const WindowSpy::Creation* created = spy.CreationOf(control->Window());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->className, c.windowClass);
    EXPECT_EQ(created->style, c.style);
    // Edits are the one kind here created with an extended style; the rest must pass 0.
    EXPECT_EQ(created->exStyle, c.kind == KIND_EDIT ? static_cast<DWORD>(WS_EX_CLIENTEDGE) : 0u);
    EXPECT_EQ(created->parent, Parent());
    // For a child window the menu argument of the creation call carries the control identifier.
    EXPECT_EQ(created->menuOrId, control->Id());
    EXPECT_EQ(created->param, control) << "the object is the creation parameter";
    EXPECT_EQ(created->x, 3);
    EXPECT_EQ(created->y, 4);
    SIZE expected = c.expectedSize();
    EXPECT_EQ(created->width, expected.cx);
    EXPECT_EQ(created->height, expected.cy);
    std::vector<WindowSpy::Sent> fonts = spy.SentTo(control->Window(), WM_SETFONT);
    // Exactly one WM_SETFONT is allowed, which also makes fonts[0] valid in the next line.
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].wParam, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)));

    RECT rect = RectInParent(control->Window());
    EXPECT_EQ(rect.left, 3);
    EXPECT_EQ(rect.top, 4);
    // Width is compared on the finished window but height is not, because a control may have
    // changed its height by now. The height asked for was checked above.
    EXPECT_EQ(rect.right - rect.left, expected.cx);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MadeControlTest, testing::ValuesIn(kMadeControls),
                         [](const testing::TestParamInfo<MadeControl>& info) { return std::string(info.param.name); });

TEST_F(ControlFactoryTest, CheckBoxStartsAsAskedAndUncheckedIsUnchecked)
{
    // The state is read from the windows themselves, so the starting flag must have reached the
    // control and not just its object.
    int off = factory.AddCheckBox(Parent(), L"切", 0, 0, false);
    int on = factory.AddCheckBox(Parent(), L"入", 0, 30, true);
    EXPECT_EQ(SendMessageW(At(off), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(At(on), BM_GETCHECK, 0, 0), BST_CHECKED);
    // An auto check box: a press toggles it.
    SendMessageW(At(off), BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(At(off), BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(ControlFactoryTest, MultiLineEditTakesLinesAndSingleLineDoesNot)
{
    int multi = factory.AddEdit(Parent(), 20, 4, ControlFactory_CL::EDIT_STYLE_MULTILINE, 0, 0);
    int single = factory.AddEdit(Parent(), 20, 1, 0, 0, 100);
    // The client edge is an extended style, so it is read separately from the ordinary style bits.
    EXPECT_EQ(GetWindowLongPtrW(At(multi), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);
    // Edit controls break lines at the pair \r\n. The same text goes into both, so the differing
    // line counts below come from the style alone.
    factory.Control(multi)->SetText(L"一行目\r\n二行目");
    factory.Control(single)->SetText(L"一行目\r\n二行目");
    EXPECT_EQ(SendMessageW(At(multi), EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageW(At(single), EM_GETLINECOUNT, 0, 0), 1);
    EXPECT_EQ(factory.Control(multi)->GetText(), L"一行目\r\n二行目");
}

// The pair is laid out from the right: the second button goes into the corner and the first is
// placed against it. In a client area 600 wide with a second button 80 wide, the second spans 516
// to 596 and the first ends at 512.
TEST_F(ControlFactoryTest, ButtonPairSitsFourPixelsInsideTheBottomRightCorner)
{
    RECT client;
    GetClientRect(Parent(), &client);
    int ok = factory.AddButtonPair(Parent(), L"OK", L"キャンセル");
    RECT first = Rect(ok);
    RECT second = Rect(ok + 1);
    EXPECT_EQ(second.right, client.right - 4);
    EXPECT_EQ(second.bottom, client.bottom - 4);
    EXPECT_EQ(first.right, second.left - 4);
    EXPECT_EQ(first.top, second.top);
    EXPECT_EQ(SizeOf(At(ok)).cx, Extent(L"OK").cx + 8) << "moving keeps the size";
    EXPECT_EQ(SizeOf(At(ok + 1)).cx, Extent(L"キャンセル").cx + 8);
}

TEST_F(ControlFactoryTest, StackingPutsControlsFourPixelsApart)
{
    // The three start at scattered places, out of vertical order, so the positions checked below
    // can only come from stacking.
    int a = factory.AddStatic(Parent(), L"ラベル", 50, 300);
    int b = factory.AddEdit(Parent(), 10, 1, 0, 70, 0);
    int c = factory.AddButton(Parent(), L"実行", 90, 200);
    // The array holds factory indexes and ends with -1. Without that end mark the stacking would
    // have no way to know where the list stops.
    int order[] = {a, b, c, -1};
    factory.StackVertically(order, 8, 10, 0);
    EXPECT_EQ(Rect(a).left, 8);
    EXPECT_EQ(Rect(a).top, 10);
    EXPECT_EQ(Rect(b).left, 8);
    // Each top follows from the control above: with the label at 10 and 12 high, it ends at 22 and
    // the edit starts at 26.
    EXPECT_EQ(Rect(b).top, Rect(a).bottom + 4);
    EXPECT_EQ(Rect(c).top, Rect(b).bottom + 4);
    EXPECT_EQ(SizeOf(At(b)).cx, 10 * Extent(L"W").cx + 6) << "size kept";

    // The array decides the order, not the order of creation: the button, made last, now comes
    // above the label. The edit is not listed.
    int own[] = {c, a, -1};
    factory.StackVertically(own, -1, 40, 0);
    EXPECT_EQ(Rect(c).left, 8) << "x of -1 keeps each control's x";
    EXPECT_EQ(Rect(c).top, 40);
    EXPECT_EQ(Rect(a).top, Rect(c).bottom + 4);
}

// One text tried as the first of two stacked controls. The rows vary the text and the window class
// separately, so that both are shown to matter.
struct SpacerCase
{
    const char* name;
    // \x3000 is the ideographic space, a different character from the ASCII space in the
    // AsciiSpace row.
    const wchar_t* text;
    bool isButton;
    // The expected outcome: true if the control is hidden and takes half the usual distance.
    bool spacer;
};

class StackSpacerTest : public ControlFactoryTest, public testing::WithParamInterface<SpacerCase>
{
};

TEST_P(StackSpacerTest, OnlyAStaticOfOneIdeographicSpaceIsAHiddenHalfGap)
{
    const SpacerCase& c = GetParam();
    int first = c.isButton ? factory.AddButton(Parent(), c.text, 0, 0) : factory.AddStatic(Parent(), c.text, 0, 0);
    int after = factory.AddButton(Parent(), L"次", 0, 0);
    // Taken before stacking, so the expectation rests on the size the control was created with.
    int height = SizeOf(At(first)).cy;
    int order[] = {first, after, -1};
    factory.StackVertically(order, 5, 20, 0);

    EXPECT_EQ(Rect(first).top, 20) << "moved in any case";
    EXPECT_EQ(Rect(first).left, 5);
    // IsWindowVisible also looks at the ancestors, so the rows that expect a visible control need
    // a visible parent.
    EXPECT_EQ(IsWindowVisible(At(first)) == FALSE, c.spacer);
    // A control 12 high normally puts the next one at 20 + 12 + 4 = 36; as a spacer it gives 20 +
    // 16 / 2 = 28. The division is on integers, so an odd sum loses its half pixel: 13 high also
    // gives 28.
    int expectedTop = c.spacer ? 20 + (height + 4) / 2 : 20 + height + 4;
    EXPECT_EQ(Rect(after).top, expectedTop);
}

INSTANTIATE_TEST_SUITE_P(Texts, StackSpacerTest,
                         testing::Values(SpacerCase{"Spacer", L"\x3000", false, true},
                                         SpacerCase{"EmptyStatic", L"", false, false},
                                         SpacerCase{"TwoSpaces", L"\x3000\x3000", false, false},
                                         SpacerCase{"AsciiSpace", L" ", false, false},
                                         SpacerCase{"ButtonWithSpace", L"\x3000", true, false}),
                         [](const testing::TestParamInfo<SpacerCase>& info) { return std::string(info.param.name); });

// Subclass callbacks. One records and never consumes; one consumes 'x' keys.
int g_seen = 0;

LRESULT CALLBACK WatchOnly(HWND, UINT, WPARAM, LPARAM)
{
    ++g_seen;
    return 12345;  // must not become the answer: the flag is not set
}

LRESULT CALLBACK EatX(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    // The callback receives only the window handle; the object, and through it the context
    // pointer, is recovered from that.
    ControlBase_CL* control = ControlBase_CL::FromWindow(window);
    if (message == WM_CHAR && wParam == L'x')
    {
        ++*static_cast<int*>(control->Context());
        // This makes 77 the message's answer and keeps the key from the edit. Without it the
        // return value would be ignored and the 'x' typed as usual.
        control->SetHandled();
        return 77;
    }
    // The flag is not set on this path, so the 0 is not used and the message goes on to the edit.
    return 0;
}

TEST_F(ControlFactoryTest, CallbackThatDoesNotSetTheFlagChangesNothing)
{
    // Two identical edits, one subclassed and one not. The plain one supplies the expected
    // answers, so none of the edit control's own behaviour has to be written down here.
    int plain = factory.AddEdit(Parent(), 20, 3, ControlFactory_CL::EDIT_STYLE_MULTILINE, 0, 0);
    int watched = factory.AddEdit(Parent(), 20, 3, ControlFactory_CL::EDIT_STYLE_MULTILINE, 0, 100);
    factory.Control(watched)->Subclass(WatchOnly, nullptr);
    // The window gets the shared SubclassProc as its procedure, not the callback. SubclassProc is
    // what calls the callback and then looks at the flag.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(At(watched), GWLP_WNDPROC)), &ControlBase_CL::SubclassProc);
    EXPECT_EQ(ControlBase_CL::FromWindow(At(watched)), factory.Control(watched));
    // Reset after subclassing, so that the count covers the steps below and not the installation
    // or an earlier run.
    g_seen = 0;

    struct Step
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // Each step works on the text the previous ones left, so their order matters. After "abc",
    // 'd', Enter and 'e' the text holds 3 + 1 + 2 + 1 = 7 characters on two lines, and the later
    // steps replace a selection in it.
    const Step steps[] = {
        {WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"abc")},
        {WM_CHAR, L'd', 1},
        {WM_CHAR, VK_RETURN, 1},
        {WM_CHAR, L'e', 1},
        {WM_GETTEXTLENGTH, 0, 0},
        {EM_GETLINECOUNT, 0, 0},
        {EM_SETSEL, 1, 2},
        {WM_CHAR, L'Z', 1},
        {EM_GETLINECOUNT, 0, 0},
    };
    for (const Step& step : steps)
    {
        LRESULT expected = SendMessageW(At(plain), step.message, step.wParam, step.lParam);
        LRESULT actual = SendMessageW(At(watched), step.message, step.wParam, step.lParam);
        EXPECT_EQ(actual, expected) << "message 0x" << std::hex << step.message;
    }
    EXPECT_EQ(factory.Control(watched)->GetText(), factory.Control(plain)->GetText());
    // At least the nine steps must have been seen. The count can be higher, because an edit may
    // receive further messages while it handles one.
    EXPECT_GE(g_seen, static_cast<int>(sizeof(steps) / sizeof(steps[0])));
}

TEST_F(ControlFactoryTest, CallbackThatSetsTheFlagTakesTheMessageOver)
{
    int edit = factory.AddEdit(Parent(), 20, 1, 0, 0, 0);
    // Ends with the test body, before the fixture destroys the window. EatX follows the context
    // pointer only for an 'x' key, so the messages of destruction do not touch it.
    int eaten = 0;
    factory.Control(edit)->Subclass(EatX, &eaten);
    EXPECT_EQ(factory.Control(edit)->Context(), &eaten);
    EXPECT_EQ(SendMessageW(At(edit), WM_CHAR, L'x', 1), 77);
    SendMessageW(At(edit), WM_CHAR, L'y', 1);
    SendMessageW(At(edit), WM_CHAR, L'x', 1);
    // Both 'x' keys were counted, and the 'y' between them was not.
    EXPECT_EQ(eaten, 2);
    EXPECT_EQ(factory.Control(edit)->GetText(), L"y");
}

TEST_F(ControlFactoryTest, ComboBoxAddsItemsAndReadsItsEditText)
{
    int index = factory.AddComboBox(Parent(), 16, 8, 0, 10, 10);
    auto* combo = factory.ControlAs<ComboBox_CL>(index);
    ASSERT_NE(combo, nullptr);
    // ControlAs checks the kind: asking for the wrong type gives null instead of a miscast
    // pointer.
    EXPECT_EQ(factory.ControlAs<ListView_CL>(index), nullptr);

    EXPECT_EQ(combo->AddItem(L"最初", 0), 0);
    EXPECT_EQ(combo->AddItem(L"二番目", 1), 1);
    EXPECT_EQ(SendMessageW(combo->Window(), CB_GETCOUNT, 0, 0), 2);
    COMBOBOXEXITEMW item = {};
    wchar_t text[32];
    // The mask selects the fields to be filled in; those left out would keep their zeros from the
    // initialiser.
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
    item.iItem = 1;
    item.pszText = text;
    // Counted in characters, not bytes, so it matches the array's length.
    item.cchTextMax = 32;
    ASSERT_TRUE(SendMessageW(combo->Window(), CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_STREQ(text, L"二番目");
    EXPECT_EQ(item.iImage, 1);
    // AddItem takes a single image index and uses it for both the normal and the selected picture.
    EXPECT_EQ(item.iSelectedImage, 1);

    SendMessageW(combo->Window(), CB_SETCURSEL, 1, 0);
    EXPECT_EQ(combo->GetText(), L"二番目");
    // The typed text lives in an edit nested inside the control. Writing there imitates the user
    // and leaves the chosen item alone, so GetText must follow the edit and not the selection.
    HWND edit = reinterpret_cast<HWND>(SendMessageW(combo->Window(), CBEM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(edit, nullptr);
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"入力した語"));
    EXPECT_EQ(combo->GetText(), L"入力した語");
}

// The list a combo box drops holds its items, no more rows than it has items and no more than
// the rows it was made with; drop-down lists and boxes with an edit alike.
TEST_F(ControlFactoryTest, ComboBoxDropsAListAsTallAsItsItemsUpToItsRows)
{
    struct Case
    {
        const char* name;
        DWORD style;
        int rows;
        int items;
        // The smaller of items and rows: 3 items of 20 rows show 3, and 30 items of 8 rows show 8.
        int shown;
    };
    const Case cases[] = {
        {"3 items of 20 rows, drop-down list", CBS_DROPDOWNLIST, 20, 3, 3},
        {"3 items of 20 rows, with an edit", 0, 20, 3, 3},
        {"1 item", CBS_DROPDOWNLIST, 20, 1, 1},
        {"30 items of 8 rows", CBS_DROPDOWNLIST, 8, 30, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* combo = factory.ControlAs<ComboBox_CL>(factory.AddComboBox(Parent(), 16, c.rows, c.style, 10, 10));
        ASSERT_NE(combo, nullptr);
        for (int i = 0; i < c.items; ++i)
            combo->AddItem((L"項目" + std::to_wstring(i)).c_str(), 0);
        // ComboBoxEx32 wraps an ordinary combo box. Dropping the list and GetComboBoxInfo are both
        // addressed to that inner window.
        HWND inner = reinterpret_cast<HWND>(SendMessageW(combo->Window(), CBEM_GETCOMBOCONTROL, 0, 0));
        ASSERT_NE(inner, nullptr);
        SendMessageW(inner, CB_SHOWDROPDOWN, TRUE, 0);
        PumpMessages(0);
        COMBOBOXINFO info = {};
        // GetComboBoxInfo fails unless the structure's size is filled in first.
        info.cbSize = sizeof(info);
        ASSERT_TRUE(GetComboBoxInfo(inner, &info));
        ASSERT_TRUE(IsWindowVisible(info.hwndList));
        RECT list = {};
        // The client area leaves out the list's border, so its height can be an exact multiple of
        // the item height. With items 16 high, 8 rows must give 128.
        GetClientRect(info.hwndList, &list);
        const int itemHeight = static_cast<int>(SendMessageW(info.hwndList, LB_GETITEMHEIGHT, 0, 0));
        ASSERT_GT(itemHeight, 0);
        EXPECT_EQ(c.shown * itemHeight, list.bottom) << "item height " << itemHeight;
        SendMessageW(inner, CB_SHOWDROPDOWN, FALSE, 0);
        // All the boxes are made at the same place, so each is removed before the next appears.
        DestroyWindow(combo->Window());
    }
}

TEST_F(ControlFactoryTest, ListViewCountsColumnsAndFillsItems)
{
    auto* list = factory.ControlAs<ListView_CL>(factory.AddListView(Parent(), 400, 200, 0, 0, 0));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->AddColumn(120, LVCFMT_LEFT, L"ファイル"), 0);
    EXPECT_EQ(list->AddColumn(80, LVCFMT_RIGHT, L"位置"), 1);
    EXPECT_EQ(list->ColumnCount(), 2);
    EXPECT_EQ(SendMessageW(list->Window(), LVM_GETCOLUMNWIDTH, 1, 0), 80);

    // For column 0 the answer is the index of the row. For a further column it is only tested as
    // true or false.
    EXPECT_EQ(list->SetItem(L"a.bin", 0, 0, 0, 4242), 0);
    EXPECT_TRUE(list->SetItem(L"0x10", 0, 1, 0, 0));
    // The row has to exist before its second column can be filled, so column 0 comes first.
    EXPECT_EQ(list->SetItem(L"b.bin", 1, 0, 0, 99), 1);
    EXPECT_TRUE(list->SetSubItem(L"0x20", 1, 1, 0, 0));
    // Four calls made two rows: SetItem with a column other than 0 writes into the existing row
    // instead of inserting one.
    EXPECT_EQ(SendMessageW(list->Window(), LVM_GETITEMCOUNT, 0, 0), 2);

    wchar_t text[32];
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = 0;
    item.pszText = text;
    item.cchTextMax = 32;
    ASSERT_TRUE(SendMessageW(list->Window(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_STREQ(text, L"a.bin");
    EXPECT_EQ(item.lParam, 4242);
    // The value 4242 belongs to the row, not to a column, so only the text is asked for when
    // reading the second column.
    item.mask = LVIF_TEXT;
    item.iItem = 1;
    item.iSubItem = 1;
    ASSERT_TRUE(SendMessageW(list->Window(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_STREQ(text, L"0x20");
}

TEST_F(ControlFactoryTest, GroupBoxGrowsToReachItsChildrenAndNeverShrinks)
{
    auto* group = factory.ControlAs<GroupBox_CL>(factory.AddGroupBox(Parent(), L"範囲", 50, 20, 0, 20, 30));
    ASSERT_NE(group, nullptr);
    // This button reaches furthest right and the static below reaches furthest down, so each of
    // them decides one dimension.
    int wide = factory.AddButton(Parent(), L"とても長いボタンの文字", 40, 60);
    int low = factory.AddStatic(Parent(), L"下", 30, 200);
    group->IncludeChild(factory.Control(wide));
    // The required size runs from the group's own corner at 20, 30 to the child's far edge, with
    // no margin: a child ending at x 180 requires 160.
    EXPECT_EQ(group->RequiredWidth(), Rect(wide).right - 20);
    EXPECT_EQ(group->RequiredHeight(), Rect(wide).bottom - 30);
    group->IncludeChild(factory.Control(low));
    EXPECT_EQ(group->RequiredWidth(), Rect(wide).right - 20) << "a narrower child does not shrink it";
    EXPECT_EQ(group->RequiredHeight(), Rect(low).bottom - 30);
}

TEST_F(ControlFactoryTest, TabInsertsAtTheEndForMinusOne)
{
    Tab_CL tab;
    // The identifier is passed on when the window is created, so it has to be set before that
    // call.
    tab.SetId(0x2000);
    ASSERT_NE(tab.CreateControlWindow(Parent(), 0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 300, 100),
              nullptr);
    EXPECT_EQ(GetDlgCtrlID(tab.Window()), 0x2000);
    // The third argument is the position, where -1 means after the last tab. The fourth is a value
    // kept with the tab.
    EXPECT_EQ(tab.InsertItem(L"16進", -1, -1, 1), 0);
    EXPECT_EQ(tab.InsertItem(L"文字", -1, -1, 2), 1);
    // Position 0 puts this tab in front and moves the two others up by one, which gives the order
    // of the arrays below.
    EXPECT_EQ(tab.InsertItem(L"先頭", -1, 0, 3), 0);
    const wchar_t* expected[] = {L"先頭", L"16進", L"文字"};
    const LPARAM data[] = {3, 1, 2};
    for (int i = 0; i < 3; ++i)
    {
        wchar_t text[16];
        TCITEMW item = {};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = text;
        item.cchTextMax = 16;
        ASSERT_TRUE(SendMessageW(tab.Window(), TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item)));
        EXPECT_STREQ(text, expected[i]);
        // The values come back as 3, 1, 2, so each one moved together with its text.
        EXPECT_EQ(item.lParam, data[i]);
    }
    // tab is a local object and ends before the fixture's parent window does, so its window is
    // destroyed here while the object still exists.
    DestroyWindow(tab.Window());
}

TEST_F(ControlFactoryTest, MovingAndResizingKeepWhatTheyDoNotChange)
{
    ControlBase_CL* control = factory.Control(factory.AddButton(Parent(), L"動く", 10, 20));
    // Kept for the end, so a size change by any of the three moves would be noticed.
    SIZE size = SizeOf(control->Window());
    control->MoveTo(30, 40);
    EXPECT_EQ(RectInParent(control->Window()).left, 30);
    EXPECT_EQ(RectInParent(control->Window()).top, 40);
    // Each call changes one coordinate and takes the other from the window: 30, 40 becomes 50, 40
    // and then 50, 60.
    control->MoveToX(50);
    EXPECT_EQ(RectInParent(control->Window()).left, 50);
    EXPECT_EQ(RectInParent(control->Window()).top, 40);
    control->MoveToY(60);
    EXPECT_EQ(RectInParent(control->Window()).left, 50);
    EXPECT_EQ(RectInParent(control->Window()).top, 60);
    EXPECT_EQ(SizeOf(control->Window()).cx, size.cx);
    EXPECT_EQ(SizeOf(control->Window()).cy, size.cy);

    control->Resize(120, 33, TRUE);
    EXPECT_EQ(RectInParent(control->Window()).left, 50);
    EXPECT_EQ(RectInParent(control->Window()).top, 60);
    EXPECT_EQ(control->GetWindowHeight(), 33);
    RECT client;
    // GetClientRect hands back the pointer it was given, so a call can be used directly as an
    // argument.
    EXPECT_EQ(control->GetClientRect(&client), &client);
    EXPECT_EQ(client.right, 120);

    ClientLayout_ST layout;
    control->GetClientLayout(&layout);
    EXPECT_EQ(layout.width, 120);
    EXPECT_EQ(layout.height, 33);
    // The layout's units must come from the control's own font, so they are measured here with
    // that font.
    SIZE unit = MeasureLayoutUnit(control->Font());
    EXPECT_EQ(layout.unitWidth, unit.cx);
    EXPECT_EQ(layout.unitHeight, unit.cy);
    // Without this, two failed measurements of 0 would agree with each other and pass.
    EXPECT_GT(unit.cx, 0);
}

TEST_F(ControlFactoryTest, DockBottomSpansTheParentsBottomEdge)
{
    ControlBase_CL* bar = factory.Control(factory.AddStatic(Parent(), L"状態", 10, 10));
    // Hidden first, so the visibility checked at the end must come from DockBottom.
    ShowWindow(bar->Window(), SW_HIDE);
    int height = bar->GetWindowHeight();
    // The answer is the bar's height, which docking leaves as it was. A bar 12 high in a client
    // area 400 high would have its top at 388.
    EXPECT_EQ(bar->DockBottom(), height);
    RECT client;
    GetClientRect(Parent(), &client);
    RECT rect = RectInParent(bar->Window());
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.right, client.right);
    EXPECT_EQ(rect.bottom, client.bottom);
    EXPECT_TRUE(IsWindowVisible(bar->Window()));
}

TEST_F(ControlFactoryTest, ScaledFontIsThinAndScaledFromTheDefaultGuiFont)
{
    ControlBase_CL* label = factory.Control(factory.AddStatic(Parent(), L"大きな文字", 0, 0));
    LOGFONTW base = {};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(base), &base);
    // Measured before the font changes, to compare with the same text afterwards.
    int before = label->GetTextHeight(L"大きな文字");
    label->SetScaledFont(2.5);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(label->Window(), WM_GETFONT, 0, 0));
    ASSERT_EQ(font, label->Font());
    LOGFONTW scaled = {};
    GetObjectW(font, sizeof(scaled), &scaled);
    // The cast drops the fraction towards zero, also for the negative heights that fonts often
    // have: -13 times 2.5 is -32.5 and gives -32. A width of 0 stays 0, leaving the choice to the
    // system.
    EXPECT_EQ(scaled.lfHeight, static_cast<LONG>(base.lfHeight * 2.5));
    EXPECT_EQ(scaled.lfWidth, static_cast<LONG>(base.lfWidth * 2.5));
    EXPECT_EQ(scaled.lfWeight, 100);
    EXPECT_GT(label->GetTextHeight(L"大きな文字"), before) << "measuring uses the control's font";
    label->SetScaledFont(1.0);  // the second scaled font replaces (and frees) the first
    EXPECT_NE(label->Font(), font);
}

TEST_F(ControlFactoryTest, TextOperationsReadAndWriteTheWindowText)
{
    ControlBase_CL* label = factory.Control(factory.AddStatic(Parent(), L"前", 0, 0));
    EXPECT_EQ(label->GetText(), L"前");
    label->SetText(L"後の文字列");
    // Read once by the test's helper and once through the object, so an error shared by SetText
    // and GetText cannot hide.
    EXPECT_EQ(WindowText(label->Window()), L"後の文字列");
    EXPECT_EQ(label->GetText(), L"後の文字列");
    // The label still has the font it was created with, so its width must equal the one measured
    // independently.
    EXPECT_EQ(label->GetTextWidth(L"後の文字列"), Extent(L"後の文字列").cx);
}
}
