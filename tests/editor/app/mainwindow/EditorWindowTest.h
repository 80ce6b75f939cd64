#pragma once
// The main window in this process over a real dump view, for the main window's test files:
// a settings file, log and data folder of the test's own, the window created in SetUp.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/app/mainwindow/MainWindow.h"
#include "editor/app/startup/SaveData.h"
#include "editor/core/executor/BinDumpAction.h"
#include "editor/core/executor/CommandIds.h"
#include "library/log/LogFile.h"
#include "library/settings/Inifile.h"
#include "library/text/PathHelpers.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WindowTestHelpers.h"

struct SelectCall
{
    int64_t address;
    int64_t length;
    bool duringJob;
};

// A command's handler that ran, and whether a job was running then.
struct CommandRun
{
    std::string what;
    bool duringJob;
};

// The main window with the theme's end voice and the range selection under the test's eyes.
class TestMainWindow : public MainWindow_CL
{
public:
    TestMainWindow() : MainWindow_CL(720, 600) {}
    using MainWindow_CL::EraseChildPlaces;

    void SelectRange(int64_t address, int64_t length) override
    {
        selects.push_back({address, length, IsWorkerRunning()});
        MainWindow_CL::SelectRange(address, length);
    }
    // How print commands restore the saved printer (see MainWindow_CL).
    void SetPrinterRestore(DWORD timeoutMs, std::function<bool(Printer_CL&)> restore)
    {
        m_printerRestoreTimeoutMs = timeoutMs;
        m_printerRestore = std::move(restore);
    }
    bool voicePlaying = false;
    int voiceWaits = 0;
    // The theme voices asked for, in order.
    std::vector<std::string> voices;
    std::vector<SelectCall> selects;
    // What the settings sheet's pages do, and its result.
    std::function<INT_PTR(bool* keys, bool* toolbar)> sheet;
    // The real sheet with its pages, which the test drives.
    bool realSheet = false;
    // The program a file goes to when this editor holds a document. Never the test program
    // itself, which would run every test again: a path where nothing is, unless a test sets one.
    std::wstring editorProgram = L"C:\\no editor here\\Corvelnaut.exe";
    // The version command only records that it ran, in runs (as "version"); so does every
    // start of another editor for a file ("new editor").
    bool recordVersionCommand = false;
    std::vector<CommandRun> runs;

protected:
    INT_PTR RunSettingsSheet(bool* keys, bool* toolbar) override
    {
        if (realSheet)
            return MainWindow_CL::RunSettingsSheet(keys, toolbar);
        *keys = *toolbar = false;
        return sheet ? sheet(keys, toolbar) : 0;
    }
    void PlayVoice(const char* name) override
    {
        voices.push_back(name);
        MainWindow_CL::PlayVoice(name);
    }
    bool IsVoicePlaying() override { return voicePlaying; }
    void WaitForVoice() override
    {
        ++voiceWaits;
        voicePlaying = false;
    }
    void OnVersionCommand() override
    {
        if (!recordVersionCommand)
            return MainWindow_CL::OnVersionCommand();
        runs.push_back({"version", IsWorkerRunning()});
    }
    std::wstring EditorProgramPath() override
    {
        runs.push_back({"new editor", IsWorkerRunning()});
        return editorProgram;
    }
};

class EditorWindow : public WindowTest
{
protected:
    void SetUp() override
    {
        g_LogFile.path = scratch.File(L"log.txt");
        InitInifile(scratch.File(L"Corvelnaut.ini"));
        CreateDirectoryW(scratch.File(L"theme").c_str(), nullptr);
        g_SaveData.dataFolder = scratch.Path();
        g_SaveData.currentPath.clear();
        g_SaveData.compareOn = 0;
        g_SaveData.activeSide = 0;
        g_SaveData.partnerRecord = nullptr;
        g_SaveData.snapshot = DocumentSnapshot_ST();
        if (!g_SaveData.registry)
        {
            g_SaveData.registry = g_SaveData.registryManager.OpenAndClaimSlot();
            g_SaveData.ownRecord = g_SaveData.registryManager.OwnRecord();
        }
        ASSERT_TRUE(g_SaveData.ownRecord);
        g_SaveData.ownRecord->untitledNumber = 0;
        g_SaveData.LoadSettings();
        BeforeWindow();
        window = std::make_unique<TestMainWindow>();
        ASSERT_TRUE(window->Create());
        view = window->DumpView();
        ASSERT_TRUE(view);
    }
    // What a test puts into the settings file before the window reads it.
    virtual void BeforeWindow() {}
    void TearDown() override
    {
        if (window && window->Window())
            DestroyWindow(window->Window());
        window.reset();
        WindowTest::TearDown();
    }

    std::wstring MakeFile(const wchar_t* name, const std::string& bytes)
    {
        const std::wstring path = scratch.File(name);
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }
    // A file of the size whose bytes are never written (zeros), made at once.
    std::wstring MakeEmptyFile(const wchar_t* name, int64_t size)
    {
        const std::wstring path = scratch.File(name);
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        EXPECT_NE(INVALID_HANDLE_VALUE, file);
        LARGE_INTEGER end;
        end.QuadPart = size;
        EXPECT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file));
        CloseHandle(file);
        return path;
    }
    void Open(const std::wstring& path) { ASSERT_EQ(0, window->OpenFile(path)); }
    // A byte typed at the caret, as the hexadecimal keys type it.
    void TypeByte(uint8_t value)
    {
        view->m_TypedByte = value;
        view->ExecuteCommand(CMD_EDIT_TYPE_BYTE);
    }
    bool MenuEnabled(int command) const
    {
        return !(GetMenuState(window->MainMenu(), command, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
    }
    bool MenuChecked(int command) const
    {
        return (GetMenuState(window->MainMenu(), command, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }
    // -1 when the toolbar has no such button.
    int ToolbarEnabled(int command) const
    {
        const LRESULT state = SendMessageW(window->Toolbar()->Window(), TB_GETSTATE, command, 0);
        return state == -1 ? -1 : ((state & TBSTATE_ENABLED) ? 1 : 0);
    }
    std::wstring Status(int part) { return window->StatusBar().GetPartText(part); }
    // Closes through WM_CLOSE; true when the window is gone.
    bool Close()
    {
        SendMessageW(window->Window(), WM_CLOSE, 0, 0);
        PumpMessages(0);
        return !IsWindow(window->Window());
    }
    RECT StoredRect()
    {
        RECT rect = {-1, -1, -1, -1};
        g_Inifile.GetStruct(L"DISP_INFO", L"WindowRect", &rect, sizeof(rect));
        return rect;
    }

    ScratchFolder scratch;
    std::unique_ptr<TestMainWindow> window;
    BinDump_CL* view = nullptr;
};
