// Windows that register their own class: binding at WM_CREATE, the default procedure's
// handlers, class reuse, the hidden owner and the two subclassing bases.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "library/windows/MainWindowBase.h"
#include "library/windows/SubClass.h"
#include "library/windows/SubClassWindowBase.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// Records each message and then lets the base dispatch it, so a test can compare the raw messages
// with the handler calls they lead to.
class RecordingWindow : public MainWindowBase_CL
{
public:
    explicit RecordingWindow(const wchar_t* className)
    {
        // A registered class stays for the life of the process. The tests use different names,
        // since a shared one would bring along the icon and background of whichever window
        // registered it first.
        SetClassName(className);
        SetWindowName(L"記録窓");
    }

    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        messages.push_back(message);
        return MainWindowBase_CL::WindowProc(window, message, wParam, lParam);
    }
    void OnCreate(CREATESTRUCTW* create) override { createParam = create ? create->lpCreateParams : nullptr; }
    void OnDestroy() override { ++destroyed; }
    bool OnClose() override
    {
        ++closeAsked;
        return allowClose;
    }
    void OnSize(UINT, int width, int height) override
    {
        lastWidth = width;
        lastHeight = height;
    }
    void OnPaint() override { ++painted; }

    bool Saw(UINT message) const
    {
        for (UINT seen : messages)
            if (seen == message)
                return true;
        return false;
    }

    // Fields the derived windows set in their constructors.
    void UseStyle(DWORD style) { m_style = style; }
    // Set this before Create: the brush goes into the class when it is registered, and the class
    // is shared by its later windows.
    void UseBackground(HBRUSH brush) { m_background = brush; }
    void UseHiddenOwner() { m_useHiddenOwner = TRUE; }

    std::vector<UINT> messages;
    void* createParam = nullptr;
    int destroyed = 0;
    int closeAsked = 0;
    bool allowClose = true;
    // -1 cannot be a client size, so it tells a window that was never sized from one sized to 0.
    int lastWidth = -1;
    int lastHeight = -1;
    int painted = 0;
};

class ThrowingWindow : public MainWindowBase_CL
{
public:
    // The base has to stop the exception thrown in OnCreate and turn it into a failed Create.
    ThrowingWindow() { SetClassName(L"SuiteTest_Throwing"); }
    void OnCreate(CREATESTRUCTW*) override { throw std::runtime_error("set-up failed"); }
};

using MainWindowBaseTest = WindowTest;

TEST_F(MainWindowBaseTest, BindsAtCreateAndEarlierMessagesNeverReachTheObject)
{
    RecordingWindow window(L"SuiteTest_Binding");
    HWND handle = window.Create();
    ASSERT_NE(handle, nullptr);

    EXPECT_EQ(window.Window(), handle);
    EXPECT_EQ(ControlBase_CL::FromWindow(handle), &window);
    // Create passes the object itself as the creation parameter; that is how the window procedure
    // can find it at WM_CREATE.
    EXPECT_EQ(window.createParam, &window);
    EXPECT_EQ(window.Kind(), KIND_WINDOW);
    ASSERT_FALSE(window.messages.empty());
    // The system sends the three messages checked below before WM_CREATE, while no object is
    // bound. They must have been answered without it.
    EXPECT_EQ(window.messages.front(), static_cast<UINT>(WM_CREATE));
    EXPECT_FALSE(window.Saw(WM_NCCREATE));
    EXPECT_FALSE(window.Saw(WM_GETMINMAXINFO));
    EXPECT_FALSE(window.Saw(WM_NCCALCSIZE));

    // The defaults a derived window starts from.
    EXPECT_EQ(WindowText(handle), L"記録窓");
    // Only the bits of the mask are compared, so further style bits do not upset the check.
    EXPECT_EQ(static_cast<DWORD>(StyleOf(handle)) & 0x06CF0000u, 0x06CF0000u);
    EXPECT_EQ(GetClassLongPtrW(handle, GCL_STYLE), static_cast<ULONG_PTR>(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS));
    // A class background may be a system colour index plus one instead of a brush handle. The one
    // is added so that colour 0 is not mistaken for no brush: COLOR_WINDOW is 5, so the class
    // holds 6.
    EXPECT_EQ(GetClassLongPtrW(handle, GCLP_HBRBACKGROUND), static_cast<ULONG_PTR>(COLOR_WINDOW + 1));
    EXPECT_EQ(GetClassLongPtrW(handle, GCLP_HCURSOR), reinterpret_cast<ULONG_PTR>(LoadCursorW(nullptr, IDC_ARROW)));
    RECT frame;
    GetWindowRect(handle, &frame);
    EXPECT_EQ(frame.right - frame.left, 640);
    EXPECT_EQ(frame.bottom - frame.top, 480);

    DestroyWindow(handle);
    EXPECT_EQ(window.destroyed, 1);
    EXPECT_TRUE(PumpMessages()) << "the default WM_DESTROY ends the thread's message loop";
    EXPECT_EQ(window.Window(), nullptr);
}

TEST_F(MainWindowBaseTest, SecondWindowOfAClassReusesItAndIgnoresItsOwnIconAndBackground)
{
    HICON firstIcon = LoadIconW(nullptr, IDI_APPLICATION);
    HICON secondIcon = LoadIconW(nullptr, IDI_WARNING);
    RecordingWindow first(L"SuiteTest_Reuse");
    first.SetIcon(firstIcon);
    RecordingWindow second(L"SuiteTest_Reuse");
    second.SetIcon(secondIcon);
    second.UseBackground(reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));

    // The order matters: the first Create registers the class, so the values expected below are
    // those of the first object.
    HWND one = first.Create();
    HWND two = second.Create();
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);

    EXPECT_EQ(GetClassLongPtrW(two, GCLP_HICON), reinterpret_cast<ULONG_PTR>(firstIcon));
    EXPECT_EQ(GetClassLongPtrW(two, GCLP_HBRBACKGROUND), static_cast<ULONG_PTR>(COLOR_WINDOW + 1));
    // Sharing a class must not mix up the objects; each window still leads back to its own.
    EXPECT_EQ(ControlBase_CL::FromWindow(one), &first);
    EXPECT_EQ(ControlBase_CL::FromWindow(two), &second);
    EXPECT_EQ(second.messages.front(), static_cast<UINT>(WM_CREATE));

    DestroyWindow(two);
    DestroyWindow(one);
    // Takes the WM_QUIT posted at WM_DESTROY out of the queue, so that it cannot end the message
    // loop of a later test.
    PumpMessages();
}

TEST_F(MainWindowBaseTest, OnCloseFalseKeepsTheWindowAndAnswersZero)
{
    RecordingWindow window(L"SuiteTest_Close");
    HWND handle = window.Create();
    ASSERT_NE(handle, nullptr);

    window.allowClose = false;
    // Sent rather than posted, because the answer is part of the check and the handler has to have
    // run before the next line.
    EXPECT_EQ(SendMessageW(handle, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(window.closeAsked, 1);
    EXPECT_TRUE(IsWindow(handle)) << "DefWindowProcW would have destroyed the window";
    EXPECT_EQ(window.destroyed, 0);

    // The same window must still close normally once OnClose agrees, so a refusal leaves nothing
    // behind.
    window.allowClose = true;
    SendMessageW(handle, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(window.destroyed, 1);
    EXPECT_TRUE(PumpMessages());
}

TEST_F(MainWindowBaseTest, PaintReachesOnPaintAndThenValidatesTheWindow)
{
    RecordingWindow window(L"SuiteTest_Paint");
    HWND handle = window.Create();
    ASSERT_NE(handle, nullptr);
    ShowWindow(handle, SW_SHOW);
    UpdateWindow(handle);
    // Showing a window may paint it more than once, so the count is taken afterwards and only the
    // difference is checked.
    int before = window.painted;

    InvalidateRect(handle, nullptr, TRUE);
    UpdateWindow(handle);
    EXPECT_EQ(window.painted, before + 1);
    // OnPaint draws nothing and does not validate the window, so the base has to do it. With an
    // update region left over, the system would go on producing WM_PAINT without end.
    EXPECT_FALSE(GetUpdateRect(handle, nullptr, FALSE)) << "the update region is left over";

    DestroyWindow(handle);
    PumpMessages();
}

TEST_F(MainWindowBaseTest, SizeReachesOnSizeWithTheClientSize)
{
    RecordingWindow window(L"SuiteTest_Size");
    HWND handle = window.Create();
    ASSERT_NE(handle, nullptr);
    // MoveWindow takes the outer size, 500 by 300, while OnSize must receive the smaller client
    // size. WM_SIZE is sent during the call, so no messages need pumping.
    MoveWindow(handle, 10, 10, 500, 300, FALSE);
    RECT client;
    GetClientRect(handle, &client);
    EXPECT_EQ(window.lastWidth, client.right);
    EXPECT_EQ(window.lastHeight, client.bottom);
    DestroyWindow(handle);
    PumpMessages();
}

TEST_F(MainWindowBaseTest, FailuresGiveNullWithoutAWindow)
{
    RecordingWindow badClass(L"");  // no class can have an empty name
    EXPECT_EQ(badClass.Create(), nullptr);
    EXPECT_TRUE(badClass.messages.empty());

    RecordingWindow orphanChild(L"SuiteTest_Orphan");
    // Creation fails before the window can be bound, so the object must not be left holding a
    // handle.
    orphanChild.UseStyle(WS_CHILD);  // a child needs a parent
    EXPECT_EQ(orphanChild.Create(), nullptr);
    EXPECT_EQ(orphanChild.Window(), nullptr);

    ThrowingWindow throwing;  // an exception in a handler must not unwind through the system
    EXPECT_EQ(throwing.Create(), nullptr);
    // Clears whatever the abandoned creation left in the queue before the next test runs.
    PumpMessages();
}

TEST_F(MainWindowBaseTest, HiddenOwnerIsAnInvisibleWindowNamedAfterTheRealOne)
{
    RecordingWindow window(L"SuiteTest_Owned");
    window.UseHiddenOwner();
    // The real window is made visible so that the checks below can tell the two apart: it shows
    // while its owner stays hidden.
    window.UseStyle(0x06CF0000 | WS_VISIBLE);
    HWND handle = window.Create();
    ASSERT_NE(handle, nullptr);

    HWND owner = GetWindow(handle, GW_OWNER);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(ClassNameOf(owner), L"SuiteTest_Owned_SHARDOW");
    EXPECT_EQ(WindowText(owner), L"記録窓_SHARDOW");
    EXPECT_FALSE(IsWindowVisible(owner));
    EXPECT_TRUE(IsWindowVisible(handle));

    DestroyWindow(handle);
    EXPECT_FALSE(IsWindow(owner)) << "the hidden owner outlived its window";
    PumpMessages();
}

// A window class that records what its own procedure sees.
std::vector<UINT> g_classSaw;
// The procedure installed on the window at the moment the class itself receives WM_DESTROY. It is
// a global because the plain class procedure has no object to keep it in.
WNDPROC g_procedureAtDestroy = nullptr;

LRESULT CALLBACK RecordingClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_classSaw.push_back(message);
    // Read inside the message because the handle can no longer be queried after DestroyWindow
    // returns.
    if (message == WM_DESTROY)
        g_procedureAtDestroy = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
    // DefWindowProcW would answer 0, so 11 can only have come from this procedure.
    if (message == WM_USER + 1)
        return 11;
    return DefWindowProcW(window, message, wParam, lParam);
}

// Registers the class on the first call and finds it there on later ones, since registering the
// same name twice would fail. The name is static, so the returned pointer stays valid.
const wchar_t* RecordingClass()
{
    static const wchar_t name[] = L"SuiteTest_RecordingClass";
    WNDCLASSEXW wc = {sizeof(wc)};
    if (!GetClassInfoExW(GetModuleHandleW(nullptr), name, &wc))
    {
        wc.lpfnWndProc = RecordingClassProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = name;
        RegisterClassExW(&wc);
    }
    return name;
}

bool ClassSaw(UINT message)
{
    for (UINT seen : g_classSaw)
        if (seen == message)
            return true;
    return false;
}

// Answers WM_USER + 2 itself and passes the rest on, giving one message that the class must never
// see beside many that it must.
class RecordingSubClassWindow : public SubClassWindowBase_CL
{
public:
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        seen.push_back(message);
        if (message == WM_USER + 2)
            return 22;
        return SubClassWindowBase_CL::WindowProc(window, message, wParam, lParam);
    }
    std::vector<UINT> seen;
};

TEST_F(MainWindowBaseTest, SubClassWindowSeesMessagesFirstAndGivesTheClassItsProcedureBack)
{
    // The recording globals are shared with the SubClass_CL test below and would otherwise still
    // hold its messages.
    g_classSaw.clear();
    g_procedureAtDestroy = nullptr;
    RecordingSubClassWindow window;
    HWND handle = window.Create(0, RecordingClass(), L"sub", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(window.Window(), handle);
    // The window now runs the library's procedure in place of the one its class was registered
    // with.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(handle, GWLP_WNDPROC)),
              &SubClassWindowBase_CL::StaticSubclassProc);

    EXPECT_EQ(SendMessageW(handle, WM_USER + 1, 0, 0), 11) << "the default passes messages to the class";
    EXPECT_EQ(window.seen.back(), static_cast<UINT>(WM_USER + 1));
    // Emptied again so that the next check covers nothing but the single message sent after it.
    g_classSaw.clear();
    EXPECT_EQ(SendMessageW(handle, WM_USER + 2, 0, 0), 22);
    EXPECT_FALSE(ClassSaw(WM_USER + 2));

    DestroyWindow(handle);
    EXPECT_TRUE(ClassSaw(WM_DESTROY));
    // The class procedure was already back in place when the class received WM_DESTROY, so the
    // subclass has to unhook before it passes that message on, not after.
    EXPECT_EQ(g_procedureAtDestroy, &RecordingClassProc);
}

// SubClass_CL callbacks: consume 'x', let everything else through.
LRESULT CALLBACK SwallowX(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_CHAR && wParam == L'x')
    {
        // The flag, and not the return value, decides whether the message stops here. Without this
        // call the 5 would be dropped and the character typed into the edit.
        SubClass_CL::FromWindow(window)->SetHandled();
        return 5;
    }
    return 99;  // not handled: this answer must be ignored
}

TEST_F(MainWindowBaseTest, SubClassConsumesOnlyWhatItsCallbackMarksHandled)
{
    TestParentWindow parent;
    HWND edit = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 24, parent.Window(), nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(edit, nullptr);
    SubClass_CL subclass;
    subclass.Install(edit, SwallowX);
    EXPECT_EQ(SubClass_CL::FromWindow(edit), &subclass);

    // The x is answered with 5 and never reaches the edit, which is why the text below is only the
    // y sent next.
    EXPECT_EQ(SendMessageW(edit, WM_CHAR, L'x', 1), 5);
    SendMessageW(edit, WM_CHAR, L'y', 1);
    EXPECT_EQ(WindowText(edit), L"y");
    // The callback returns 99 for this message without marking it handled. The 1 is the edit's own
    // answer, so the 99 was thrown away.
    EXPECT_EQ(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0), 1);

    g_classSaw.clear();
    HWND recorded = CreateWindowExW(0, RecordingClass(), L"", WS_CHILD, 0, 0, 10, 10, parent.Window(), nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
    SubClass_CL second;
    // Installed after creation, so the callback sees none of the creation messages. It marks only
    // the character x, which leaves WM_DESTROY unhandled.
    second.Install(recorded, SwallowX);
    DestroyWindow(recorded);
    EXPECT_TRUE(ClassSaw(WM_DESTROY)) << "an unhandled WM_DESTROY still reaches the window's own procedure";
}
}
