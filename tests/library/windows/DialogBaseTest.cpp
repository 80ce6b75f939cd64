// Dialogs from the in-memory template: the template, binding at WM_INITDIALOG, the default
// procedure, a dialog built at run time, property pages and centring on the owner.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "library/controls/ControlFactory.h"
#include "library/windows/DialogPlacement.h"
#include "library/windows/SubClassDialogBase.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/WindowSpy.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// Records what reaches the object, and what state the binding left at WM_INITDIALOG.
class RecordingDialog : public SubClassDialogBase_CL
{
public:
    // Each message is recorded before it is acted on, so the list also holds those the base
    // handles. Only IDOK is answered here; the rest, WM_INITDIALOG included, goes on to the base.
    INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        messages.push_back(message);
        if (message == WM_INITDIALOG)
        {
            windowAtInit = Window();
            userDataAtInit = GetWindowLongPtrW(dialog, GWLP_USERDATA);
            dcAtInit = DeviceContext();
            // Copied at this moment because the final value of published could not show whether it
            // was written before or after the object saw WM_INITDIALOG.
            publishedAtInit = published;
        }
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK)
        {
            EndDialog(dialog, endWith);
            return TRUE;
        }
        return SubClassDialogBase_CL::DialogProc(dialog, message, wParam, lParam);
    }

    std::vector<UINT> messages;
    HWND windowAtInit = nullptr;
    LONG_PTR userDataAtInit = 0;
    HDC dcAtInit = nullptr;
    HWND published = nullptr;
    HWND publishedAtInit = nullptr;
    INT_PTR endWith = 7;
};

using DialogBaseTest = WindowTest;

TEST_F(DialogBaseTest, TemplateIsAnAlignedEmptyDialogWithoutItems)
{
    RecordingDialog dialog;
    DLGTEMPLATE* built = dialog.BuildTemplate();
    ASSERT_NE(built, nullptr);
    // The dialog functions require a DLGTEMPLATE to start on a DWORD boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(built) % 4, 0u);
    EXPECT_EQ(built->style, DIALOG_STYLE_DEFAULT);
    // The literal pins the value itself; the check above would follow any change to the constant.
    EXPECT_EQ(built->style, 0x80CA0080u);
    EXPECT_EQ(built->dwExtendedStyle, 0u);
    EXPECT_EQ(built->cdit, 0);
    EXPECT_EQ(built->x, 0);
    EXPECT_EQ(built->y, 0);
    EXPECT_EQ(built->cx, 320);
    EXPECT_EQ(built->cy, 240);
    // The packed header is 18 bytes: two DWORDs (8), the item count (2) and four coordinates (8).
    // Three WORD-aligned fields follow it, and a single zero WORD in each means no menu, the
    // standard dialog class and an empty title.
    const WORD* after = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(built) + 18);
    EXPECT_EQ(after[0], 0) << "menu";
    EXPECT_EQ(after[1], 0) << "class";
    EXPECT_EQ(after[2], 0) << "title";

    dialog.SetStyle(WS_POPUP | WS_CAPTION);
    DLGTEMPLATE* rebuilt = dialog.BuildTemplate();
    EXPECT_EQ(rebuilt, built) << "a rebuild reuses the buffer";
    EXPECT_EQ(rebuilt->style, static_cast<DWORD>(WS_POPUP | WS_CAPTION));
}

TEST_F(DialogBaseTest, EmptyDialogShowsUntitledAtTemplateSizeAndEndsWithZeroOnClose)
{
    TestParentWindow owner;
    RecordingDialog dialog;
    // The slot must be set before DoModal, since the handle is written to it while the dialog is
    // being initialised.
    dialog.SetPublishSlot(&dialog.published);
    WindowSpy spy;
    DialogDriver driver;
    HWND seen = nullptr;
    // Registered before DoModal, which does not return while the dialog is open. The callback
    // therefore has to close the dialog itself, or the test would never get past DoModal.
    driver.OnNextDialog([&](DialogView& view) {
        seen = view.Window();
        EXPECT_EQ(view.Title(), L"");
        EXPECT_TRUE(IsWindowVisible(view.Window()));
        EXPECT_EQ(GetWindow(view.Window(), GW_OWNER), owner.Window());
        EXPECT_FALSE(IsWindowEnabled(owner.Window())) << "modal to its owner";
        // The template's 320 by 240 are dialog units. MapDialogRect turns them into pixels using
        // the dialog's own font, so the client area cannot be compared with the plain numbers.
        RECT expected = {0, 0, 320, 240};
        MapDialogRect(view.Window(), &expected);
        RECT client;
        GetClientRect(view.Window(), &client);
        EXPECT_EQ(client.right, expected.right);
        EXPECT_EQ(client.bottom, expected.bottom);
        EXPECT_NE(dialog.DeviceContext(), nullptr);
        view.Close();
    });
    EXPECT_EQ(dialog.DoModal(0, 0, owner.Window()), 0);
    EXPECT_EQ(driver.Done(), 1u);
    EXPECT_EQ(dialog.Owner(), owner.Window());

    // Binding: the object got the window, the user data and a DC at WM_INITDIALOG, and the
    // dialog the default GUI font.
    ASSERT_FALSE(dialog.messages.empty());
    EXPECT_EQ(dialog.messages.front(), static_cast<UINT>(WM_INITDIALOG));
    EXPECT_EQ(dialog.windowAtInit, seen);
    EXPECT_EQ(dialog.userDataAtInit, reinterpret_cast<LONG_PTR>(&dialog));
    EXPECT_NE(dialog.dcAtInit, nullptr);
    // The template style 0x80CA0080 lacks DS_SETFONT (0x40), so the system sends no WM_SETFONT of
    // its own. Exactly one therefore means that the binding set the font, and set it once.
    std::vector<WindowSpy::Sent> fonts = spy.SentTo(seen, WM_SETFONT);
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].wParam, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)));
    EXPECT_EQ(fonts[0].lParam, TRUE);
    // The system sent the dialog messages before WM_INITDIALOG; none reached the object.
    std::vector<UINT> sent = spy.MessagesOf(seen);
    // Finds where WM_INITDIALOG stands in the list of all messages sent to the window. An index
    // above 0 proves that there were earlier messages to hold back; an index below the size proves
    // that WM_INITDIALOG was found at all.
    size_t init = 0;
    while (init < sent.size() && sent[init] != WM_INITDIALOG)
        ++init;
    EXPECT_GT(init, 0u);
    EXPECT_LT(init, sent.size());
    EXPECT_EQ(dialog.publishedAtInit, seen) << "published before the object's own WM_INITDIALOG";
    EXPECT_EQ(dialog.DeviceContext(), nullptr) << "released at WM_DESTROY";
}

TEST_F(DialogBaseTest, ObjectRunsAgainAndReturnsWhatEndDialogGot)
{
    RecordingDialog dialog;
    // Neither value is the 0 that a plain close gives, and -3 shows that a negative result comes
    // through with its sign. Each pass has its own driver, so its count starts again and must be
    // 1.
    for (INT_PTR result : {INT_PTR(7), INT_PTR(-3)})
    {
        dialog.endWith = result;
        DialogDriver driver;
        driver.OnNextDialog([](DialogView& view) { view.Command(IDOK); });
        EXPECT_EQ(dialog.DoModal(0, 0, nullptr), result);
        EXPECT_EQ(driver.Done(), 1u);
        // The object must have let go of the old window before the next pass can bind it to a new
        // one.
        EXPECT_EQ(dialog.Window(), nullptr);
    }
}

TEST_F(DialogBaseTest, MessagesBeforeInitDialogAreAnsweredZeroAndNeverReachTheObject)
{
    RecordingDialog dialog;
    // A dialog of the same template whose procedure becomes the library's only later, so
    // that messages can reach it unbound, even ones carrying the object.
    HWND window = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), dialog.BuildTemplate(), nullptr,
                                             &SubClassDialogBase_CL::StaticDialogProc, 0);
    // The dialog was created with 0 as its parameter, which arrives as the lParam of
    // WM_INITDIALOG. Creation therefore had no object to bind, and the window is still unbound
    // here.
    ASSERT_NE(window, nullptr);
    auto object = reinterpret_cast<LPARAM>(&dialog);
    // Called directly to see the procedure's own answer. FALSE tells the dialog manager to carry
    // on with its default handling. An lParam may be taken for the object only at WM_INITDIALOG;
    // in other messages it can be anything.
    EXPECT_EQ(SubClassDialogBase_CL::StaticDialogProc(window, WM_SETFONT, 0, object), FALSE);
    EXPECT_EQ(SubClassDialogBase_CL::StaticDialogProc(window, WM_COMMAND, IDOK, object), FALSE);
    EXPECT_EQ(SubClassDialogBase_CL::StaticDialogProc(window, WM_USER, 0, object), FALSE);
    // The same check through normal dispatch, to cover the path real messages take.
    SendMessageW(window, WM_USER + 5, 0, object);
    EXPECT_TRUE(dialog.messages.empty());
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), 0);
    EXPECT_EQ(dialog.Window(), nullptr);

    // Repeats by hand what the dialog manager does at creation, this time with the object as the
    // parameter, and so binds a window that already exists.
    EXPECT_EQ(SubClassDialogBase_CL::StaticDialogProc(window, WM_INITDIALOG, 0, object), TRUE);
    EXPECT_EQ(dialog.Window(), window);
    // The lParam is 0 now, so the message can reach the object only through what the binding
    // stored for the window.
    SendMessageW(window, WM_USER + 5, 0, 0);
    // Only the first and last entries are compared, because the binding may cause further messages
    // in between.
    ASSERT_GE(dialog.messages.size(), 2u);
    EXPECT_EQ(dialog.messages.front(), static_cast<UINT>(WM_INITDIALOG));
    EXPECT_EQ(dialog.messages.back(), static_cast<UINT>(WM_USER + 5));

    // This dialog was made by a Create function and has no modal loop, so it is ended by
    // DestroyWindow and not by EndDialog.
    DestroyWindow(window);
    EXPECT_EQ(dialog.Window(), nullptr);
    EXPECT_EQ(dialog.DeviceContext(), nullptr);
}

TEST_F(DialogBaseTest, ModelessDialogIsBoundAndVisible)
{
    TestParentWindow owner;
    RecordingDialog dialog;
    dialog.SetPublishSlot(&dialog.published);
    HWND window = dialog.CreateModeless(0, 0, owner.Window());
    ASSERT_NE(window, nullptr);
    // Checked without pumping messages: the binding is complete when CreateModeless returns.
    EXPECT_EQ(dialog.Window(), window);
    EXPECT_EQ(dialog.published, window);
    EXPECT_EQ(dialog.Owner(), owner.Window());
    // The default template style has no WS_VISIBLE, so the window would stay hidden if
    // CreateModeless did not show it.
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(IsWindowEnabled(owner.Window())) << "a modeless dialog leaves its owner usable";
    DestroyWindow(window);
    EXPECT_EQ(dialog.Window(), nullptr);
}

// A dialog built the way every dialog of the programs builds itself at WM_INITDIALOG.
class NameDialog : public SubClassDialogBase_CL
{
public:
    // Builds the controls at WM_INITDIALOG, in steps that depend on each other: measure the font
    // units, size the window by them, measure again, centre, then add and place the controls.
    INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message)
        {
        case WM_INITDIALOG:
        {
            ClientLayout_ST layout;
            GetClientLayout(&layout);
            SetTitle(L"名前の入力");
            SetWindowPos(dialog, nullptr, 0, 0, layout.unitWidth * 24, layout.unitHeight * 10,
                         SWP_NOMOVE | SWP_NOZORDER);
            // The client rectangle read above belongs to the old size, so the layout is read again
            // after the resize.
            GetClientLayout(&layout);
            // Centring uses the window's client size and so has to come after SetWindowPos.
            CenterWindowOnOwner(Owner(), dialog, 0);
            // The order of the Add calls matters: the test finds the first control, this label,
            // under id 0x1100 and the edit after it under 0x1101.
            int label = m_controls.AddStatic(dialog, L"名前:", 0, 0);
            m_edit = m_controls.AddEdit(dialog, 20, 1, 0, 0, 0);
            // The list carries no count; -1 marks its end.
            int order[] = {label, m_edit, -1};
            m_controls.StackVertically(order, layout.unitWidth, layout.unitHeight, 0);
            m_controls.AddButtonPair(dialog, L"OK", L"キャンセル");
            return SubClassDialogBase_CL::DialogProc(dialog, message, wParam, lParam);
        }
        case WM_COMMAND:
            // The button ids are separate from the dialog's results: IDC_PAIR_OK arrives as the
            // command, while IDOK is what DoModal returns.
            if (LOWORD(wParam) == IDC_PAIR_OK)
            {
                // The text has to be copied while the edit exists. The caller reads name after
                // DoModal, when the window is gone.
                name = m_controls.Control(m_edit)->GetText();
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == IDC_PAIR_CANCEL)
            {
                // Leaves name untouched, so after a cancel it still holds the text of the last
                // accepted run.
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            break;
        }
        return SubClassDialogBase_CL::DialogProc(dialog, message, wParam, lParam);
    }

    std::wstring name;

private:
    ControlFactory_CL m_controls;
    int m_edit = -1;
};

TEST_F(DialogBaseTest, DialogBuiltAtRunTimeIsDrivenLikeAUser)
{
    TestParentWindow owner;
    NameDialog dialog;
    DialogDriver driver;
    driver.OnNextDialog([&](DialogView& view) {
        EXPECT_EQ(view.Title(), L"名前の入力");
        HWND edit = view.ItemByClass(L"Edit");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(GetDlgCtrlID(edit), 0x1101);
        EXPECT_EQ(view.ItemByText(L"名前:"), view.Item(0x1100));
        EXPECT_EQ(view.ItemByText(L"キャンセル"), view.Item(IDC_PAIR_CANCEL));

        // Units of the dialog's own font, not of the screen's.
        SIZE unit = MeasureLayoutUnit(dialog.Font());
        RECT frame;
        GetWindowRect(view.Window(), &frame);
        // SetWindowPos takes the outer size, so the 24 by 10 units are compared with the window
        // rectangle and not with the client area.
        EXPECT_EQ(frame.right - frame.left, unit.cx * 24);
        EXPECT_EQ(frame.bottom - frame.top, unit.cy * 10);

        view.Type(edit, L"霧島");
        view.Click(view.Item(IDC_PAIR_OK));
    });
    EXPECT_EQ(dialog.DoModal(0, 0, owner.Window()), IDOK);
    EXPECT_EQ(dialog.name, L"霧島");

    // The same object and driver serve a second run: the controls must be built anew in a new
    // window, and the driver's count goes on to 2.
    driver.OnNextDialog([](DialogView& view) { view.Click(view.Item(IDC_PAIR_CANCEL)); });
    EXPECT_EQ(dialog.DoModal(0, 0, owner.Window()), IDCANCEL);
    EXPECT_EQ(driver.Done(), 2u);
}

// Centring: a box of the window's client size lands in the middle of the reference.
struct CenterCase
{
    const char* name;
    bool withOwner;
    bool minimiseOwner;
};

class CenterTest : public WindowTest, public testing::WithParamInterface<CenterCase>
{
};

// Example with the owner at x 120 and 520 wide: for a client width of 220 the window's left edge
// is expected at 120 + (520 - 220) / 2 = 270. Only the client size enters the sum, but the outer
// corner is what gets placed there.
TEST_P(CenterTest, CentresTheClientSizedBoxOnTheReference)
{
    const CenterCase& c = GetParam();
    TestParentWindow owner(500, 300);
    MoveWindow(owner.Window(), 120, 90, 520, 340, TRUE);
    if (c.minimiseOwner)
    {
        ShowWindow(owner.Window(), SW_MINIMIZE);
        PumpMessages();
        ASSERT_TRUE(StyleOf(owner.Window()) & WS_MINIMIZE);
    }
    HWND window = CreateWindowExW(0, L"Static", L"", WS_POPUP | WS_CAPTION | WS_VISIBLE, 5, 5, 230, 130,
                                  c.withOwner ? owner.Window() : nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    RECT reference;
    // A minimised owner's rectangle tells nothing about where it normally stands, so that case
    // shares its reference with the one without an owner: the client area of a full-screen window
    // on the primary monitor, starting at 0, 0.
    if (c.withOwner && !c.minimiseOwner)
        GetWindowRect(owner.Window(), &reference);
    else
        SetRect(&reference, 0, 0, GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN));
    RECT before, client;
    // Both sizes are taken before the move. The client size feeds the expected position, the outer
    // one the check that nothing was resized.
    GetWindowRect(window, &before);
    GetClientRect(window, &client);

    CenterWindowOnOwner(c.withOwner ? owner.Window() : nullptr, window, 0);

    RECT after;
    GetWindowRect(window, &after);
    EXPECT_EQ(after.left, reference.left + (reference.right - reference.left - client.right) / 2);
    EXPECT_EQ(after.top, reference.top + (reference.bottom - reference.top - client.bottom) / 2);
    EXPECT_EQ(after.right - after.left, before.right - before.left) << "size kept";
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
    DestroyWindow(window);
}

INSTANTIATE_TEST_SUITE_P(Owners, CenterTest,
                         testing::Values(CenterCase{"Normal", true, false}, CenterCase{"Minimised", true, true},
                                         CenterCase{"None", false, false}),
                         [](const testing::TestParamInfo<CenterCase>& info) { return std::string(info.param.name); });

// The owner's rectangle is compared because a null window must not lead to the owner being moved
// in its place.
TEST_F(DialogBaseTest, CenteringWithoutAWindowDoesNothing)
{
    TestParentWindow owner;
    RECT before;
    GetWindowRect(owner.Window(), &before);
    CenterWindowOnOwner(owner.Window(), nullptr, 0);
    RECT after;
    GetWindowRect(owner.Window(), &after);
    EXPECT_TRUE(EqualRect(&before, &after));
}

// A property page built on the dialog base.
class SamplePage : public SubClassDialogBase_CL
{
public:
    // A page lives as a child of its sheet, unlike the popup that the default style describes. The
    // style has to be set before Describe, since BuildTemplate writes it into the template.
    SamplePage() { SetStyle(WS_CHILD | DS_CONTROL); }

    INT_PTR DialogProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Answered without calling the base, so the base's own WM_INITDIALOG handling does not run
        // for this page. The layout is measured here because the sheet and its tab control already
        // exist.
        if (message == WM_INITDIALOG)
        {
            GetPageClientLayout(&layout);
            parentAtInit = GetParent(page);
            return TRUE;
        }
        return SubClassDialogBase_CL::DialogProc(page, message, wParam, lParam);
    }

    // The description only points into this object: pResource at its template buffer and lParam at
    // the object itself. The page object must therefore outlive the sheet.
    PROPSHEETPAGEW Describe(const wchar_t* title)
    {
        PROPSHEETPAGEW page = {};
        page.dwSize = sizeof(page);
        page.dwFlags = PSP_DLGINDIRECT | PSP_USETITLE;
        page.pResource = BuildTemplate();
        page.pszTitle = title;
        // Pages need a procedure of their own: the lParam of their WM_INITDIALOG is a pointer to
        // the PROPSHEETPAGEW, not the object. The object has to be taken from that structure's
        // lParam field.
        page.pfnDlgProc = &SubClassDialogBase_CL::StaticPageProc;
        page.lParam = reinterpret_cast<LPARAM>(this);
        return page;
    }

    ClientLayout_ST layout = {};
    HWND parentAtInit = nullptr;
    HWND sheet = nullptr;
};

TEST_F(DialogBaseTest, PropertyPagePublishesItsSheetAndMeasuresTheTabArea)
{
    TestParentWindow parent(700, 560);
    MoveWindow(parent.Window(), 40, 30, 720, 600, TRUE);
    SamplePage page;
    page.SetPublishSlot(&page.sheet);
    PROPSHEETPAGEW description = page.Describe(L"表示");
    PROPSHEETHEADERW header = {};
    header.dwSize = sizeof(header);
    // PSH_MODELESS makes PropertySheetW return the sheet's handle at once, which is why the result
    // is cast below. PSH_PROPSHEETPAGE selects ppsp as the source of the pages, and without
    // PSH_USECALLBACK pfnCallback would be ignored.
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS | PSH_USECALLBACK | PSH_NOAPPLYNOW;
    header.hwndParent = parent.Window();
    header.pszCaption = L"設定";
    header.nPages = 1;
    header.ppsp = &description;
    header.pfnCallback = &PropertySheetCallback;
    HWND sheet = reinterpret_cast<HWND>(PropertySheetW(&header));
    ASSERT_NE(sheet, nullptr);
    // A modeless sheet has no message loop of its own, so its pending messages are run here before
    // anything is checked.
    PumpMessages(100);

    // For a page the slot receives the sheet, where a plain dialog publishes its own window.
    EXPECT_EQ(page.sheet, sheet);
    EXPECT_EQ(page.parentAtInit, sheet);
    ASSERT_NE(page.Window(), nullptr);
    EXPECT_EQ(GetParent(page.Window()), sheet);
    EXPECT_EQ(page.layout.rect.left, 0);
    EXPECT_EQ(page.layout.rect.top, 0);
    HWND tab = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
    RECT tabClient;
    GetClientRect(tab, &tabClient);
    EXPECT_GT(page.layout.width, 0);
    EXPECT_LT(page.layout.width, tabClient.right) << "the display area lies inside the tab control";
    EXPECT_GT(page.layout.height, 0);
    EXPECT_LT(page.layout.height, tabClient.bottom) << "the tab row is not part of the display area";
    SIZE unit = MeasureLayoutUnit(page.Font());
    EXPECT_EQ(page.layout.unitWidth, unit.cx);

    // The callback's procedure centred the sheet's window rectangle on its parent's.
    RECT outer, own;
    GetWindowRect(parent.Window(), &outer);
    GetWindowRect(sheet, &own);
    // The sum of two opposite edges is twice the centre, which avoids a division here. A
    // difference of 1 is allowed for rounding: a sheet 401 wide in a parent from 40 to 760 starts
    // at 199 and ends at 600, giving 799 against 800.
    EXPECT_LE(std::abs((outer.left + outer.right) - (own.left + own.right)), 1);
    EXPECT_LE(std::abs((outer.top + outer.bottom) - (own.top + own.bottom)), 1);

    // Destroying the sheet also destroys the page inside it, and that must release the page's DC.
    DestroyWindow(sheet);
    EXPECT_EQ(page.DeviceContext(), nullptr);
}
}
