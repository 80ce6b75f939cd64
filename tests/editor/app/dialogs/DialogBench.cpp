#include "tests/editor/app/dialogs/DialogBench.h"

#include "editor/app/dialogs/BinDumpDialogBase.h"
#include "library/windows/SubClassDialogBase.h"

namespace
{
BOOL CALLBACK CollectStatic(HWND child, LPARAM lParam)
{
    if (ClassNameOf(child) == L"Static")
        reinterpret_cast<std::vector<std::wstring>*>(lParam)->push_back(WindowText(child));
    return TRUE;
}
}

DialogBench::DialogBench(const std::string& bytes) : main(800, 600)
{
    view.window = CreateWindowExW(0, L"Static", L"view", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, main.Window(), nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    view.m_DialogOwner = view.window;
    view.OpenBytes(settings.Folder(), bytes);
}

DialogBench::~DialogBench()
{
    if (IsWindow(view.window))
        DestroyWindow(view.window);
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
    EXPECT_EQ(ViewWindow(), view.m_DialogOwner);
    return result;
}

std::vector<WPARAM> DialogBench::DocumentChanges() const
{
    std::vector<WPARAM> commands;
    for (const WindowSpy::Sent& sent : spy.SentTo(main.Window(), UM_DOCUMENT_CHANGED_BY_DIALOG))
        commands.push_back(sent.wParam);
    return commands;
}

void PressKey(HWND edit, UINT virtualKey, bool shift)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    const BYTE before = keys[VK_SHIFT];
    if (shift)
    {
        keys[VK_SHIFT] |= 0x80;
        SetKeyboardState(keys);
    }
    SendMessageW(edit, WM_KEYDOWN, virtualKey, 1);
    if (virtualKey == VK_RETURN || virtualKey == VK_ESCAPE || virtualKey == VK_TAB)
        SendMessageW(edit, WM_CHAR, virtualKey == VK_RETURN ? L'\r' : virtualKey == VK_ESCAPE ? 0x1B : L'\t', 1);
    if (shift)
    {
        keys[VK_SHIFT] = before;
        SetKeyboardState(keys);
    }
}

std::vector<std::wstring> StaticTexts(HWND dialog)
{
    std::vector<std::wstring> texts;
    EnumChildWindows(dialog, CollectStatic, reinterpret_cast<LPARAM>(&texts));
    return texts;
}
