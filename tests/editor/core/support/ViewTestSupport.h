#pragma once
// The dump view inside a parent window that records what the view reports to it, over a
// document read from a scratch file; a measured style so that the layout follows the font;
// COM for the Direct2D back end's WIC bitmaps.
#include <windows.h>
#include <objbase.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/core/drawing/BinDumpRenderContextGdiplus.h"
#include "editor/core/executor/BinDumpAction.h"
#include "editor/core/view/BinDump.h"
#include "editor/core/view/BinDumpMessages.h"
#include "library/settings/Inifile.h"
#include "tests/editor/core/support/SaveTestSupport.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WindowTestHelpers.h"

// The whole document of an executor as it reads now.
inline std::string DocumentBytes(BinDumpAction_CL& action)
{
    std::string bytes(static_cast<size_t>(action.GetSize()), '\0');
    if (!bytes.empty())
        action.ReadRange(&bytes[0], 0, static_cast<int32_t>(bytes.size()));
    return bytes;
}

// A top-level window that records the view's messages (with the chord status text).
class RecordingParent
{
public:
    struct Report
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::wstring text;
    };

    RecordingParent(int clientWidth, int clientHeight)
    {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW wc = {sizeof(wc)};
        if (!GetClassInfoExW(instance, CLASS_NAME, &wc))
        {
            wc.lpfnWndProc = &RecordingParent::Procedure;
            wc.hInstance = instance;
            wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            wc.lpszClassName = CLASS_NAME;
            RegisterClassExW(&wc);
        }
        RECT frame = {0, 0, clientWidth, clientHeight};
        const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
        AdjustWindowRect(&frame, style, FALSE);
        m_window = CreateWindowExW(0, CLASS_NAME, L"view parent", style, 20, 20, frame.right - frame.left,
                                   frame.bottom - frame.top, nullptr, nullptr, instance, this);
        ShowWindow(m_window, SW_SHOW);
        PumpMessages();
    }
    ~RecordingParent()
    {
        if (IsWindow(m_window))
            DestroyWindow(m_window);
    }
    RecordingParent(const RecordingParent&) = delete;
    RecordingParent& operator=(const RecordingParent&) = delete;

    HWND Window() const { return m_window; }
    std::vector<Report> Of(UINT message) const
    {
        std::vector<Report> found;
        for (const Report& report : reports)
            if (report.message == message)
                found.push_back(report);
        return found;
    }

    std::vector<Report> reports;

private:
    static constexpr const wchar_t* CLASS_NAME = L"DumpViewTestParent";

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE)
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        auto* self = reinterpret_cast<RecordingParent*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && (message == UM_BINDUMP_NOTIFY || message == UM_DOCUMENT_CHANGED ||
                     message == UM_BINDUMP_CONTEXT_MENU || message == UM_KEY_CHORD_STATUS))
        {
            Report report = {message, wParam, lParam, std::wstring()};
            if (message == UM_KEY_CHORD_STATUS && wParam == 1 && lParam)
                report.text = reinterpret_cast<const wchar_t*>(lParam);
            self->reports.push_back(report);
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    HWND m_window = nullptr;
};

// A theme whose background picture is one red picture of the size, with its theme.json:
// the path of that file.
inline std::wstring WriteRedPictureTheme(const ScratchFolder& folder, int width, int height)
{
    const std::wstring themeFolder = folder.File(L"theme");
    CreateDirectoryW(themeFolder.c_str(), nullptr);
    CreateDirectoryW((themeFolder + L"\\img").c_str(), nullptr);
    EXPECT_TRUE(WriteSolidPicture(themeFolder + L"\\img\\red.png", width, height, 0xFFFF0000));
    EXPECT_TRUE(WriteFileBytes(
        themeFolder + L"\\theme.json",
        R"({"application": "Corvelnaut", "themeName": "Red", "version": "1.0",
            "licenseUrl": "https://example.invalid/l", "downloadUrl": "https://example.invalid/d",
            "images": [{"name": "all_normal", "folder": "img",
                        "image": [{"name": "red", "file": "red.png", "alignH": "left", "alignV": "top"}]}]})"));
    return themeFolder + L"\\theme.json";
}

// A style measured from a face that the test machine has.
inline DumpStyle_ST MeasuredTestStyle(int32_t colorStyle = 1)
{
    DumpStyle_ST style;
    style.SetFontFace(L"MS Gothic", 400, 0);
    style.MeasureFont(11.0f);
    style.SetColorStyle(colorStyle);
    return style;
}

// A dump view of 560 x 360 pixels in a recording parent, with a document from a scratch file.
class DumpViewTest : public WindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        // The settings of the test: a file of its own, empty unless the test writes keys.
        InitInifile(folder.File(L"test.ini"));
        view.reset(new BinDump_CL);
        view->SetSettingsFile(&g_Inifile);
        view->SetDumpStyle(MeasuredTestStyle());
        ASSERT_NE(view->CreateView(parent.Window(), 0, nullptr), nullptr);
        view->SetStatusWindow(parent.Window());
        MoveWindow(view->Window(), 0, 0, 560, 360, TRUE);
        PumpMessages();
    }
    void TearDown() override
    {
        if (view && IsWindow(view->Window()))
            DestroyWindow(view->Window());
        view.reset();
        WindowTest::TearDown();
        CoUninitialize();
    }

    // The document holds exactly these bytes (read directly from a file, no work copy).
    void OpenBytes(const std::string& bytes)
    {
        const std::wstring path = folder.File(L"doc.bin");
        view->GetExecutor()->Close();
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        ASSERT_EQ(view->GetExecutor()->Open(path, std::wstring(), true), S_OK);
        view->Relayout();
    }
    // A document of size zero bytes that holds no data blocks.
    void OpenSparse(int64_t size)
    {
        const std::wstring path = folder.File(L"sparse.bin");
        view->GetExecutor()->Close();
        ASSERT_TRUE(MakeSparseFile(path, size));
        ASSERT_EQ(view->GetExecutor()->Open(path, std::wstring(), true), S_OK);
        view->Relayout();
    }
    // The whole document as it reads now.
    std::string Bytes() { return DocumentBytes(*view->GetExecutor()); }
    // The reports of one kind received so far.
    std::vector<RecordingParent::Report> Reports(UINT message) const { return parent.Of(message); }

    // Top-left pixel of the hexadecimal cell of an offset on screen, and of its text slot.
    POINT HexCell(int64_t offset) const
    {
        const int64_t row = offset / view->m_BytesPerRow - view->m_TopRow;
        const int64_t column = offset % view->m_BytesPerRow;
        return {static_cast<LONG>(view->m_AddressColumnWidth + column * view->m_Style.hexCellWidth -
                                  view->m_HorizontalScroll),
                static_cast<LONG>((row + 1) * view->m_Style.lineHeight)};
    }
    POINT TextSlot(int64_t offset) const
    {
        const int64_t row = offset / view->m_BytesPerRow - view->m_TopRow;
        const int64_t column = offset % view->m_BytesPerRow;
        return {static_cast<LONG>(view->m_AddressColumnWidth + view->m_HexAreaWidth + BinDump_CL::TEXT_COLUMN_GAP +
                                  column * view->m_Style.charWidth - view->m_HorizontalScroll),
                static_cast<LONG>((row + 1) * view->m_Style.lineHeight)};
    }

    RecordingParent parent{580, 380};
    ScratchFolder folder;
    std::unique_ptr<BinDump_CL> view;
};

// Sets the thread's keyboard state of the modifier keys (GetKeyState reads it).
inline void SetModifiers(bool control, bool shift, bool alt = false)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = control ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    keys[VK_MENU] = alt ? 0x80 : 0;
    SetKeyboardState(keys);
}
