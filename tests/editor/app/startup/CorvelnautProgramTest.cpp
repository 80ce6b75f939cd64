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
#include "editor/core/view/BinDump.h"
#include "library/settings/Inifile.h"
#include "library/sharedmemory/Mutex.h"
#include "tests/editor/app/support/EditorProcess.h"
#include "tests/editor/core/support/GdiplusEnvironment.h"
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
    SIZE size;  // 0 x 0: the size of a start without a stored rectangle
};

SIZE WindowSizeOf(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

TEST_F(EditorProgram, TheSavedWindowSizeIsUsedOnlyOnAPresentMonitor)
{
    const SavedRectCase cases[] = {
        {"nothing stored", false, {}, {}},
        {"on the screen", true, {100, 80, 740, 580}, {640, 500}},
        {"left of every monitor", true, {-6000, 80, -5360, 580}, {}},
        {"with no size", true, {100, 80, 100, 80}, {}},
    };
    SetTestTimeLimit(120);
    SIZE firstStart = {};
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
        const SIZE size = WindowSizeOf(editor.window);
        if (!c.store)
            firstStart = size;
        const SIZE expected = c.size.cx ? c.size : firstStart;
        EXPECT_EQ(expected.cx, size.cx);
        EXPECT_EQ(expected.cy, size.cy);
        editor.process.Terminate();
    }
}

// Without a stored rectangle the window shows one whole row of 16 bytes (address, bytes and
// text) in the font the settings name, without scrolling sideways, within the work area; a
// row wider than the work area gets the work area's width.
TEST_F(EditorProgram, TheFirstStartSizeHoldsOneWholeRowWithinTheWorkArea)
{
    struct Case
    {
        const char* name;
        int points;  // 0: the default size
        bool fits;
    };
    const Case cases[] = {{"the default font", 0, true}, {"14 points", 14, true}, {"40 points", 40, false}};
    SetTestTimeLimit(180);
    RECT work = {};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EditorProcess editor(scratch, std::wstring(L"first-") + std::to_wstring(&c - cases));
        ASSERT_TRUE(editor.placed);
        editor.Settings([&](const Inifile_CL& ini) {
            if (c.points)
                ini.WriteInt(c.points, L"DISP_INFO", L"font");
        });
        ASSERT_TRUE(editor.Start());
        HWND view = FindWindowExW(editor.window, nullptr, L"BinDump", nullptr);
        ASSERT_TRUE(view);

        // The row as the view lays it out, with the font measured here.
        Inifile_CL settings;
        settings.SetPath(editor.SettingsFile());
        DumpStyle_ST style;
        BinDump_CL::LoadDisplayFont(settings, style);
        const int row = BinDumpModel_CL::RowWidthOf(BinDumpModel_CL::MeasureLayout(style, RECT{}, 0),
                                                    BinDumpModel_CL::MIN_BYTES_PER_ROW);
        ASSERT_GT(row, 0);
        RECT client = {};
        GetClientRect(view, &client);
        const SIZE size = WindowSizeOf(editor.window);
        EXPECT_LE(size.cx, work.right - work.left);
        EXPECT_LE(size.cy, work.bottom - work.top);
        if (c.fits)
        {
            EXPECT_GT(client.right, row);
            EXPECT_FALSE(StyleOf(view) & WS_HSCROLL) << "the view scrolls sideways";
        }
        else
        {
            EXPECT_EQ(work.right - work.left, size.cx);
        }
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
