/*
 * Each Add method follows one path: make the object, number it, create its window, then hand it to
 * the list, which owns it from then on. A unique_ptr holds the object until that last step.
 * Nothing leaves the list before the destructor, so a returned index stays valid for the factory's
 * life. An index comes back even when no window could be created, so the arranging methods test
 * Window() before they move a control.
 */
#include "library/controls/ControlFactory.h"

#include <commctrl.h>

#include <memory>

#include "library/controls/Button.h"
#include "library/controls/CheckBox.h"
#include "library/controls/ComboBox.h"
#include "library/controls/Edit.h"
#include "library/controls/GroupBox.h"
#include "library/controls/ListView.h"
#include "library/controls/ProgressBar.h"
#include "library/controls/RadioButton.h"
#include "library/controls/StaticText.h"
#include "library/controls/TrackBar.h"

namespace
{
const DWORD STYLE_CHILD = 0x56000000;  // WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
// STYLE_CHILD plus WS_TABSTOP (0x00010000).
const DWORD STYLE_TABSTOP_CHILD = 0x56010000;
const DWORD STYLE_CHECKBOX = 0x56010003;
// Adds WS_TABSTOP, WS_VSCROLL, ES_MULTILINE, ES_AUTOVSCROLL and ES_WANTRETURN; the last makes
// Enter start a new line instead of pressing a dialog's default button.
const DWORD STYLE_EDIT_MULTILINE = 0x56211044;
const DWORD STYLE_LISTVIEW = 0x56310009;
const DWORD STYLE_GROUPBOX = 0x56000007;
const int PAIR_MARGIN = 4;
const int STACK_GAP = 4;
const wchar_t SPACER_TEXT[] = L"\x3000";
}

ControlFactory_CL::ControlFactory_CL() : m_nextId(IDC_FACTORY_FIRST)
{
}

ControlFactory_CL::~ControlFactory_CL()
{
    for (ControlBase_CL* control : m_controls)
        delete control;
}

void ControlFactory_CL::Number(ControlBase_CL* control)
{
    // Reserve first so that appending after the window exists cannot fail.
    m_controls.reserve(m_controls.size() + 1);
    // The identifier must be set before the window is created, since the window takes it at
    // creation. A number is used up even when that creation fails.
    control->SetId(m_nextId++);
}

int ControlFactory_CL::Append(ControlBase_CL* control)
{
    m_controls.push_back(control);
    return static_cast<int>(m_controls.size()) - 1;
}

ControlBase_CL* ControlFactory_CL::Control(int index) const
{
    // A negative or past-the-end index gives null, so AlignPairBottomRight() can ask for index + 1
    // without checking the count first.
    if (index < 0 || index >= Count())
        return nullptr;
    return m_controls[static_cast<size_t>(index)];
}

int ControlFactory_CL::AddStatic(HWND parent, const wchar_t* text, int x, int y)
{
    std::unique_ptr<StaticText_CL> control(new StaticText_CL);
    Number(control.get());
    // The text is measured in the control's own font, before there is a window to ask.
    SIZE size = MeasureScreenText(text, control->Font());
    control->CreateControlWindow(parent, 0, L"Static", text, STYLE_CHILD, x, y, size.cx, size.cy);
    return Append(control.release());
}

int ControlFactory_CL::AddButton(HWND parent, const wchar_t* text, int x, int y)
{
    std::unique_ptr<Button_CL> control(new Button_CL);
    Number(control.get());
    SIZE size = MeasureScreenText(text, control->Font());
    control->CreateControlWindow(parent, 0, L"Button", text, STYLE_TABSTOP_CHILD, x, y, size.cx + BUTTON_TEXT_MARGIN,
                                 size.cy + BUTTON_TEXT_MARGIN);
    return Append(control.release());
}

int ControlFactory_CL::AddCheckBox(HWND parent, const wchar_t* text, int x, int y, bool checked)
{
    std::unique_ptr<CheckBox_CL> control(new CheckBox_CL);
    Number(control.get());
    SIZE size = MeasureScreenText(text, control->Font());
    // The extra 32 pixels of width leave room for the check mark's box beside the text.
    HWND window = control->CreateControlWindow(parent, 0, L"Button", text, STYLE_CHECKBOX, x, y, size.cx + 32, size.cy);
    if (window)
        SendMessageW(window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    return Append(control.release());
}

int ControlFactory_CL::AddRadioButton(HWND parent, const wchar_t* text, int x, int y, bool startsGroup)
{
    std::unique_ptr<RadioButton_CL> control(new RadioButton_CL);
    Number(control.get());
    control->Create(parent, text, x, y, startsGroup);
    return Append(control.release());
}

int ControlFactory_CL::AddEdit(HWND parent, int columns, int rows, DWORD style, int x, int y)
{
    std::unique_ptr<Edit_CL> control(new Edit_CL);
    Number(control.get());
    // The multi-line value has every bit set, so it must be recognised before any OR: combined
    // with other styles it would switch all of them on.
    DWORD windowStyle = style == EDIT_STYLE_MULTILINE ? STYLE_EDIT_MULTILINE : (style | STYLE_TABSTOP_CHILD);
    // Columns count the width of a capital W, so narrower letters fit in greater number. With a W
    // 11 pixels wide, 10 columns give 10 * 11 + 6 = 116 pixels.
    int width = columns * control->GetTextWidth(L"W") + 6;
    int height = rows * control->GetTextHeight(L"M") + 6;
    control->CreateControlWindow(parent, WS_EX_CLIENTEDGE, L"Edit", L"", windowStyle, x, y, width, height);
    return Append(control.release());
}

int ControlFactory_CL::AddComboBox(HWND parent, int columns, int rows, DWORD style, int x, int y)
{
    std::unique_ptr<ComboBox_CL> control(new ComboBox_CL);
    Number(control.get());
    control->Create(parent, columns, rows, style, x, y);
    return Append(control.release());
}

int ControlFactory_CL::AddListView(HWND parent, int width, int height, DWORD style, int x, int y)
{
    std::unique_ptr<ListView_CL> control(new ListView_CL);
    Number(control.get());
    // The caller's styles can only add to the base style, not remove any of it.
    control->CreateControlWindow(parent, 0, WC_LISTVIEWW, L"", style | STYLE_LISTVIEW, x, y, width, height);
    return Append(control.release());
}

int ControlFactory_CL::AddGroupBox(HWND parent, const wchar_t* text, int width, int height, DWORD, int x, int y)
{
    std::unique_ptr<GroupBox_CL> control(new GroupBox_CL);
    Number(control.get());
    control->CreateControlWindow(parent, 0, L"Button", text, STYLE_GROUPBOX, x, y, width, height);
    return Append(control.release());
}

int ControlFactory_CL::AddTrackBar(HWND parent, int width, int height, DWORD style, int x, int y)
{
    std::unique_ptr<TrackBar_CL> control(new TrackBar_CL);
    Number(control.get());
    // The style is passed on as given, with no base style added, so the caller supplies the full
    // set.
    control->CreateControlWindow(parent, 0, TRACKBAR_CLASSW, L"", style, x, y, width, height);
    return Append(control.release());
}

int ControlFactory_CL::AddProgressBar(HWND parent, int width, int height, int x, int y)
{
    std::unique_ptr<ProgressBar_CL> control(new ProgressBar_CL);
    Number(control.get());
    control->CreateControlWindow(parent, 0, PROGRESS_CLASSW, L"", STYLE_CHILD, x, y, width, height);
    return Append(control.release());
}

int ControlFactory_CL::AddButtonPair(HWND parent, const wchar_t* firstText, const wchar_t* secondText)
{
    int first = AddButton(parent, firstText, 0, 0);
    int second = AddButton(parent, secondText, 0, 0);
    // AddButton() gave both buttons running numbers; the fixed identifiers replace them, and those
    // two numbers are not handed out again.
    Control(first)->SetId(IDC_PAIR_OK);
    Control(second)->SetId(IDC_PAIR_CANCEL);
    AlignPairBottomRight(parent, first);
    return first;
}

void ControlFactory_CL::AlignPairBottomRight(HWND parent, int index)
{
    ControlBase_CL* left = Control(index);
    ControlBase_CL* right = Control(index + 1);
    if (!left || !right || !left->Window() || !right->Window())
        return;
    RECT client = {0, 0, 0, 0};
    ::GetClientRect(parent, &client);
    RECT leftRect, rightRect;
    GetWindowRect(left->Window(), &leftRect);
    GetWindowRect(right->Window(), &rightRect);
    // In a client area of 300 by 200, with a right button of 60 by 24 and a left one 50 wide, the
    // right button goes to x 300 - 4 - 60 = 236 and y 200 - 4 - 24 = 172, the left one to x 236 -
    // 4 - 50 = 182. Both tops come from the right button's height.
    int rightX = client.right - PAIR_MARGIN - (rightRect.right - rightRect.left);
    int top = client.bottom - PAIR_MARGIN - (rightRect.bottom - rightRect.top);
    right->MoveTo(rightX, top);
    left->MoveTo(rightX - PAIR_MARGIN - (leftRect.right - leftRect.left), top);
}

void ControlFactory_CL::StackVertically(const int* indexes, int x, int y, int)
{
    if (!indexes)
        return;
    // An unknown index or a control without a window is skipped and takes up no space.
    for (; *indexes != -1; ++indexes)
    {
        ControlBase_CL* control = Control(*indexes);
        if (!control || !control->Window())
            continue;
        if (x == -1)
            control->MoveToY(y);
        else
            control->MoveTo(x, y);
        // The height is read from the window, so it counts the real size, whatever Add method made
        // the control.
        int height = control->GetWindowHeight();
        if (control->Kind() == KIND_STATIC && control->GetText() == SPACER_TEXT)
        {
            ShowWindow(control->Window(), SW_HIDE);
            // A spacer 16 pixels high advances y by (16 + 4) / 2 = 10, where a visible control of
            // that height advances it by 20.
            y += (height + STACK_GAP) / 2;
        }
        else
        {
            y += height + STACK_GAP;
        }
    }
}
