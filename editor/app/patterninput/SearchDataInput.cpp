/*
 * Builds and runs a tabbed pattern input inside a host dialog: one edit field, read as a decimal
 * number, hexadecimal digits or encoded text. Init must come before Create, which makes the
 * controls and lays them out; the host then passes its commands and notifications to OnCommand and
 * OnNotify. OnTabChanged rebuilds the list, the text limit and the visible controls from the
 * selected tab and m_history. GetPatternBytes converts the typed text and records it in the
 * history, which refreshes the tab again. A hook on the edit handles Tab, Enter and Escape.
 */
#include "editor/app/patterninput/SearchDataInput.h"

#include <commctrl.h>

#include <algorithm>

#include "editor/app/patterninput/HexText.h"
#include "editor/app/patterninput/HistoryList.h"
#include "editor/app/patterninput/PatternBytes.h"
#include "editor/app/patterninput/PatternHistory.h"
#include "library/controls/ComboBox.h"
#include "library/controls/ControlFactory.h"
#include "library/system/DllFunction.h"
#include "library/settings/Inifile.h"
#include "library/controls/Tab.h"
#include "library/windows/ClientLayout.h"

namespace
{
const wchar_t* const kTabNames[] = {L"10進数", L"16進数", L"文字列"};
// The position of a name is the bit index used by the conversion: entry 2 means 2^2 = 4 bytes.
const wchar_t* const kBitNames[] = {L"8bit(1バイト)", L"16bit(2バイト)", L"32bit(4バイト)", L"64bit(8バイト)"};
// Characters allowed in the edit, by tab number. On the hexadecimal tab 768 characters hold 256
// bytes in normalised form, at three characters a byte.
const int kTextLimits[] = {512, 768, 128};

const DWORD PATTERN_COMBO_STYLE = 0x10040; // tab stop, automatic horizontal scrolling
const DWORD BIT_COMBO_STYLE = 0x10000;
const DWORD TAB_STYLE = 0x56000200;        // visible child, multi-line tabs

const int DEFAULT_TAB = PATTERN_TAB_HEX;
const int DEFAULT_BIT_INDEX = 2;

// Horizontal places inside the input's rectangle: the tab control, the labels and the lower
// row of controls, from its left edge.
const int TAB_INSET = 4;
const int LABEL_INSET = 12;
const int CONTROL_INSET = 20;
const int LABEL_TO_CONTROL = 2;

// A control without a window measures 0, so it has no effect on the maximum widths in
// RequiredSize.
int WindowWidth(const ControlBase_CL* control)
{
    RECT rect = {0, 0, 0, 0};
    if (control && control->Window())
        GetWindowRect(control->Window(), &rect);
    return rect.right - rect.left;
}

int WindowHeight(const ControlBase_CL* control)
{
    return control ? control->GetWindowHeight() : 0;
}

// The tab control's client edge, top and bottom together.
int EdgesOf(HWND window)
{
    RECT outer = {0, 0, 0, 0};
    RECT client = {0, 0, 0, 0};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    // A client rectangle starts at 0, so its bottom is its height. An outer height of 200 and a
    // client height of 196 give 4, which RowsFrom halves for one side.
    return (outer.bottom - outer.top) - client.bottom;
}

// Gives -1 when there is no combo box or nothing is selected.
int Selection(const ComboBox_CL* combo)
{
    return combo ? static_cast<int>(SendMessageW(combo->Window(), CB_GETCURSEL, 0, 0)) : -1;
}

// Tabs drawn with the dialog's theme texture; uxtheme is looked up at run time so that no
// program has to link it for this one call.
void EnableTabTexture(HWND tab)
{
    typedef HRESULT(WINAPI * EnableThemeDialogTextureProc)(HWND, DWORD);
    const DWORD ETDT_ENABLETAB_FLAGS = 0x6; // ETDT_ENABLE | ETDT_USETABTEXTURE
    DllFunction_CL uxtheme(L"uxtheme.dll");
    auto enable = reinterpret_cast<EnableThemeDialogTextureProc>(uxtheme.GetProc("EnableThemeDialogTexture"));
    // Without the function the call is skipped, and only the texture is lacking.
    if (enable)
        enable(tab, ETDT_ENABLETAB_FLAGS);
}

void ShowControl(ControlBase_CL* control, bool show)
{
    if (control && control->Window())
        ShowWindow(control->Window(), show ? SW_SHOW : SW_HIDE);
}
}

SearchDataInput_CL::SearchDataInput_CL()
    : m_settings(nullptr),
      m_factory(nullptr),
      m_patternCombo(nullptr),
      m_encodingLabel(nullptr),
      m_encodingCombo(nullptr),
      m_endianButton(nullptr),
      m_bitLabel(nullptr),
      m_bitCombo(nullptr),
      m_groupBox(nullptr),
      m_editHook(this),
      m_parent(nullptr),
      m_tabTarget(nullptr),
      m_patternWidth(0),
      m_created(false)
{
}

SearchDataInput_CL::~SearchDataInput_CL() = default;

// Keeps both pointers, which later calls use without a null check, so the settings and the factory
// must stay alive as long as the input is in use.
void SearchDataInput_CL::Init(Inifile_CL* settings, ControlFactory_CL* factory)
{
    m_settings = settings;
    m_factory = factory;
    m_history.clear();
    m_section.clear();
}

// The places given to the new controls are provisional, since Layout measures and moves them at
// the end. Filling the pattern list and choosing which controls show is left to OnTabChanged.
void SearchDataInput_CL::Create(HWND parent, int initialEncoding, const RECT& rect, const wchar_t* caption,
                                const wchar_t* section)
{
    m_parent = parent;
    m_section = section ? section : L"";
    m_history = LoadHistoryList(*m_settings, m_section, PATTERN_HISTORY_MAX);
    const int L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    ControlFactory_CL& factory = *m_factory;

    m_patternCombo = factory.ControlAs<ComboBox_CL>(factory.AddComboBox(parent, 32, 20, PATTERN_COMBO_STYLE, L + 20, T + 44));
    m_encodingLabel = factory.Control(factory.AddStatic(parent, L"文字エンコードタイプ", L + 12, T + 72));
    m_encodingCombo = factory.ControlAs<ComboBox_CL>(factory.AddComboBox(parent, 12, 20, 0, L + 20, T + 88));
    for (int i = 0; i < TEXT_ENCODING_COUNT; ++i)
        m_encodingCombo->AddItem(m_encoders.Encoder(i)->Name(), 0);
    SendMessageW(m_encodingCombo->Window(), CB_SETCURSEL, static_cast<WPARAM>(initialEncoding), 0);
    m_endianButton = factory.Control(factory.AddButton(parent, L"エンディアン反転", L + 20, T + 88));
    m_bitLabel = factory.Control(factory.AddStatic(parent, L"ビット長", L + 12, T + 72));
    m_bitCombo = factory.ControlAs<ComboBox_CL>(factory.AddComboBox(parent, 12, 20, BIT_COMBO_STYLE, L + 20, T + 88));
    for (const wchar_t* name : kBitNames)
        m_bitCombo->AddItem(name, 0);
    // An index outside the list clears the selection. Selection then gives -1, which the
    // conversion takes as 0, one byte.
    SendMessageW(m_bitCombo->Window(), CB_SETCURSEL,
                 static_cast<WPARAM>(m_settings->GetInt(m_section.c_str(), L"bit_index", DEFAULT_BIT_INDEX)), 0);

    // The factory can only own controls it creates itself, so the tab control is ours.
    m_tab.reset(new Tab_CL);
    m_tab->CreateControlWindow(parent, WS_EX_CLIENTEDGE, WC_TABCONTROLW, L"", TAB_STYLE, L + 4, T + 14, R - L - 8,
                               B - T - 18);
    EnableTabTexture(m_tab->Window());
    for (const wchar_t* name : kTabNames)
        m_tab->InsertItem(name, -1, -1, 0);
    // TCM_SETCURSEL sends no change notification.
    SendMessageW(m_tab->Window(), TCM_SETCURSEL,
                 static_cast<WPARAM>(m_settings->GetInt(m_section.c_str(), L"tab_index", DEFAULT_TAB)), 0);

    m_groupBox = factory.Control(factory.AddGroupBox(parent, caption, R - L, B - T, 0, L, T));

    // Taken before Layout stretches the combo box to the given rectangle; otherwise RequiredSize
    // would ask for the present width, not the natural one.
    m_patternWidth = WindowWidth(m_patternCombo);
    Layout(L, T, R, B);

    HWND edit = PatternEdit();
    if (edit)
        m_editHook.Install(edit, nullptr);
    // From here on OnCommand can use the control pointers, which are null before Create.
    m_created = true;
}

// Works out the rows from the top down, each from the one above it. The tab control must already
// have its final width, because the width decides how many rows its tabs take.
SearchDataInput_CL::Rows_ST SearchDataInput_CL::RowsFrom(int top) const
{
    // Every row is measured in the controls' own font, so no caption, tab or box is cut
    // whatever the font.
    const int gap = MeasureLayoutUnit(m_patternCombo->Font()).cy / 2;
    Rows_ST rows;
    rows.tab = top + m_groupBox->GetTextHeight(m_groupBox->GetText().c_str());
    RECT area = {0, 0, 0, 0};
    GetClientRect(m_tab->Window(), &area);
    // With FALSE the message turns the client area into the display area below the tabs, so
    // area.top becomes the height of the tab rows. A second row of tabs moves everything below it
    // down.
    SendMessageW(m_tab->Window(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    const int edge = EdgesOf(m_tab->Window()) / 2;
    rows.pattern = rows.tab + edge + area.top + gap;
    rows.label = rows.pattern + WindowHeight(m_patternCombo) + gap;
    const int labelHeight = std::max(WindowHeight(m_encodingLabel), WindowHeight(m_bitLabel));
    rows.lower = rows.label + labelHeight + LABEL_TO_CONTROL;
    const int lowerHeight =
        std::max(WindowHeight(m_encodingCombo), std::max(WindowHeight(m_bitCombo), WindowHeight(m_endianButton)));
    rows.tabBottom = rows.lower + lowerHeight + gap + edge;
    rows.bottom = rows.tabBottom + TAB_INSET;
    return rows;
}

// Gives the lowest edge of the pattern box and the lower row in the parent's client coordinates,
// or 0 when none of them exists.
int SearchDataInput_CL::ControlsBottom() const
{
    int bottom = 0;
    const ControlBase_CL* const controls[] = {m_patternCombo, m_encodingCombo, m_endianButton, m_bitCombo};
    for (const ControlBase_CL* control : controls)
    {
        if (!control || !control->Window())
            continue;
        RECT rect;
        GetWindowRect(control->Window(), &rect);
        // The rectangle is in screen coordinates; it is converted as two points, its corners.
        MapWindowPoints(nullptr, m_parent, reinterpret_cast<POINT*>(&rect), 2);
        bottom = std::max<int>(bottom, rect.bottom);
    }
    return bottom;
}

// The smallest size at which nothing is cut: the widest of four needs, and the height that
// RowsFrom gives from a top of 0. Before Create it is 0 by 0.
SIZE SearchDataInput_CL::RequiredSize() const
{
    SIZE size = {0, 0};
    if (!m_patternCombo || !m_tab || !m_tab->Window())
        return size;
    const int unit = m_patternCombo->GetTextWidth(L"Ｗ");
    // The reverse of the combo box width in Layout. With a unit of 16, a box of 200 needs 200 + 32
    // + 8 = 240, and Layout takes the same 40 off again.
    int width = m_patternWidth + 2 * unit + unit / 2;
    // The tabs side by side in one row, with the tab control's edges on both sides.
    int tabs = 0;
    const int count = static_cast<int>(SendMessageW(m_tab->Window(), TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        RECT item = {0, 0, 0, 0};
        SendMessageW(m_tab->Window(), TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item));
        tabs += item.right - item.left;
    }
    width = std::max(width, 3 * TAB_INSET + tabs + EdgesOf(m_tab->Window()));
    width = std::max(width, LABEL_INSET + std::max(WindowWidth(m_encodingLabel), WindowWidth(m_bitLabel)) + 2 * TAB_INSET);
    const int lower =
        std::max(WindowWidth(m_encodingCombo), std::max(WindowWidth(m_bitCombo), WindowWidth(m_endianButton)));
    width = std::max(width, CONTROL_INSET + lower + 2 * TAB_INSET);
    size.cx = width;
    size.cy = RowsFrom(0).bottom;
    return size;
}

// The pattern box is an extended combo box, so its inner edit has to be asked for with
// CBEM_GETEDITCONTROL. Null before the box exists.
HWND SearchDataInput_CL::PatternEdit() const
{
    if (!m_patternCombo || !m_patternCombo->Window())
        return nullptr;
    return reinterpret_cast<HWND>(SendMessageW(m_patternCombo->Window(), CBEM_GETEDITCONTROL, 0, 0));
}

int SearchDataInput_CL::CurrentTab() const
{
    if (!m_tab || !m_tab->Window())
        return DEFAULT_TAB;
    int tab = static_cast<int>(SendMessageW(m_tab->Window(), TCM_GETCURSEL, 0, 0));
    // No selection (-1) or a number outside the three tabs becomes the default, so the result can
    // index kTextLimits.
    return tab >= PATTERN_TAB_DECIMAL && tab <= PATTERN_TAB_TEXT ? tab : DEFAULT_TAB;
}

// Brings the whole input in line with the selected tab. It replaces the text in the edit, so
// anything still needed from there must be read first.
void SearchDataInput_CL::OnTabChanged()
{
    if (!m_patternCombo)
        return;
    HWND combo = m_patternCombo->Window();
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    int tab = CurrentTab();
    // The extended combo box does not pass the limit on to its edit everywhere: set it there.
    SendMessageW(combo, CB_LIMITTEXT, static_cast<WPARAM>(kTextLimits[tab]), 0);
    if (HWND edit = PatternEdit())
        SendMessageW(edit, EM_LIMITTEXT, static_cast<WPARAM>(kTextLimits[tab]), 0);
    // A tab without history then starts empty instead of showing the text of the tab before.
    SetEditText(L"");
    std::vector<std::wstring> texts = PatternHistoryOfTab(m_history, tab);
    for (const std::wstring& text : texts)
        m_patternCombo->AddItem(text.c_str(), 0);
    if (!texts.empty())
    {
        // The newest pattern of the tab is offered at once. Selecting by message sends no
        // CBN_SELCHANGE, so OnCommand does not run for it.
        SendMessageW(combo, CB_SETCURSEL, 0, 0);
        SetEditText(texts.front());
    }
    m_settings->WriteInt(tab, m_section.c_str(), L"tab_index");
    ShowForTab(tab);
}

// The encoding box, the endian button and the bit length box are laid out at the same place, so
// just the one that belongs to the tab may be visible.
void SearchDataInput_CL::ShowForTab(int tab)
{
    ShowControl(m_bitLabel, tab == PATTERN_TAB_DECIMAL);
    ShowControl(m_bitCombo, tab == PATTERN_TAB_DECIMAL);
    ShowControl(m_endianButton, tab == PATTERN_TAB_HEX);
    ShowControl(m_encodingLabel, tab == PATTERN_TAB_TEXT);
    ShowControl(m_encodingCombo, tab == PATTERN_TAB_TEXT);
}

void SearchDataInput_CL::OnCommand(WPARAM wParam, LPARAM)
{
    // Filling the lists during Create already sends notifications to the host.
    if (!m_created)
        return;
    UINT id = LOWORD(wParam);
    UINT code = HIWORD(wParam);
    if (id == m_endianButton->Id())
    {
        // Garbage stays as typed, for the host to refuse it, instead of being dropped here.
        if (!PatternFault().empty())
            return;
        // Normalising first completes an odd digit: "123" is read as 12 30 and comes back as " 30
        // 12". The result is shown but not added to the history.
        std::wstring normalised;
        std::vector<uint8_t> bytes = TextToBytes(EditText(), &normalised);
        std::reverse(bytes.begin(), bytes.end());
        SetEditText(BytesToHexText(bytes));
    }
    else if (id == m_patternCombo->Id() && code == CBN_SELCHANGE)
    {
        int selection = Selection(m_patternCombo);
        // The list was filled from the same filtered texts in the same order, so the selected
        // position is also the index here. AddHistory refreshes the list whenever it changes the
        // history, which keeps the two in step.
        std::vector<std::wstring> texts = PatternHistoryOfTab(m_history, CurrentTab());
        if (selection >= 0 && static_cast<size_t>(selection) < texts.size())
            SetEditText(texts[static_cast<size_t>(selection)]);
    }
    else if (id == m_encodingCombo->Id() && code == CBN_SELCHANGE)
    {
        // Create does not read this key; the first encoding comes from its caller.
        m_settings->WriteInt(Selection(m_encodingCombo), m_section.c_str(), L"dec_index");
    }
    else if (id == m_bitCombo->Id() && code == CBN_SELCHANGE)
    {
        m_settings->WriteInt(Selection(m_bitCombo), m_section.c_str(), L"bit_index");
    }
}

// True means that the notification was this tab control's selection change and has been dealt
// with; for false the host goes on with it.
bool SearchDataInput_CL::OnNotify(const NMHDR* header)
{
    if (!header || !m_tab || header->hwndFrom != m_tab->Window() || header->code != TCN_SELCHANGE)
        return false;
    OnTabChanged();
    return true;
}

// Converts by the rules of the current tab. On the text tab this also makes the chosen encoding
// the current one in m_encoders.
std::vector<uint8_t> SearchDataInput_CL::TextToBytes(const std::wstring& text, std::wstring* normalised)
{
    int encoding = Selection(m_encodingCombo);
    // Without a valid selection the encoder used last stays in force.
    if (encoding < 0 || encoding >= TEXT_ENCODING_COUNT)
        encoding = m_encoders.CurrentIndex();
    return PatternTextToBytes(CurrentTab(), text, Selection(m_bitCombo), m_encoders, encoding, normalised);
}

std::wstring SearchDataInput_CL::PatternFault() const
{
    return PatternTextFault(CurrentTab(), EditText(), Selection(m_bitCombo));
}

// Hosts should ask PatternFault first. For "12 G" on the hexadecimal tab this would return the
// single byte 12 and record " 12" as the pattern.
void SearchDataInput_CL::GetPatternBytes(std::wstring* text, std::vector<uint8_t>* bytes)
{
    std::wstring normalised;
    *bytes = TextToBytes(EditText(), &normalised);
    // The bytes are already taken at this point, because AddHistory refills the combo box through
    // OnTabChanged. That puts this same text back, as it is now the newest entry of the tab.
    SetEditText(normalised);
    AddHistory(normalised);
    *text = normalised;
}

// The tab has to be switched before AddHistory, which files the text under whichever tab is
// current.
void SearchDataInput_CL::SetHexText(const std::wstring& text)
{
    if (m_tab && m_tab->Window())
        SendMessageW(m_tab->Window(), TCM_SETCURSEL, PATTERN_TAB_HEX, 0);
    SetEditText(text);
    AddHistory(text);
}

// Records the text under the current tab, saves the whole list and refreshes the combo box. An
// empty text does none of this.
void SearchDataInput_CL::AddHistory(const std::wstring& text)
{
    if (!AddPatternHistory(&m_history, CurrentTab(), text))
        return;
    SaveHistoryList(*m_settings, m_section, m_history);
    OnTabChanged();
}

// Places everything inside the given rectangle, in the parent's coordinates. It does nothing until
// the pattern box and the tab control exist.
void SearchDataInput_CL::Layout(int left, int top, int right, int bottom)
{
    if (!m_patternCombo || !m_tab || !m_tab->Window())
        return;
    const int width = right - left;
    // The tab control first at its width: how many rows of tabs it shows decides where the
    // controls on it go.
    PlaceWindow(m_tab->Window(), left + TAB_INSET, top, width - 2 * TAB_INSET, bottom - top, false);
    const Rows_ST rows = RowsFrom(top);
    // Second placement, now with measured rows. If the rows need more height than was given, the
    // frame grows past bottom: with tabBottom at 150 and bottom at 120 it still reaches 150.
    PlaceWindow(m_tab->Window(), left + TAB_INSET, rows.tab, width - 2 * TAB_INSET,
                std::max(rows.tabBottom, bottom - TAB_INSET) - rows.tab);
    if (m_groupBox && m_groupBox->Window())
        PlaceWindow(m_groupBox->Window(), left, top, width, std::max(rows.bottom, bottom) - top);
    const int unit = m_patternCombo->GetTextWidth(L"Ｗ");
    m_patternCombo->MoveTo(left + CONTROL_INSET, rows.pattern);
    m_patternCombo->Resize(width - (2 * unit + unit / 2), m_patternCombo->GetWindowHeight(), TRUE);
    for (ControlBase_CL* label : {m_encodingLabel, m_bitLabel})
        label->MoveTo(left + LABEL_INSET, rows.label);
    // All three get the same place, since ShowForTab shows one at a time.
    ControlBase_CL* const lowerRow[] = {m_encodingCombo, m_endianButton, m_bitCombo};
    for (ControlBase_CL* control : lowerRow)
        control->MoveTo(left + CONTROL_INSET, rows.lower);
}

void SearchDataInput_CL::SetEditText(const std::wstring& text)
{
    HWND edit = PatternEdit();
    if (edit)
        SetWindowTextW(edit, text.c_str());
}

std::wstring SearchDataInput_CL::EditText() const
{
    HWND edit = PatternEdit();
    if (!edit)
        return std::wstring();
    // The buffer has one character more than the text for the terminating null. The string is then
    // cut to the number of characters really copied, which also drops that null.
    int length = GetWindowTextLengthW(edit);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    int copied = GetWindowTextW(edit, &text[0], length + 1);
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

LRESULT SearchDataInput_CL::EditHook_CL::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return m_owner->OnEditMessage(window, message, wParam, lParam);
}

// Sees the messages of the pattern edit through the hook. SetHandled marks the keys that are dealt
// with here; other messages pass without it.
LRESULT SearchDataInput_CL::OnEditMessage(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    // A dialog asks with this message which keys a control wants; without such a claim it would
    // use Tab, Enter and Escape for itself.
    case WM_GETDLGCODE:
        return m_editHook.WantAllKeys(edit, wParam, lParam);
    case WM_KEYDOWN:
    {
        WPARAM id = m_patternCombo ? m_patternCombo->Id() : 0;
        // The host hears of every key pressed in the edit, before the special keys below take
        // effect.
        SendMessageW(m_parent, UM_EDIT_KEYDOWN, id, static_cast<LPARAM>(wParam));
        switch (wParam)
        {
        case VK_TAB:
            // Without a target the focus stays where it is, but the key still counts as handled.
            if (m_tabTarget)
                SetFocus(m_tabTarget);
            m_editHook.SetHandled();
            break;
        case VK_RETURN:
            SendMessageW(m_parent, UM_EDIT_ENTER, id, 0);
            m_editHook.SetHandled();
            break;
        case VK_ESCAPE:
            // Posted, not sent, so the host does not start closing while this edit's message is
            // still being processed.
            PostMessageW(m_parent, WM_CLOSE, 0, 0);
            m_editHook.SetHandled();
            break;
        // F4 is the combo box's own key for its drop-down list; here it is taken and does nothing.
        case VK_F4:
            m_editHook.SetHandled();
            break;
        default:
            break;
        }
        return 0;
    }
    case WM_CHAR:
        // Tab, Enter and Escape also arrive as characters after their key press, so they are
        // marked as handled a second time here.
        if (wParam == L'\t' || wParam == L'\r' || wParam == 0x1B)
            m_editHook.SetHandled();
        return 0;
    default:
        return 0;
    }
}
