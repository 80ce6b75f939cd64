/*
 * Puts a dump view into a recording main window over a scratch document, and runs one modal dialog
 * at a time over it. The constructor depends on its order: COM and the settings come before the
 * view window, and the document is opened through the view's executor once that window exists. Run
 * queues the test's action before the dialog opens, because the modal call does not return until
 * the dialog is closed. The free functions send keys, clicks and text to the dialog and read back
 * what it shows.
 */
#include "tests/editor/app/dialogs/DialogBench.h"

#include <algorithm>

#include "library/windows/SubClassDialogBase.h"
#include "tests/editor/core/support/GdiplusEnvironment.h"

namespace
{
BOOL CALLBACK CollectStatic(HWND child, LPARAM lParam)
{
    if (ClassNameOf(child) == L"Static")
        reinterpret_cast<std::vector<std::wstring>*>(lParam)->push_back(WindowText(child));
    return TRUE;
}
}

DialogBench::DialogBench(const std::string& bytes) : parent(820, 620), m_view(new BinDump_CL), view(*m_view)
{
    EXPECT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    view.SetSettingsFile(&g_Inifile);
    view.SetDumpStyle(MeasuredTestStyle());
    EXPECT_NE(view.CreateView(parent.Window(), 0, nullptr), nullptr);
    // A few rows: every command redraws the view, and drawing is most of a test's time.
    MoveWindow(view.Window(), 0, 0, 480, 120, TRUE);
    const std::wstring path = settings.Folder().File(L"doc.bin");
    EXPECT_TRUE(WriteFileBytes(path, bytes));
    EXPECT_EQ(S_OK, Executor().Open(path, std::wstring(), true));
    view.Relayout();
    PumpMessages();
}

DialogBench::~DialogBench()
{
    // The window goes before the object behind it, and the object before COM is closed. The member
    // view refers to that object, so it must not be used after the reset.
    if (IsWindow(view.Window()))
        DestroyWindow(view.Window());
    m_view.reset();
    CoUninitialize();
}

// The ends may come in either order: Select(8, 4) puts the caret at 4, and Selection still gives
// {4, 8}.
void DialogBench::Select(int64_t anchor, int64_t active)
{
    view.m_SelectionAnchor = anchor;
    view.m_SelectionActive = active;
    view.m_Caret = active;
    view.m_SearchContinue = 0;
    view.Refresh();
}

std::pair<int64_t, int64_t> DialogBench::Selection() const
{
    return {std::min(view.m_SelectionAnchor, view.m_SelectionActive),
            std::max(view.m_SelectionAnchor, view.m_SelectionActive)};
}

std::string DialogBench::Bytes() const
{
    return DocumentBytes(Executor());
}

std::vector<WPARAM> DialogBench::DocumentChanges() const
{
    std::vector<WPARAM> commands;
    for (const RecordingParent::Report& report : parent.Of(UM_DOCUMENT_CHANGED))
        commands.push_back(report.wParam);
    return commands;
}

INT_PTR DialogBench::Run(SubClassDialogBase_CL& dialog, const std::function<void(DialogView&)>& action,
                         bool takesOwnerRole)
{
    DialogDriver driver;
    driver.OnNextDialog([&](DialogView& shown) {
        if (takesOwnerRole)
        {
            EXPECT_EQ(shown.Window(), view.m_DialogOwner);
        }
        action(shown);
        if (IsWindow(shown.Window()) && IsWindowVisible(shown.Window()))
            shown.Close();
    });
    const INT_PTR result = dialog.DoModal(0, 0, ViewWindow());
    EXPECT_EQ(1u, driver.Done());
    // Also checked when takesOwnerRole is false: whatever the dialog did, the role must be back at
    // the view window.
    EXPECT_EQ(ViewWindow(), view.m_DialogOwner);
    return result;
}

void PressKey(HWND edit, UINT virtualKey, bool shift)
{
    SetModifiers(false, shift);
    SendMessageW(edit, WM_KEYDOWN, virtualKey, 1);
    // A message sent directly bypasses TranslateMessage, which would otherwise produce the
    // WM_CHAR, so it is sent by hand for Enter, Escape and Tab.
    if (virtualKey == VK_RETURN || virtualKey == VK_ESCAPE || virtualKey == VK_TAB)
        SendMessageW(edit, WM_CHAR, virtualKey == VK_RETURN ? L'\r' : virtualKey == VK_ESCAPE ? 0x1B : L'\t', 1);
    SetModifiers(false, false);
}

PatternSent SendPattern(DialogView& view, HWND edit, const wchar_t* text, bool enter, HWND button)
{
    view.Type(edit, text);
    if (enter)
        PressKey(edit, VK_RETURN);
    else
        view.Click(button);
    PumpMessages(0);
    return PatternSent{view.Text(edit), IsWindowVisible(view.Window()) != FALSE};
}

std::vector<std::wstring> StaticTexts(HWND dialog)
{
    std::vector<std::wstring> texts;
    EnumChildWindows(dialog, CollectStatic, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

