#pragma once
// Corvelnaut.exe started as a process of its own from a throwaway program folder
// ("NoInstall.txt" beside the copy, so its settings and log stay there), and what can be
// read of it from outside. The test program defines CORVELNAUT_EXE.
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <string>

#include "library/settings/Inifile.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WindowTestHelpers.h"

#ifndef CORVELNAUT_EXE
#error "CORVELNAUT_EXE names the built program"
#endif

class EditorProcess
{
public:
    EditorProcess(const ScratchFolder& scratch, const std::wstring& name) : folder(scratch.File(name))
    {
        CreateDirectoryW(folder.c_str(), nullptr);
        placed = ProgramProcess::Place(CORVELNAUT_EXE, folder, L"Corvelnaut.exe");
    }
    // Starts the editor with the arguments and waits for its main window. Wine starts a
    // process slowly on a busy machine: the bound is generous.
    bool Start(const std::wstring& arguments = std::wstring())
    {
        window = nullptr;
        if (!placed || !process.Start(folder, L"Corvelnaut.exe", arguments))
            return false;
        window = WaitForWindowOfClass(process.Id(), L"MainWindowClass", START_TIMEOUT_MS);
        return window != nullptr;
    }
    // Writes the bytes to the file, starts the editor on it and waits until it shows them.
    bool StartOn(const std::wstring& file, const std::string& bytes)
    {
        return WriteFileBytes(file, bytes) && Start(L"\"" + file + L"\"") &&
               WaitForSize(static_cast<int64_t>(bytes.size()));
    }
    // Starts the editor on a file larger than the restricted mode's threshold: its question
    // about the restricted mode comes before the main window shows and is answered with the
    // button (IDYES opens the file directly, without a work copy).
    bool StartLarge(const std::wstring& file, int button)
    {
        window = nullptr;
        if (!placed || !process.Start(folder, L"Corvelnaut.exe", L"\"" + file + L"\""))
            return false;
        if (Answer(L"ユーザー確認 - Corvelnaut", button, START_TIMEOUT_MS) == L"(no message box)")
            return false;
        window = WaitForWindowOfClass(process.Id(), L"MainWindowClass", START_TIMEOUT_MS);
        return window != nullptr;
    }
    // Takes over the editor that another program started (the one main window on the
    // desktop), waited for; the test then reads and ends it as its own.
    bool Adopt(DWORD timeoutMs = 30000)
    {
        window = WaitForWindowOfClass(0, L"MainWindowClass", timeoutMs);
        DWORD id = 0;
        if (window)
            GetWindowThreadProcessId(window, &id);
        return window && process.Attach(id);
    }
    DWORD Close() { return process.CloseAndWait(window); }
    std::wstring Status(int part) const
    {
        return RemoteStatusBarText(process.Handle(), FindWindowExW(window, nullptr, STATUSCLASSNAMEW, nullptr), part);
    }
    // The status bar's text for a document of that size.
    static std::wstring SizeText(int64_t size) { return std::to_wstring(size) + L"(Byte)"; }
    // Waits until the status bar gives the document that size.
    bool WaitForSize(int64_t size, DWORD timeoutMs = 20000) const
    {
        const std::wstring text = SizeText(size);
        return PumpUntil([&] { return Status(1) == text; }, timeoutMs);
    }
    // Watches the document's size for as long as the window titled `title` of process `owner`
    // stands (a progress dialog of this editor or of another), up to timeoutMs; false when it
    // still stands then. *shown: a size other than `expected` that the status bar gave
    // meanwhile, else the text of `expected`.
    bool WatchSizeWhile(DWORD owner, const wchar_t* title, int64_t expected, DWORD timeoutMs, std::wstring* shown) const
    {
        const std::wstring text = SizeText(expected);
        *shown = text;
        return PumpUntil(
            [&] {
                const std::wstring size = Status(1);
                const bool standing = WaitForWindow(owner, title, 0) != nullptr;
                if (standing && size != text)
                    *shown = size;
                return !standing;
            },
            timeoutMs);
    }
    // A command as the menu gives it, and a key as the keyboard gives it to the dump view;
    // neither is waited for.
    void Command(int command) const { PostMessageW(window, WM_COMMAND, static_cast<WPARAM>(command), 0); }
    void Key(UINT virtualKey) const
    {
        PostMessageW(FindWindowExW(window, nullptr, L"BinDump", nullptr), WM_KEYDOWN, virtualKey, 1);
    }
    // A message box of the editor with that caption, once it shows.
    HWND Box(const wchar_t* caption, DWORD timeoutMs = 30000) const
    {
        return WaitForWindow(process.Id(), caption, timeoutMs);
    }
    // The text of the message box with that caption, which is then answered with the button.
    std::wstring Answer(const wchar_t* caption, int button, DWORD timeoutMs = 30000) const
    {
        HWND box = Box(caption, timeoutMs);
        if (!box)
            return L"(no message box)";
        const std::wstring text = BoxText(box);
        PostMessageW(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
        PumpUntil([&] { return !IsWindow(box); });
        return text;
    }
    std::wstring SettingsFile() const { return folder + L"\\Corvelnaut.ini"; }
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

    static constexpr DWORD START_TIMEOUT_MS = 60000;

    std::wstring folder;
    bool placed = false;
    ProgramProcess process;
    HWND window = nullptr;
};
