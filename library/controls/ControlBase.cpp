/*
 * Creates, measures, places and subclasses one control window on behalf of the derived classes.
 * CreateControlWindow fills m_window and gives the window m_font; until then moving, resizing,
 * showing and docking do nothing. After Subclass has hooked the window, its messages enter at
 * SubclassProc, and WindowProc passes them to the callback. Measuring depends on m_font alone, so
 * it works without a window and follows SetScaledFont.
 */
#include "library/controls/ControlBase.h"

#include <commctrl.h>

#include <vector>

#include "library/controls/CommonControls.h"
#include "library/windows/SubclassProtocol.h"

// The stock font is there from the start because a control may measure text before its window
// exists, as ComboBox_CL::Create does to work out its size.
ControlBase_CL::ControlBase_CL(ControlKind kind)
    : m_kind(kind),
      m_id(0),
      m_handled(FALSE),
      m_previousProc(nullptr),
      m_callback(nullptr),
      m_context(nullptr),
      m_window(nullptr),
      m_font(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)))
{
}

ControlBase_CL::~ControlBase_CL()
{
    // Deleting the stock font is a harmless no-op; a scaled font is ours to free.
    if (m_font)
        DeleteObject(m_font);
}

LRESULT ControlBase_CL::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_callback)
        return m_callback(window, message, wParam, lParam);
    return 0;
}

void ControlBase_CL::Resize(int width, int height, BOOL repaint)
{
    if (!m_window)
        return;
    // PlaceWindow takes position and size together, so the present corner is read and passed back
    // unchanged.
    RECT rect = RectInParent();
    PlaceWindow(m_window, rect.left, rect.top, width, height, repaint != FALSE);
}

ControlBase_CL* ControlBase_CL::FromWindow(HWND window)
{
    return BoundObject<ControlBase_CL>(window);
}

LRESULT CALLBACK ControlBase_CL::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchSubclassedMessage<ControlBase_CL>(window, message, wParam, lParam);
}

void ControlBase_CL::Subclass(WNDPROC callback, void* context)
{
    m_callback = callback;
    m_context = context;
    // Callback and context change on each call, but the window is hooked once: hooking again could
    // record SubclassProc as its own predecessor. A call made before the window exists only stores
    // the two, so Subclass must be called again after creation.
    if (!m_window || m_previousProc)
        return;
    m_previousProc = BindAndSubclass(m_window, this, &ControlBase_CL::SubclassProc);
}

HWND ControlBase_CL::CreateControlWindow(HWND parent, DWORD exStyle, const wchar_t* className, const wchar_t* text,
                                         DWORD style, int x, int y, int width, int height)
{
    // Must come before CreateWindowExW, which fails for a class that is not registered.
    EnsureCommonControls();
    // For a child window the menu argument carries the control id, so an id given to SetId
    // beforehand takes effect here.
    m_window = CreateWindowExW(exStyle, className, text ? text : L"", style, x, y, width, height, parent,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(m_id)), GetModuleHandleW(nullptr), this);
    if (m_window)
        SendMessageW(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), TRUE);
    return m_window;
}

void ControlBase_CL::SetId(UINT id)
{
    m_id = id;
    if (m_window)
        SetWindowLongPtrW(m_window, GWLP_ID, static_cast<LONG_PTR>(id));
}

std::wstring ControlBase_CL::TextOf(HWND window)
{
    if (!window)
        return std::wstring();
    // The length leaves out the terminating null: 5 characters need room for 6. It can also exceed
    // the real text, so the string is built from the count actually copied.
    int length = GetWindowTextLengthW(window);
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
    int copied = GetWindowTextW(window, buffer.data(), length + 1);
    return std::wstring(buffer.data(), copied > 0 ? static_cast<size_t>(copied) : 0);
}

std::wstring ControlBase_CL::GetText() const
{
    return TextOf(m_window);
}

void ControlBase_CL::SetText(const wchar_t* text)
{
    if (m_window)
        SetWindowTextW(m_window, text ? text : L"");
}

RECT ControlBase_CL::RectInParent() const
{
    return WindowRectInParent(m_window);
}

void ControlBase_CL::MoveTo(int x, int y)
{
    if (!m_window)
        return;
    RECT rect = RectInParent();
    PlaceWindow(m_window, x, y, rect.right - rect.left, rect.bottom - rect.top);
}

void ControlBase_CL::MoveToX(int x)
{
    MoveTo(x, RectInParent().top);
}

void ControlBase_CL::MoveToY(int y)
{
    MoveTo(RectInParent().left, y);
}

void ControlBase_CL::Show()
{
    if (m_window)
        ShowWindow(m_window, SW_SHOW);
}

RECT* ControlBase_CL::GetClientRect(RECT* rect) const
{
    if (!rect)
        return rect;
    SetRectEmpty(rect);
    if (m_window)
        ::GetClientRect(m_window, rect);
    return rect;
}

void ControlBase_CL::GetClientLayout(ClientLayout_ST* layout) const
{
    // GetClientRect empties the rectangle and returns its own argument, so without a window the
    // layout is worked out from 0 × 0.
    RECT client;
    FillClientLayout(*GetClientRect(&client), m_font, layout);
}

int ControlBase_CL::GetWindowHeight() const
{
    RECT rect = {0, 0, 0, 0};
    if (m_window)
        GetWindowRect(m_window, &rect);
    return rect.bottom - rect.top;
}

int ControlBase_CL::GetTextWidth(const wchar_t* text) const
{
    return MeasureScreenText(text, m_font).cx;
}

int ControlBase_CL::GetTextHeight(const wchar_t* text) const
{
    return MeasureScreenText(text, m_font).cy;
}

// The caller owns the font and must delete it. The casts cut toward zero: a height of -12 scaled
// by 1.3 is -15.6 and becomes -15.
HFONT CreateScaledGuiFont(double scale)
{
    LOGFONTW font = {};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    font.lfWeight = 100;
    font.lfHeight = static_cast<LONG>(font.lfHeight * scale);
    font.lfWidth = static_cast<LONG>(font.lfWidth * scale);
    return CreateFontIndirectW(&font);
}

void ControlBase_CL::SetScaledFont(double scale)
{
    // The scale applies to the stock font, not to the current one: 2 followed by 1.5 gives 1.5
    // times the stock size, not 3.
    HFONT old = m_font;
    m_font = CreateScaledGuiFont(scale);
    // The window lets go of the old font before it is deleted.
    if (m_window)
        SendMessageW(m_window, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), TRUE);
    if (old)
        DeleteObject(old);
}

int ControlBase_CL::DockBottom()
{
    if (!m_window)
        return 0;
    RECT parentClient = {0, 0, 0, 0};
    ::GetClientRect(GetParent(m_window), &parentClient);
    // In a parent with a client height of 300, a control 22 high lands at 278. The place is worked
    // out once, so DockBottom must be called again when the parent changes size.
    int height = GetWindowHeight();
    PlaceWindow(m_window, 0, parentClient.bottom - height, parentClient.right, height);
    ShowWindow(m_window, SW_SHOW);
    return height;
}
