// The browser-control host: the ATL library chosen, the host window, the failure paths, the
// ambient download flags the control gets, and the guard that keeps the control on the
// folder of the page it was asked to show. Wine's control has no HTML engine here, but it is
// created, navigates and fires its navigation events.
#include <gtest/gtest.h>

#include <windows.h>
#include <exdisp.h>
#include <exdispid.h>
#include <mshtmdid.h>
#include <ole2.h>
#include <olectl.h>

#include <string>
#include <vector>

#include "library/browser/BrowserAmbientSite.h"
#include "library/browser/BrowserControl.h"
#include "library/browser/BrowserNavigationGuard.h"
#include "tests/support/BrowserLocation.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WindowSpy.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
using BrowserControlTest = WindowTest;

// What a link in the page does: the control navigates on its own, not through Navigate.
void FollowLink(BrowserControl_CL& browser, const std::wstring& address)
{
    // Type and value are both set by hand, so VariantInit is not needed. The variant owns the
    // string, and VariantClear frees it after the call.
    VARIANT target;
    target.vt = VT_BSTR;
    target.bstrVal = SysAllocString(address.c_str());
    browser.Browser()->Navigate2(&target, nullptr, nullptr, nullptr, nullptr);
    VariantClear(&target);
    // The control reports its navigation through the message queue, so messages must be pumped
    // before a caller looks for the effect.
    PumpMessages(100);
}

bool Contains(const std::wstring& text, const std::wstring& part)
{
    return text.find(part) != std::wstring::npos;
}

// The ambient property the control would read from its current client site.
HRESULT AmbientOfControl(BrowserControl_CL& browser, DISPID id, VARIANT* value)
{
    // The three pointers start as null and each step runs only when the one before succeeded. That
    // lets the releases at the end serve every way out, whichever step failed.
    IOleObject* object = nullptr;
    HRESULT result = browser.Browser()->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object));
    IOleClientSite* site = nullptr;
    if (SUCCEEDED(result))
        result = object->GetClientSite(&site);
    IDispatch* ambient = nullptr;
    if (SUCCEEDED(result) && site)
        result = site->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&ambient));
    if (SUCCEEDED(result) && ambient)
    {
        DISPPARAMS none = {};
        VariantInit(value);
        // A property read without arguments, the same kind of call a control makes to learn an
        // ambient property.
        result = ambient->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, value, nullptr, nullptr);
    }
    if (ambient)
        ambient->Release();
    if (site)
        site->Release();
    if (object)
        object->Release();
    return result;
}
}

// The order of the table decides, not the version: in the last case the first two libraries fail
// to load and the third, atl.dll, is taken. These expectations hold for the set of libraries Wine
// provides.
TEST_F(BrowserControlTest, UsesTheFirstAtlLibraryThatLoads)
{
    struct Case
    {
        std::vector<AtlLibrary_ST> table;
        const wchar_t* expected;
    };
    // Wine has atl.dll, atl80 to atl110 and no atl120.
    const Case cases[] = {
        {ATL_LIBRARIES, L"AtlAxWin110"},
        {{{L"atl110.dll", L"AtlAxWin110"}, {L"atl100.dll", L"AtlAxWin100"}}, L"AtlAxWin110"},
        {{{L"atl120.dll", L"AtlAxWin120"}, {L"no-such-atl.dll", L"AtlAxWinX"}, {L"atl.dll", L"AtlAxWin"}}, L"AtlAxWin"},
    };
    for (const Case& c : cases)
    {
        // Declared before the browser so that it is destroyed after it; each case thus starts with
        // a fresh parent and no host window left from the last one.
        TestParentWindow parent;
        BrowserControl_CL browser(c.table);
        HWND window = browser.Create(parent.Window());
        ASSERT_TRUE(window) << Utf8(c.expected);
        EXPECT_STREQ(c.expected, browser.WindowClass());
        EXPECT_EQ(c.expected, ClassNameOf(window)) << "the host window is of the library's class";
        EXPECT_TRUE(browser.Browser());
        EXPECT_EQ(parent.Window(), browser.Parent());
    }
}

TEST_F(BrowserControlTest, HostWindowIsAChildOrAVisibleTopLevelWindow)
{
    TestParentWindow parent;
    struct Case
    {
        HWND parent;
        DWORD style;
    };
    // The same Create call serves both cases; the parent being null or not is what selects the
    // window style.
    for (const Case& c : {Case{parent.Window(), 0x50010000}, Case{nullptr, 0x10CF0000}})
    {
        // The spy must exist before Create, since it reports the values the window was created
        // with, and some of these cannot be read from the finished window.
        WindowSpy spy;
        BrowserControl_CL browser;
        HWND window = browser.Create(c.parent);
        ASSERT_TRUE(window);
        const WindowSpy::Creation* made = spy.CreationOf(window);
        ASSERT_TRUE(made);
        // The ATL host class takes the window text as the name of the control to create, so this
        // text decides which control appears.
        EXPECT_EQ(L"Shell.Explorer.2", made->text);
        EXPECT_EQ(c.style, made->style);
        EXPECT_EQ(c.parent, made->parent);
        EXPECT_EQ(0u, made->menuOrId);
        EXPECT_EQ(200, made->x);
        EXPECT_EQ(200, made->y);
        EXPECT_EQ(440, made->width);
        EXPECT_EQ(280, made->height);
        EXPECT_EQ(c.parent, GetParent(window));
        EXPECT_TRUE(IsWindowVisible(window));
        // A top-level window has no parent that would take it along when destroyed, so the test
        // destroys it itself.
        if (!c.parent)
            DestroyWindow(window);
    }
}

// Two different failures, a library that does not load and one that loads without the needed
// functions, must end alike: no window, no control and one log message naming the stage that
// failed.
TEST_F(BrowserControlTest, WithoutAUsableAtlLibraryThereIsNoControlAndItIsLogged)
{
    struct Case
    {
        std::vector<AtlLibrary_ST> table;
        const wchar_t* logged;
    };
    const Case cases[] = {
        {{{L"no-such-atl.dll", L"AtlAxWinX"}}, L"ATLライブラリの読み込み失敗"},
        // Loads, but has no hosting functions.
        {{{L"kernel32.dll", L"AtlAxWinK"}}, L"ATL関数の検索失敗"},
    };
    for (const Case& c : cases)
    {
        // Has to be in place before Create, which is where the message is logged.
        LogCapture log;
        TestParentWindow parent;
        BrowserControl_CL browser(c.table);
        EXPECT_EQ(nullptr, browser.Create(parent.Window()));
        EXPECT_EQ(nullptr, browser.Window());
        EXPECT_EQ(nullptr, browser.Browser());
        // With neither class nor title given, the search finds any child of the parent, so null
        // proves that it has none.
        EXPECT_EQ(nullptr, FindWindowExW(parent.Window(), nullptr, nullptr, nullptr)) << "no window is left";
        // Without a control, Navigate must report an error instead of calling through a null
        // pointer.
        EXPECT_EQ(E_POINTER, browser.Navigate(L"C:\\page.html"));
        std::vector<std::wstring> messages = log.Messages();
        ASSERT_EQ(1u, messages.size());
        EXPECT_TRUE(Contains(messages[0], c.logged)) << Utf8(messages[0]);
    }
}

TEST_F(BrowserControlTest, ControlReadsTheSafeDownloadFlagsFromItsSite)
{
    TestParentWindow parent;
    BrowserControl_CL browser;
    ASSERT_TRUE(browser.Create(parent.Window()));
    VARIANT flags;
    // The question goes through the client site the control itself holds, so this also proves that
    // Create has put our site in place of the host's.
    ASSERT_EQ(S_OK, AmbientOfControl(browser, DISPID_AMBIENT_DLCONTROL, &flags));
    ASSERT_EQ(VT_I4, flags.vt);
    EXPECT_EQ(BROWSER_DOWNLOAD_FLAGS, flags.lVal);
    // The flags that must be present whatever else the constant contains. Masking with them and
    // comparing with the whole set fails as soon as one is missing.
    const LONG off = DLCTL_NO_SCRIPTS | DLCTL_NO_JAVA | DLCTL_NO_RUNACTIVEXCTLS | DLCTL_NO_DLACTIVEXCTLS |
                     DLCTL_NO_BEHAVIORS | DLCTL_NO_FRAMEDOWNLOAD | DLCTL_NO_CLIENTPULL | DLCTL_FORCEOFFLINE |
                     DLCTL_SILENT;
    EXPECT_EQ(off, flags.lVal & off);
    // Pages are shown, not only fetched.
    EXPECT_EQ(0, flags.lVal & DLCTL_DOWNLOADONLY);

    // The host's site still serves in-place activation behind ours.
    IOleObject* object = nullptr;
    // QueryInterface and GetClientSite each add a reference, which the releases at the end of the
    // test give back.
    ASSERT_EQ(S_OK, browser.Browser()->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&object)));
    IOleClientSite* site = nullptr;
    ASSERT_EQ(S_OK, object->GetClientSite(&site));
    IOleInPlaceSite* inPlace = nullptr;
    EXPECT_EQ(S_OK, site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlace)));
    HWND inPlaceWindow = nullptr;
    // The expectation above does not end the test when it fails, so the pointer may still be null
    // here.
    if (inPlace)
    {
        inPlace->GetWindow(&inPlaceWindow);
        inPlace->Release();
    }
    // In-place activation must lead to the ATL host window; any other window would mean that the
    // request did not reach the host's own site.
    EXPECT_EQ(browser.Window(), inPlaceWindow);
    site->Release();
    object->Release();
}

TEST_F(BrowserControlTest, ControlStaysInThePagesFolder)
{
    // Two pages lie in or below the page's folder, and secret.html one level above it. The links
    // followed below go first to a page inside and then to the one outside.
    ScratchFolder scratch;
    const std::wstring pages = scratch.File(L"ページ");
    ASSERT_TRUE(CreateDirectoryW(pages.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((pages + L"\\sub").c_str(), nullptr));
    for (const wchar_t* name : {L"ページ\\license.html", L"ページ\\sub\\more.html", L"secret.html"})
        ASSERT_TRUE(WriteFileBytes(scratch.File(name), "<html><body>x</body></html>"));

    LogCapture log;
    TestParentWindow parent;
    BrowserControl_CL browser;
    ASSERT_TRUE(browser.Create(parent.Window()));
    // Where the control shows the page given, once it has got there.
    auto arrives = [&browser](const wchar_t* page) {
        // Navigation finishes while messages are handled, so the location is checked again and
        // again during pumping rather than once after the call.
        return PumpUntil([&] { return Contains(BrowserLocation(browser), page); });
    };
    EXPECT_EQ(S_OK, browser.Navigate(pages + L"\\license.html"));
    EXPECT_TRUE(arrives(L"license.html")) << Utf8(BrowserLocation(browser));

    FollowLink(browser, pages + L"\\sub\\more.html");
    EXPECT_TRUE(arrives(L"more.html")) << Utf8(BrowserLocation(browser));

    FollowLink(browser, scratch.File(L"secret.html"));
    // The log entry is awaited before the location is checked. Otherwise the location could still
    // be the old one merely because the navigation had not been handled yet. The test for an empty
    // list must come first, as back() needs an element.
    EXPECT_TRUE(PumpUntil([&] {
        const std::vector<std::wstring> messages = log.Messages();
        return !messages.empty() && Contains(messages.back(), L"secret.html");
    })) << "the refusal was not logged";
    EXPECT_TRUE(Contains(BrowserLocation(browser), L"more.html")) << "left the folder: " << Utf8(BrowserLocation(browser));

    // The program itself may show any page: its folder becomes the allowed one.
    EXPECT_EQ(S_OK, browser.Navigate(scratch.File(L"secret.html")));
    // The same file that was refused as a link is now shown, because this time the program asked
    // for it through Navigate.
    EXPECT_TRUE(arrives(L"secret.html")) << Utf8(BrowserLocation(browser));
}

namespace
{
// A host's client site: answers the user-mode ambient property when it has ambient
// properties at all, and records what it was asked.
class FakeHostSite : public IOleClientSite, public IDispatch
{
public:
    // With false the site offers no IDispatch, which stands for a host without ambient properties.
    explicit FakeHostSite(bool hasAmbient) : m_hasAmbient(hasAmbient) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        // Recorded before the answer is known, so that refused interfaces are in the list too; a
        // test relies on this to see that a request was passed on.
        askedFor.push_back(iid);
        *object = nullptr;
        // Both base interfaces derive from IUnknown, so the cast must name one of them. Using
        // IOleClientSite each time also gives IUnknown a single address, which COM needs to
        // compare objects.
        if (iid == IID_IUnknown || iid == IID_IOleClientSite)
            *object = static_cast<IOleClientSite*>(this);
        else if (iid == IID_IDispatch && m_hasAmbient)
            *object = static_cast<IDispatch*>(this);
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
    // Counts but does not delete, because the tests keep these objects on the stack and read the
    // count afterwards.
    STDMETHODIMP_(ULONG) Release() override { return --references; }
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP GetContainer(IOleContainer**) override { return E_NOINTERFACE; }
    STDMETHODIMP ShowObject() override
    {
        ++shown;
        return S_OK;
    }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override
    {
        // Every request is noted, even one that is then refused, so an empty list proves that the
        // host was not asked at all.
        invoked.push_back(id);
        if (id != DISPID_AMBIENT_USERMODE)
            return DISP_E_MEMBERNOTFOUND;
        result->vt = VT_BOOL;
        result->boolVal = VARIANT_TRUE;
        return S_OK;
    }

    // Starts at 1 for the test's own hold on the object. Once the site under test is gone the
    // count must be 1 again.
    ULONG references = 1;
    int shown = 0;
    std::vector<IID> askedFor;
    std::vector<DISPID> invoked;

private:
    bool m_hasAmbient;
};

// The value is emptied first, so nothing from an earlier call can be mistaken for an answer. The
// last parameter lets a test try something other than reading.
HRESULT GetAmbient(IDispatch* site, DISPID id, VARIANT* value, WORD how = DISPATCH_PROPERTYGET)
{
    DISPPARAMS none = {};
    VariantInit(value);
    return site->Invoke(id, IID_NULL, 0, how, &none, value, nullptr, nullptr);
}
}

TEST(BrowserAmbientSite, AnswersTheDownloadFlagsAndPassesTheRestToTheHost)
{
    FakeHostSite host(true);
    {
        // Made with new and ended with Release, as the object is reference counted; deleting it as
        // well would free it twice.
        auto* site = new BrowserControl_CL::AmbientSite_CL(&host);
        VARIANT value;
        ASSERT_EQ(S_OK, GetAmbient(site, DISPID_AMBIENT_DLCONTROL, &value));
        EXPECT_EQ(VT_I4, value.vt);
        EXPECT_EQ(BROWSER_DOWNLOAD_FLAGS, value.lVal);
        EXPECT_TRUE(host.invoked.empty()) << "the host's answer must not replace ours";
        // The flags can be read but not set: the same id with a property put is refused.
        EXPECT_EQ(DISP_E_MEMBERNOTFOUND, GetAmbient(site, DISPID_AMBIENT_DLCONTROL, &value, DISPATCH_PROPERTYPUT));

        // Without the host's user mode the control would think it is being designed.
        ASSERT_EQ(S_OK, GetAmbient(site, DISPID_AMBIENT_USERMODE, &value));
        EXPECT_EQ(VT_BOOL, value.vt);
        EXPECT_EQ(VARIANT_TRUE, value.boolVal);

        EXPECT_EQ(S_OK, site->ShowObject());
        EXPECT_EQ(1, host.shown);
        void* inPlace = nullptr;
        // The fake host does not have this interface, so the call fails, but the host's list shows
        // that the question was passed on to it.
        EXPECT_EQ(E_NOINTERFACE, site->QueryInterface(IID_IOleInPlaceSite, &inPlace));
        ASSERT_FALSE(host.askedFor.empty());
        EXPECT_TRUE(host.askedFor.back() == IID_IOleInPlaceSite) << "other interfaces are the host's";
        site->Release();
    }
    EXPECT_EQ(1u, host.references) << "the host's site is released with ours";

    // A host without IDispatch must not disturb the download flags, and a property that would be
    // passed on ends in an error code instead of a call through a null pointer.
    FakeHostSite bare(false);
    auto* site = new BrowserControl_CL::AmbientSite_CL(&bare);
    VARIANT value;
    EXPECT_EQ(S_OK, GetAmbient(site, DISPID_AMBIENT_DLCONTROL, &value));
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND, GetAmbient(site, DISPID_AMBIENT_USERMODE, &value));
    site->Release();
}

TEST(BrowserNavigationGuard, AllowsOnlyThePageAndPageFilesBelowItsFolder)
{
    BrowserControl_CL::NavigationGuard_CL* guard = new BrowserControl_CL::NavigationGuard_CL();
    EXPECT_FALSE(guard->IsAllowed(L"C:\\themes\\a\\license.html")) << "nothing before a page was asked for";
    // Sets the page and with it the allowed folder, C:\themes\a, against which the table below is
    // judged.
    guard->SetRequested(L"C:\\themes\\a\\license.html");
    struct Case
    {
        const wchar_t* address;
        bool allowed;
    };
    // Several refusals look close to an allowed address. C:\themes\ab begins with the same
    // characters as C:\themes\a but is another folder; in license.html.exe the last extension
    // counts; and %2e%2e stands for "..", which leads to C:\themes\secret.txt. Folders are refused
    // even inside the allowed one.
    const Case cases[] = {
        {L"C:\\themes\\a\\license.html", true},
        {L"file:///C:/themes/a/license.html", true},
        {L"FILE:///c:/THEMES/A/picture.png", true},
        {L"file:///C:/themes/a/sub/more.html", true},
        {L"C:/themes/a/sub/more.html", true},
        {L"file:///C:/themes/a/%E3%81%82.html", true},
        {L"C:\\themes\\a\\style.CSS", true},
        {L"C:\\themes\\a\\img\\logo.JPEG", true},
        {L"C:\\themes\\a\\img\\logo.gif", true},
        {L"about:blank", true},
        {L"C:\\themes\\a", false},
        {L"C:\\themes\\a\\sub", false},
        {L"file:///C:/themes/a/sub/", false},
        {L"C:\\themes\\a\\setup.exe", false},
        {L"file:///C:/themes/a/sub/run.lnk", false},
        {L"C:\\themes\\a\\app.hta", false},
        {L"C:\\themes\\a\\script.js", false},
        {L"C:\\themes\\a\\license.html.exe", false},
        {L"C:\\themes\\a\\tool.exe.", false},
        {L"C:\\themes\\ab\\license.html", false},
        {L"C:\\themes\\a\\..\\b\\license.html", false},
        {L"file:///C:/themes/a/../../secret.txt", false},
        {L"file:///C:/themes/a/%2e%2e/secret.txt", false},
        {L"file://server/share/a/license.html", false},
        {L"\\\\server\\share\\license.html", false},
        {L"http://example.com/", false},
        {L"https://127.0.0.1/C:/themes/a/x.html", false},
        {L"javascript:alert(1)", false},
        {L"res://ieframe.dll/x.htm", false},
        {L"themes\\a\\license.html", false},
        {L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.allowed, guard->IsAllowed(c.address)) << Utf8(c.address);

    // A folder named like a page is refused as any folder is.
    ScratchFolder scratch;
    // These folders have to exist on disk, as the name more.html alone looks like a page. The file
    // other.html does not exist and is still allowed, so a missing file is no reason to refuse.
    ASSERT_TRUE(CreateDirectoryW(scratch.File(L"pages").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(scratch.File(L"pages\\more.html").c_str(), nullptr));
    guard->SetRequested(scratch.File(L"pages\\license.html"));
    EXPECT_FALSE(guard->IsAllowed(scratch.File(L"pages\\more.html")));
    EXPECT_TRUE(guard->IsAllowed(scratch.File(L"pages\\other.html")));

    // For a page that is not a local file just that address is allowed, not its neighbours, and
    // the folder set earlier is dropped.
    guard->SetRequested(L"https://example.com/page.html");
    EXPECT_TRUE(guard->IsAllowed(L"https://example.com/page.html"));
    EXPECT_FALSE(guard->IsAllowed(L"https://example.com/other.html"));
    EXPECT_FALSE(guard->IsAllowed(L"file:///C:/themes/a/license.html")) << "the old folder no longer counts";
    guard->Release();
}

TEST(BrowserNavigationGuard, RefusesNewWindowsAndDownloadsButNotThePageItself)
{
    BrowserControl_CL::NavigationGuard_CL* guard = new BrowserControl_CL::NavigationGuard_CL();
    struct Case
    {
        const char* name;
        DISPID id;
        std::vector<VARIANT> arguments; // last argument first, as the control passes them
        // Index into the reversed list. For the third event the cancel argument is the second of
        // five, so it stands at 5 - 2 = 3.
        size_t cancelAt;
        bool cancelled;
    };
    auto flag = [](VARIANT_BOOL value) {
        VARIANT v;
        v.vt = VT_BOOL;
        v.boolVal = value;
        return v;
    };
    auto empty = [] {
        VARIANT v;
        VariantInit(&v);
        return v;
    };
    // In a file download the argument before the cancel flag, at index 1 here, tells whether the
    // document itself is being loaded. When it is true the load must go on, or the page could not
    // be shown.
    std::vector<Case> cases = {
        {"new window", DISPID_NEWWINDOW2, {empty(), empty()}, 0, true},
        {"new window 3", DISPID_NEWWINDOW3, {empty(), empty(), empty(), empty(), empty()}, 3, true},
        {"file download", DISPID_FILEDOWNLOAD, {empty(), flag(VARIANT_FALSE)}, 0, true},
        {"the page itself", DISPID_FILEDOWNLOAD, {empty(), flag(VARIANT_TRUE)}, 0, false},
    };
    for (Case& c : cases)
    {
        // Starts as false, so a true afterwards can come only from the guard. The argument is a
        // pointer to this variable, which is how the event hands back its answer.
        VARIANT_BOOL cancel = VARIANT_FALSE;
        c.arguments[c.cancelAt].vt = VT_BYREF | VT_BOOL;
        c.arguments[c.cancelAt].pboolVal = &cancel;
        DISPPARAMS params = {c.arguments.data(), nullptr, static_cast<UINT>(c.arguments.size()), 0};
        EXPECT_EQ(S_OK, guard->Invoke(c.id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr));
        EXPECT_EQ(c.cancelled ? VARIANT_TRUE : VARIANT_FALSE, cancel) << c.name;
    }
    // Arguments missing or of another type are left alone rather than misread.
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    // The event normally has several arguments. With a count of 0 the guard must return before it
    // reads the null argument array.
    EXPECT_EQ(S_OK, guard->Invoke(DISPID_BEFORENAVIGATE2, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr));
    guard->Release();
}
