#pragma once
// Corvelnaut.exe started as a process of its own from a throwaway program folder
// ("NoInstall.txt" beside the copy, so its settings and log stay there), and what can be
// read of it from outside. The test program defines CORVELNAUT_EXE.
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>

#include "library/settings/Inifile.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/ScratchFolder.h"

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
    // Starts the editor with the arguments and waits for its main window.
    bool Start(const std::wstring& arguments = std::wstring())
    {
        window = nullptr;
        if (!placed || !process.Start(folder, L"Corvelnaut.exe", arguments))
            return false;
        window = WaitForWindowOfClass(process.Id(), L"MainWindowClass");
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

    std::wstring folder;
    bool placed = false;
    ProgramProcess process;
    HWND window = nullptr;
};
