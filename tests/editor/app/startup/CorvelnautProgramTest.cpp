// Corvelnaut as a program: its data folder and start lines, the titles editors give
// themselves, the limit of running editors and the window size kept from the last run,
// all read from outside the editor's process.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/app/registry/SharedMemoryManager.h"
#include "editor/app/startup/EditorProgram.h"
#include "editor/core/style/DumpStyle.h"
#include "library/settings/Inifile.h"
#include "library/sharedmemory/Mutex.h"
#include "tests/editor/app/support/EditorProcess.h"
#include "tests/support/MemoryCanvas.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestWatchdog.h"
#include "tests/support/WindowTestHelpers.h"


namespace
{
class EditorProgram : public testing::Test
{
protected:
    ScratchFolder scratch;
};

TEST_F(EditorProgram, StartsInItsOwnFolderWithItsFilesAndANewSeedEachTime)
{
    EditorProcess editor(scratch, L"prog");
    ASSERT_TRUE(editor.Start());
    const std::wstring folder = editor.folder;

    std::wstring log = Utf16File(folder + L"\\log.txt");
    EXPECT_NE(std::wstring::npos, log.find(L"★★★★★ アプリ起動 ★★★★★"));
    EXPECT_NE(std::wstring::npos, log.find(L"DataFolderPath = \"" + folder + L"\""));
    EXPECT_EQ(std::string("\xFF\xFE", 2), ReadFileBytes(editor.SettingsFile()).substr(0, 2));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((folder + L"\\theme").c_str()));
    EXPECT_EQ(L"1.3.0", editor.Setting(L"VERSION", L"version"));

    HANDLE running = OpenMutexW(SYNCHRONIZE, FALSE, SUITE_MUTEX_NAME);
    EXPECT_TRUE(running) << "the suite's running mark is missing";
    if (running)
        CloseHandle(running);

    const std::wstring firstSeed = editor.Setting(L"APP_INFO", L"rand_seed");
    EXPECT_FALSE(firstSeed.empty());
    EXPECT_EQ(0u, editor.Close());
    ASSERT_TRUE(editor.Start());
    EXPECT_NE(firstSeed, editor.Setting(L"APP_INFO", L"rand_seed"));
    EXPECT_EQ(0u, editor.Close());
}

TEST_F(EditorProgram, UntitledEditorsAreNumberedFromOneAndANumberIsTakenAgainOnlyWithItsRecord)
{
    EditorProcess first(scratch, L"first");
    EditorProcess second(scratch, L"second");
    ASSERT_TRUE(first.Start());
    EXPECT_EQ(L"無題(1) - Corvelnaut", WindowText(first.window));
    ASSERT_TRUE(second.Start());
    EXPECT_EQ(L"無題(2) - Corvelnaut", WindowText(second.window));

    // The first editor's record keeps its number after it ends, until an editor claims
    // that record again: the next editor takes the freed record, and number 1 with it.
    EXPECT_EQ(0u, first.Close());
    EditorProcess third(scratch, L"third");
    ASSERT_TRUE(third.Start());
    EXPECT_EQ(L"無題(1) - Corvelnaut", WindowText(third.window));
    EXPECT_EQ(0u, second.Close());
    EXPECT_EQ(0u, third.Close());
}

TEST_F(EditorProgram, TheEditorBeyondTheLastRecordIsRefused)
{
    // Every record taken by this process stands for a hundred running editors.
    SharedMemoryManager_CL registry;
    ASSERT_TRUE(registry.OpenWithoutSlot());
    std::vector<InstanceRecord_ST*> taken;
    {
        Mutex_CL::Lock_CL lock(registry);
        while (InstanceRecord_ST* record = ClaimFreeRecord(*registry.Registry()))
            taken.push_back(record);
    }

    EditorProcess editor(scratch, L"prog");
    ASSERT_TRUE(editor.placed);
    ASSERT_TRUE(editor.process.Start(editor.folder, L"Corvelnaut.exe"));
    HWND box = WaitForWindow(editor.process.Id(), INSTANCE_LIMIT_CAPTION);
    ASSERT_TRUE(box) << "no limit message";
    EXPECT_EQ(INSTANCE_LIMIT_MESSAGE, BoxText(box));
    EXPECT_EQ(nullptr, WaitForWindowOfClass(editor.process.Id(), L"MainWindowClass", 0));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(static_cast<DWORD>(-1), editor.process.WaitForExit());

    Mutex_CL::Lock_CL lock(registry);
    for (InstanceRecord_ST* record : taken)
        ReleaseRecord(*record);
}

struct SavedRectCase
{
    const char* name;
    bool store;
    RECT rect;
    LONG width;
    LONG height;
};

TEST_F(EditorProgram, TheSavedWindowSizeIsUsedOnlyOnAPresentMonitor)
{
    const SavedRectCase cases[] = {
        {"on the screen", true, {100, 80, 740, 580}, 640, 500},
        {"left of every monitor", true, {-6000, 80, -5360, 580}, 720, 780},
        {"with no size", true, {100, 80, 100, 80}, 720, 780},
    };
    SetTestTimeLimit(120);
    for (const SavedRectCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EditorProcess editor(scratch, std::wstring(L"rect-") + std::to_wstring(&c - cases));
        ASSERT_TRUE(editor.placed);
        editor.Settings([&](const Inifile_CL& ini) {
            if (c.store)
                ini.WriteStruct(L"DISP_INFO", L"WindowRect", &c.rect, sizeof(c.rect));
        });
        ASSERT_TRUE(editor.Start());
        RECT rect;
        GetWindowRect(editor.window, &rect);
        EXPECT_EQ(c.width, rect.right - rect.left);
        EXPECT_EQ(c.height, rect.bottom - rect.top);
        editor.process.Terminate();
    }
}

struct CommandLineCase
{
    const char* name;
    std::wstring arguments;
    const wchar_t* caret;
};

TEST_F(EditorProgram, AFileNamedOnTheCommandLineOpensWithItsRangeSelected)
{
    // The editor starts in its program folder; a relative path is taken from there and
    // made absolute before it is titled.
    const std::wstring data = scratch.File(L"prog\\データ 1");
    CreateDirectoryW(scratch.File(L"prog").c_str(), nullptr);
    ASSERT_TRUE(CreateDirectoryW(data.c_str(), nullptr));
    ASSERT_TRUE(WriteFileBytes(data + L"\\a.bin", std::string(300, 'x')));
    const CommandLineCase cases[] = {
        {"relative path", L"\"データ 1\\a.bin\"", L"0x00000000"},
        {"line and size", L"\"" + data + L"\\a.bin\" /line=10 /size=20", L"0x00000010 - 0x0000002F (32 : 0x20)"},
        {"size alone", L"\"" + data + L"\\a.bin\" -SIZE=4", L"0x00000000 - 0x00000003 (4 : 0x4)"},
        {"a range reaching past the end", L"\"" + data + L"\\a.bin\" /line=100 /size=1000",
         L"0x00000100 - 0x0000012B (44 : 0x2C)"},
    };
    SetTestTimeLimit(120);
    for (const CommandLineCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EditorProcess editor(scratch, L"prog");
        ASSERT_TRUE(editor.Start(c.arguments));
        EXPECT_EQ(L"a.bin [ " + data + L" ] - Corvelnaut", WindowText(editor.window));
        EXPECT_EQ(L"300(Byte)", editor.Status(1));
        EXPECT_EQ(c.caret, editor.Status(0));
        EXPECT_EQ(0u, editor.Close());
    }
    // Nothing but missing files: an untitled editor, the range ignored.
    EditorProcess editor(scratch, L"prog");
    ASSERT_TRUE(editor.Start(L"\"" + data + L"\\missing.bin\" /line=10 /size=20"));
    EXPECT_EQ(L"無題(1) - Corvelnaut", WindowText(editor.window));
    EXPECT_EQ(L"0(Byte)", editor.Status(1));
    EXPECT_EQ(L"0x00000000", editor.Status(0));
}

TEST_F(EditorProgram, WithAFreshDataFolderTheEditorDrawsTheBytesOfItsFile)
{
    // A settings file that names no drawing engine yet: the editor chooses one by drawing a
    // page with Direct2D first, and whichever it chose must show the document.
    SetTestTimeLimit(120);
    const std::wstring path = scratch.File(L"bytes.bin");
    std::string bytes(4096, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 13);
    ASSERT_TRUE(WriteFileBytes(path, bytes));
    EditorProcess editor(scratch, L"fresh");
    ASSERT_TRUE(editor.Start(L"\"" + path + L"\""));
    HWND dump = nullptr;
    EnumChildWindows(
        editor.window,
        [](HWND child, LPARAM found) -> BOOL {
            wchar_t name[32] = L"";
            GetClassNameW(child, name, 32);
            if (wcscmp(name, L"BinDump") != 0)
                return TRUE;
            *reinterpret_cast<HWND*>(found) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&dump));
    ASSERT_TRUE(dump);

    // The hexadecimal rows as the screen shows them: the data background of the default
    // colour style with dark digits on it, not one flat colour.
    DumpStyle_ST style;
    style.SetColorStyle(0);
    const Gdiplus::Color back(style.GetBrushColor(DUMP_BRUSH_DATA_BACK));
    RECT client = {};
    GetClientRect(dump, &client);
    POINT origin = {0, 0};
    ClientToScreen(dump, &origin);
    const int width = client.right / 2;
    const int height = std::min<int>(client.bottom, 200);
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    int background = 0;
    int dark = 0;
    PumpUntil(
        [&] {
            MemoryCanvas canvas(width, height);
            HDC screen = GetDC(nullptr);
            BitBlt(canvas.Dc(), 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
            ReleaseDC(nullptr, screen);
            background = dark = 0;
            for (int y = height / 4; y < height; ++y)
                for (int x = width / 4; x < width; ++x)
                {
                    const COLORREF pixel = canvas.Pixel(x, y);
                    background += pixel == back.ToCOLORREF() ? 1 : 0;
                    dark += GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 200 ? 1 : 0;
                }
            return background > dark && dark > 0;
        },
        10000);
    EXPECT_GT(background, dark);
    EXPECT_GT(dark, 0);
    const std::wstring engine = editor.Setting(L"DISP_INFO", L"render_backend");
    EXPECT_TRUE(engine == L"0" || engine == L"1") << Utf8(engine);
    EXPECT_NE(std::wstring::npos, Utf16File(editor.folder + L"\\log.txt").find(L"Direct2Dの試し描き"));
    EXPECT_EQ(0u, editor.Close());
}
}
