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
#include "library/settings/Inifile.h"
#include "library/sharedmemory/Mutex.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestWatchdog.h"
#include "tests/support/WindowTestHelpers.h"

#ifndef CORVELNAUT_EXE
#error "CORVELNAUT_EXE names the built program"
#endif

namespace
{
class Editor
{
public:
    Editor(const ScratchFolder& scratch, const std::wstring& name)
        : program(WinePathOf(CORVELNAUT_EXE), scratch.File(name))
    {
    }
    // Starts the editor and waits for its main window.
    bool Start(const std::wstring& arguments = std::wstring())
    {
        if (!program.Ready() || !program.Start(arguments))
            return false;
        window = program.WaitForWindowOfClass(L"MainWindowClass");
        return window != nullptr;
    }
    DWORD Close()
    {
        PostMessageW(window, WM_CLOSE, 0, 0);
        return program.WaitForExit();
    }
    std::wstring SettingsFile() const { return program.Folder() + L"\\Corvelnaut.ini"; }
    std::wstring Status(int part) const
    {
        return program.StatusBarText(FindWindowExW(window, nullptr, STATUSCLASSNAMEW, nullptr), part);
    }
    // A settings file for the next start, made the way the editor makes its own.
    void Settings(const std::function<void(const Inifile_CL&)>& write) const
    {
        if (ReadFileBytes(SettingsFile()).empty())
            WriteFileBytes(SettingsFile(), "\xFF\xFE");
        Inifile_CL ini;
        ini.SetPath(SettingsFile());
        write(ini);
    }
    std::wstring Setting(const wchar_t* section, const wchar_t* key) const
    {
        Inifile_CL ini;
        ini.SetPath(SettingsFile());
        return ini.GetString(section, key, L"");
    }

    ProgramProcess program;
    HWND window = nullptr;
};

class EditorProgram : public testing::Test
{
protected:
    ScratchFolder scratch;
};

TEST_F(EditorProgram, StartsInItsOwnFolderWithItsFilesAndANewSeedEachTime)
{
    Editor editor(scratch, L"prog");
    ASSERT_TRUE(editor.Start());
    const std::wstring folder = editor.program.Folder();

    std::wstring log = ReadUtf16File(folder + L"\\log.txt");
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
    Editor first(scratch, L"first");
    Editor second(scratch, L"second");
    ASSERT_TRUE(first.Start());
    EXPECT_EQ(L"無題(1) - Corvelnaut", WindowText(first.window));
    ASSERT_TRUE(second.Start());
    EXPECT_EQ(L"無題(2) - Corvelnaut", WindowText(second.window));

    // The first editor's record keeps its number after it ends, until an editor claims
    // that record again: the next editor takes the freed record, and number 1 with it.
    EXPECT_EQ(0u, first.Close());
    Editor third(scratch, L"third");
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

    Editor editor(scratch, L"prog");
    ASSERT_TRUE(editor.program.Ready());
    ASSERT_TRUE(editor.program.Start());
    HWND box = editor.program.WaitForWindowTitled(INSTANCE_LIMIT_CAPTION);
    ASSERT_TRUE(box) << "no limit message";
    EXPECT_EQ(INSTANCE_LIMIT_MESSAGE, MessageBoxText(box));
    EXPECT_EQ(nullptr, editor.program.WaitForWindowOfClass(L"MainWindowClass", 0));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(static_cast<DWORD>(-1), editor.program.WaitForExit());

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
        Editor editor(scratch, std::wstring(L"rect-") + std::to_wstring(&c - cases));
        ASSERT_TRUE(editor.program.Ready());
        editor.Settings([&](const Inifile_CL& ini) {
            if (c.store)
                ini.WriteStruct(L"DISP_INFO", L"WindowRect", &c.rect, sizeof(c.rect));
        });
        ASSERT_TRUE(editor.Start());
        RECT rect;
        GetWindowRect(editor.window, &rect);
        EXPECT_EQ(c.width, rect.right - rect.left);
        EXPECT_EQ(c.height, rect.bottom - rect.top);
        editor.program.Kill();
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
        Editor editor(scratch, L"prog");
        ASSERT_TRUE(editor.Start(c.arguments));
        EXPECT_EQ(L"a.bin [ " + data + L" ] - Corvelnaut", WindowText(editor.window));
        EXPECT_EQ(L"300(Byte)", editor.Status(1));
        EXPECT_EQ(c.caret, editor.Status(0));
        EXPECT_EQ(0u, editor.Close());
    }
    // Nothing but missing files: an untitled editor, the range ignored.
    Editor editor(scratch, L"prog");
    ASSERT_TRUE(editor.Start(L"\"" + data + L"\\missing.bin\" /line=10 /size=20"));
    EXPECT_EQ(L"無題(1) - Corvelnaut", WindowText(editor.window));
    EXPECT_EQ(L"0(Byte)", editor.Status(1));
    EXPECT_EQ(L"0x00000000", editor.Status(0));
}
}
