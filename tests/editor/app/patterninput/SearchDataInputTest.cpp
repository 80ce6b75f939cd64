// The pattern input in a host window under Xvfb: conversion through the controls, the
// history in the list and in the settings file, the tabs' controls and the edit's keys.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <vector>

#include "editor/app/patterninput/SearchDataInput.h"
#include "library/controls/ComboBox.h"
#include "library/controls/ControlFactory.h"
#include "library/settings/Inifile.h"
#include "library/controls/Tab.h"
#include "tests/editor/app/patterninput/PatternFaultTexts.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WindowTestHelpers.h"

using namespace patternfault;

namespace
{
typedef std::vector<uint8_t> Bytes;

// One message the host kept, in order of arrival, so a test can check its sequence and parameters.
struct HostMessage
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// At file scope because a window procedure has no access to the test object. It outlives a single
// test, which is why SetUp empties it.
std::vector<HostMessage> g_hostMessages;

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_CLOSE is recorded and goes no further: DefWindowProcW would destroy the host with its
    // children, and the key test goes on using them after Esc.
    if (message == UM_EDIT_KEYDOWN || message == UM_EDIT_ENTER || message == WM_CLOSE)
    {
        g_hostMessages.push_back(HostMessage{message, wParam, lParam});
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateHost()
{
    WNDCLASSEXW wc = {sizeof(wc)};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PatternInputTestHost";
    // The result is not checked. When a second test in the same process registers the class again,
    // the call fails, but the first registration still serves.
    RegisterClassExW(&wc);
    // The host has to be visible, since IsWindowVisible reports a child as hidden while its parent
    // is, and one test checks which controls a tab shows.
    HWND host = CreateWindowExW(0, wc.lpszClassName, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 640, 400,
                                nullptr, nullptr, wc.hInstance, nullptr);
    PumpMessages();
    return host;
}

// SetUp makes the host and the settings but not the input itself, so a test can write settings
// first and then see what Create makes of them.
class PatternInput : public WindowTest
{
protected:
    void SetUp() override
    {
        // The settings lie in the test's scratch folder, so no tab, length or history from another
        // test is found. This must precede Create, which hands g_Inifile to the input.
        InitInifile(scratch.File(L"test.ini"));
        host = CreateHost();
        ASSERT_TRUE(host);
        // Drops what an earlier test or the creation of the host left behind, so that counts start
        // at zero.
        g_hostMessages.clear();
    }

    // The order matters: Init supplies the settings and the factory, Create makes the controls,
    // and OnTabChanged then brings them into line with the current tab. The area is 400 wide and
    // 160 high, figures the layout test uses.
    void Create(SearchDataInput_CL& panel, ControlFactory_CL& factory, int encoding = TEXT_ENCODING_SJIS)
    {
        panel.Init(&g_Inifile, &factory);
        panel.Create(host, encoding, RECT{10, 10, 410, 170}, L"検索内容", L"SearchHistory");
        panel.OnTabChanged();
    }
    void Create() { Create(input, factory); }

    // Setting the text directly is not held back by the edit's length limit, which applies to what
    // a user types.
    void Type(const wchar_t* text) { SetWindowTextW(input.PatternEdit(), text); }
    std::wstring EditText() { return WindowText(input.PatternEdit()); }
    // TCM_SETCURSEL does not send TCN_SELCHANGE, so the notification is built here and passed on
    // as a host would do from WM_NOTIFY. Without it the input would not learn of the change.
    void SelectTab(int tab)
    {
        SendMessageW(input.TabControl()->Window(), TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
        NMHDR header = {input.TabControl()->Window(), input.TabControl()->Id(), static_cast<UINT>(TCN_SELCHANGE)};
        EXPECT_TRUE(input.OnNotify(&header));
    }
    // More than a read: GetPatternBytes also writes the normalised text back into the edit and
    // puts it at the head of the history and the settings file. Tests that want none of this call
    // Type alone.
    Bytes Enter(const wchar_t* text, std::wstring* normalised = nullptr)
    {
        Type(text);
        std::wstring shown;
        Bytes bytes;
        input.GetPatternBytes(&shown, &bytes);
        if (normalised)
            *normalised = shown;
        return bytes;
    }
    // Counts what the box offers for the current tab, not the whole history.
    int ListCount() { return static_cast<int>(SendMessageW(input.PatternCombo()->Window(), CB_GETCOUNT, 0, 0)); }
    // The default text tells a key that was not written from one that holds a value.
    std::wstring Setting(const wchar_t* key) { return g_Inifile.GetString(L"SearchHistory", key, L"(none)"); }
    // Calls the input directly, because HostProc does not forward WM_COMMAND. It is also needed
    // after CB_SETCURSEL, which sends no CBN_SELCHANGE of its own.
    void Command(ControlBase_CL* control, UINT code)
    {
        input.OnCommand(MAKEWPARAM(control->Id(), code), reinterpret_cast<LPARAM>(control->Window()));
    }

    ScratchFolder scratch;
    HWND host = nullptr;
    // Declared before the input, which is given its address: members are destroyed in reverse
    // order, so the factory outlives the input.
    ControlFactory_CL factory;
    SearchDataInput_CL input;
};
}

TEST_F(PatternInput, HexEntryIsNormalisedAndHeadsTheHistory)
{
    Create();
    // With no tab stored in the settings, the input starts on the hexadecimal tab.
    EXPECT_EQ(1, input.CurrentTab());
    std::wstring shown;
    EXPECT_EQ((Bytes{0x12, 0x30}), Enter(L"12 3", &shown));
    EXPECT_EQ(L" 12 30", shown);
    EXPECT_EQ(L" 12 30", EditText());
    ASSERT_FALSE(input.History().empty());
    EXPECT_EQ(L"1: 12 30", input.History().front());
    EXPECT_EQ(L"1", Setting(L"count"));
    EXPECT_EQ(L"1: 12 30", Setting(L"item0"));
    EXPECT_EQ(1, ListCount());
}

TEST_F(PatternInput, InvalidHexKeepsTheBytesBeforeIt)
{
    Create();
    // The conversion does not refuse the text. It takes the bytes before the wrong character and
    // cuts the edit down to them, so a caller that wants to refuse has to ask PatternFault first.
    EXPECT_EQ((Bytes{0x12}), Enter(L"12 zz 34"));
    EXPECT_EQ(L" 12", EditText());
}

TEST_F(PatternInput, EmptyEditGivesNoBytesAndNoHistory)
{
    Create();
    EXPECT_TRUE(Enter(L"").empty());
    EXPECT_TRUE(input.History().empty());
    // The key is missing altogether: empty input does not even write a count of zero.
    EXPECT_EQ(L"(none)", Setting(L"count"));
}

TEST_F(PatternInput, SamePatternTwiceKeepsOneEntry)
{
    Create();
    Enter(L"41");
    Enter(L"42");
    Enter(L"41");
    EXPECT_EQ((std::vector<std::wstring>{L"1: 41", L"1: 42"}), input.History());
    EXPECT_EQ(2, ListCount());
    EXPECT_EQ(L"2", Setting(L"count"));
}

TEST_F(PatternInput, EachTabOffersItsOwnEntries)
{
    Create();
    SelectTab(0);
    // No length was chosen, so the default of 32 bits applies and 42 fills four bytes, lowest
    // first.
    EXPECT_EQ((Bytes{42, 0, 0, 0}), Enter(L"42"));
    SelectTab(1);
    // The 42 typed on the decimal tab is not carried over. A tab without entries of its own starts
    // with an empty edit and list.
    EXPECT_EQ(L"", EditText());
    EXPECT_EQ(0, ListCount());
    Enter(L"AB");
    SelectTab(0);
    // On return the edit shows the newest entry of that tab.
    EXPECT_EQ(L"42", EditText());
    EXPECT_EQ(1, ListCount());
    SelectTab(2);
    EXPECT_EQ(L"", EditText());
    EXPECT_EQ(L"2", Setting(L"tab_index"));

    // A notification from another window is not the input's.
    NMHDR other = {host, 1, static_cast<UINT>(TCN_SELCHANGE)};
    // The code is that of a real tab change, so only the window and the id tell the input that it
    // is not meant.
    EXPECT_FALSE(input.OnNotify(&other));
}

TEST_F(PatternInput, EachTabShowsItsOwnControls)
{
    Create();
    struct Expect
    {
        int tab;
        bool bits, endian, encoding;
    } expects[] = {{0, true, false, false}, {1, false, true, false}, {2, false, false, true}};
    for (const Expect& e : expects)
    {
        SCOPED_TRACE(e.tab);
        SelectTab(e.tab);
        EXPECT_EQ(e.bits, IsWindowVisible(input.BitCombo()->Window()) != FALSE);
        EXPECT_EQ(e.bits, IsWindowVisible(input.BitLabel()->Window()) != FALSE);
        EXPECT_EQ(e.endian, IsWindowVisible(input.EndianButton()->Window()) != FALSE);
        EXPECT_EQ(e.encoding, IsWindowVisible(input.EncodingCombo()->Window()) != FALSE);
        EXPECT_EQ(e.encoding, IsWindowVisible(input.EncodingLabel()->Window()) != FALSE);
    }
}

TEST_F(PatternInput, TextLimitFollowsTheTab)
{
    Create();
    // Indexed by tab: decimal, hexadecimal, text.
    const LRESULT limits[] = {512, 768, 128};
    for (int tab = 0; tab < 3; ++tab)
    {
        SelectTab(tab);
        EXPECT_EQ(limits[tab], SendMessageW(input.PatternEdit(), EM_GETLIMITTEXT, 0, 0));
    }
}

TEST_F(PatternInput, EndianButtonReversesTheBytes)
{
    Create();
    Type(L"12 34 56");
    Command(input.EndianButton(), BN_CLICKED);
    EXPECT_EQ(L" 56 34 12", EditText());
    // Turning the bytes round rewrites the edit only. An entry is recorded when the pattern is
    // fetched.
    EXPECT_TRUE(input.History().empty());
    // Garbage is not dropped on the way.
    Type(L"12 zz 34");
    Command(input.EndianButton(), BN_CLICKED);
    // Fetching the bytes would have cut this text to " 12"; the button leaves it alone.
    EXPECT_EQ(L"12 zz 34", EditText());
}

TEST_F(PatternInput, TextTabUsesTheSelectedEncoding)
{
    Create();
    SelectTab(2);
    // The position in the box is itself the encoding number, so the order of its items must follow
    // the TEXT_ENCODING constants.
    EXPECT_EQ(TEXT_ENCODING_SJIS, SendMessageW(input.EncodingCombo()->Window(), CB_GETCURSEL, 0, 0));
    EXPECT_EQ(12, SendMessageW(input.EncodingCombo()->Window(), CB_GETCOUNT, 0, 0));
    SendMessageW(input.EncodingCombo()->Window(), CB_SETCURSEL, TEXT_ENCODING_UTF16BE, 0);
    Command(input.EncodingCombo(), CBN_SELCHANGE);
    // The choice is stored by number as soon as it changes. Renumbering the encodings would give
    // stored settings another meaning.
    EXPECT_EQ(L"9", Setting(L"dec_index"));
    EXPECT_EQ((Bytes{0, 0x41, 0, 0x42}), Enter(L"AB"));
    EXPECT_EQ(L"2:AB", input.History().front());
}

TEST_F(PatternInput, BitLengthIsStoredAndRestored)
{
    Create();
    SelectTab(0);
    EXPECT_EQ(2, SendMessageW(input.BitCombo()->Window(), CB_GETCURSEL, 0, 0));
    SendMessageW(input.BitCombo()->Window(), CB_SETCURSEL, 1, 0);
    Command(input.BitCombo(), CBN_SELCHANGE);
    EXPECT_EQ(L"1", Setting(L"bit_index"));
    EXPECT_EQ((Bytes{0xFF, 0xFF}), Enter(L"-1"));
    // The entry is judged by the length chosen: 65536 does not fit 16 bits but fits 32.
    Type(L"65536");
    EXPECT_EQ(RANGE_16, input.PatternFault());
    // No CBN_SELCHANGE follows here. PatternFault therefore has to read the box itself, and the
    // stored length stays at 1, which the second input below depends on.
    SendMessageW(input.BitCombo()->Window(), CB_SETCURSEL, 2, 0);
    EXPECT_EQ(L"", input.PatternFault());

    // A second input on the same section starts on the decimal tab with 16 bits.
    ControlFactory_CL factory2;
    SearchDataInput_CL second;
    Create(second, factory2);
    EXPECT_EQ(0, second.CurrentTab());
    EXPECT_EQ(1, SendMessageW(second.BitCombo()->Window(), CB_GETCURSEL, 0, 0));
    // Only -1 was fetched and so recorded; 65536 was merely typed and judged.
    EXPECT_EQ(L"-1", WindowText(second.PatternEdit()));
}

TEST_F(PatternInput, HistoryFromTheSettingsFileAndPickingAnEntry)
{
    // Written before Create, which loads the list. Of the four items, "0:5" belongs to the decimal
    // tab and "1" is too short for a prefix, so two are offered.
    g_Inifile.WriteInt(4, L"SearchHistory", L"count");
    g_Inifile.WriteString(L"SearchHistory", L"item0", L"1: 41");
    g_Inifile.WriteString(L"SearchHistory", L"item1", L"0:5");
    g_Inifile.WriteString(L"SearchHistory", L"item2", L"1");
    g_Inifile.WriteString(L"SearchHistory", L"item3", L"1: 42");
    Create();
    EXPECT_EQ(2, ListCount());
    EXPECT_EQ(L" 41", EditText());
    // The index counts within the tab's own entries, so 1 means " 42" from item3 and not item1.
    SendMessageW(input.PatternCombo()->Window(), CB_SETCURSEL, 1, 0);
    // CB_SETCURSEL also puts the chosen text into the box's edit. Emptying it makes sure that the
    // text checked below comes from the handling of CBN_SELCHANGE.
    Type(L"");
    Command(input.PatternCombo(), CBN_SELCHANGE);
    EXPECT_EQ(L" 42", EditText());
}

TEST_F(PatternInput, SetHexTextSelectsTheHexTab)
{
    Create();
    SelectTab(2);
    input.SetHexText(L" 01 02");
    EXPECT_EQ(1, input.CurrentTab());
    EXPECT_EQ(L" 01 02", EditText());
    // The text enters the history at once, without a call of GetPatternBytes.
    EXPECT_EQ(L"1: 01 02", input.History().front());
}

TEST_F(PatternInput, EditKeysReachTheHost)
{
    Create();
    HWND edit = input.PatternEdit();
    UINT id = input.PatternCombo()->Id();
    // With this flag the dialog code leaves Enter, Esc and Tab to the edit instead of acting on
    // them itself.
    EXPECT_TRUE(SendMessageW(edit, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS);

    SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    SendMessageW(edit, WM_KEYDOWN, 'A', 0);
    // Enter produces two messages, the key and then UM_EDIT_ENTER, while A produces one. The queue
    // has not been pumped, so they must have been sent and not posted.
    ASSERT_EQ(3u, g_hostMessages.size());
    EXPECT_EQ(UM_EDIT_KEYDOWN, g_hostMessages[0].message);
    // The id is that of the combo box, not of the edit inside it; lParam carries the virtual key.
    EXPECT_EQ(id, g_hostMessages[0].wParam);
    EXPECT_EQ(VK_RETURN, g_hostMessages[0].lParam);
    EXPECT_EQ(UM_EDIT_ENTER, g_hostMessages[1].message);
    EXPECT_EQ(id, g_hostMessages[1].wParam);
    EXPECT_EQ(UM_EDIT_KEYDOWN, g_hostMessages[2].message);
    EXPECT_EQ('A', g_hostMessages[2].lParam);

    g_hostMessages.clear();
    SendMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    // Lets a posted message arrive as well before the count is taken.
    PumpMessages();
    ASSERT_EQ(2u, g_hostMessages.size());
    EXPECT_EQ(static_cast<UINT>(WM_CLOSE), g_hostMessages[1].message);

    // Tab moves the focus to the host's target; the characters Tab, Enter and Esc never
    // reach the edit, others do.
    HWND target = CreateWindowExW(0, L"Button", L"target", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 500, 300, 60, 20, host,
                                  nullptr, nullptr, nullptr);
    input.SetTabTarget(target);
    SetFocus(edit);
    SendMessageW(edit, WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(target, GetFocus());
    Type(L"");
    // Characters are sent by themselves because a WM_KEYDOWN sent directly does not pass
    // TranslateMessage and so yields no WM_CHAR.
    for (WPARAM c : {WPARAM('\t'), WPARAM('\r'), WPARAM(0x1B), WPARAM('x')})
        SendMessageW(edit, WM_CHAR, c, 0);
    EXPECT_EQ(L"x", EditText());
}

TEST_F(PatternInput, PatternBoxWidthFollowsTheArea)
{
    Create();
    // Measured in the box's own font, so the expected widths hold for whatever font is in use.
    int unit = input.PatternCombo()->GetTextWidth(L"Ｗ");
    RECT rect = RectInParent(input.PatternCombo()->Window());
    // The area runs from 10 to 410, hence 400, less two and a half units. The left edge is 10 plus
    // an inset of 20.
    EXPECT_EQ(400 - 2 * unit - unit / 2, rect.right - rect.left);
    EXPECT_EQ(30, rect.left);

    // Takes position, width and height, whereas Create takes a rectangle of edges.
    input.Layout(0, 0, 560, 270);
    rect = RectInParent(input.PatternCombo()->Window());
    EXPECT_EQ(560 - (2 * unit + unit / 2), rect.right - rect.left);
    EXPECT_EQ(20, rect.left);
    RECT group = RectInParent(input.GroupBox()->Window());
    EXPECT_EQ(0, group.left);
    EXPECT_EQ(560, group.right - group.left);
    EXPECT_EQ(270, group.bottom - group.top);
    // The tab control starts below the group's caption and ends 4 pixels above its bottom; the
    // pattern box lies below the row of tabs.
    HWND tabs = input.TabControl()->Window();
    RECT tab = RectInParent(tabs);
    EXPECT_EQ(4, tab.left);
    // 4 pixels are left free on both sides: 560 - 2 * 4 = 552. The bottom is 270 - 4 = 266.
    EXPECT_EQ(552, tab.right - tab.left);
    EXPECT_EQ(input.GroupBox()->GetTextHeight(L"検索内容"), tab.top);
    EXPECT_EQ(266, tab.bottom);
    RECT area;
    GetClientRect(tabs, &area);
    // With FALSE the message turns the control's rectangle into its display area, whose top lies
    // under the row of tabs.
    SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    // A RECT is mapped as two points. Both rectangles are then in the host's coordinates and can
    // be compared.
    MapWindowPoints(tabs, host, reinterpret_cast<POINT*>(&area), 2);
    EXPECT_GT(rect.top, area.top);
}
