#include "editor/options/print/PrinterRestore.h"

#include <objbase.h>

#include <memory>

#include "editor/options/print/Printer.h"
#include "library/log/LogFile.h"

// Three threads share one state object, each through a reference of its own, so that
// whichever finishes last frees it: the caller (user-interface thread) waits for the
// restore thread up to the time-out; the watchdog waits for it as long on a duplicate of
// its handle and, on a time-out, forgets the saved printers and raises the time-out flag;
// the restore thread fills the state's own printer. The time-out flag is the only value
// written by one thread and read by another while more than one runs.

namespace
{
struct RestoreState_ST
{
    Printer_CL restored;
    Inifile_CL* settings = nullptr;
    std::function<bool(Printer_CL&)> restore;
    DWORD timeoutMs = PRINTER_RESTORE_TIMEOUT_MS;
    HANDLE watchedThread = nullptr;  // the watchdog's own handle of the restore thread
    LONG result = 0;                 // written by the restore thread before it ends
    volatile LONG timedOut = 0;
};

typedef std::shared_ptr<RestoreState_ST> StateRef;

void ForgetSavedPrinters(Inifile_CL* settings)
{
    Printer_CL list;
    list.SetOwner(nullptr, settings);
    list.ClearSavedPrinters();
}
}

DWORD WINAPI PrinterRestoreThreadProc(void* context)
{
    std::unique_ptr<StateRef> state(static_cast<StateRef*>(context));
    RestoreState_ST& s = **state;
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    try
    {
        const bool restored = s.restore ? s.restore(s.restored) : s.restored.RestoreFromSettings();
        s.result = restored ? 1 : 0;
    }
    catch (...)
    {
        WriteLog(g_LogFile, L"プリンター設定の復元中に例外が発生しました。");
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return 0;
}

DWORD WINAPI PrinterRestoreWatchdogThreadProc(void* context)
{
    std::unique_ptr<StateRef> state(static_cast<StateRef*>(context));
    RestoreState_ST& s = **state;
    if (WaitForSingleObject(s.watchedThread, s.timeoutMs) != WAIT_OBJECT_0)
    {
        ForgetSavedPrinters(s.settings);
        InterlockedExchange(&s.timedOut, 1);
    }
    CloseHandle(s.watchedThread);
    s.watchedThread = nullptr;
    return 0;
}

PrinterRestoreResult RestorePrinterWithWatchdog(Printer_CL& printer, HWND owner, DWORD timeoutMs,
                                                const std::function<bool(Printer_CL&)>& restore)
{
    if (!printer.Settings())
        return PrinterRestoreResult::NO_PRINTER;
    StateRef state = std::make_shared<RestoreState_ST>();
    state->restored.SetOwner(owner, printer.Settings());
    state->restored.SetMargins(printer.Margins());
    state->settings = printer.Settings();
    state->restore = restore;
    state->timeoutMs = timeoutMs;

    auto* restoreRef = new StateRef(state);
    HANDLE restoreThread = CreateThread(nullptr, 0, &PrinterRestoreThreadProc, restoreRef, CREATE_SUSPENDED, nullptr);
    if (!restoreThread)
    {
        delete restoreRef;
        WriteLog(g_LogFile, L"CreateThreadの失敗 LastError = %d", static_cast<int>(GetLastError()));
        return PrinterRestoreResult::NO_PRINTER;
    }
    HANDLE watchdog = nullptr;
    if (DuplicateHandle(GetCurrentProcess(), restoreThread, GetCurrentProcess(), &state->watchedThread, SYNCHRONIZE,
                        FALSE, 0))
    {
        auto* watchRef = new StateRef(state);
        watchdog = CreateThread(nullptr, 0, &PrinterRestoreWatchdogThreadProc, watchRef, 0, nullptr);
        if (!watchdog)
        {
            delete watchRef;
            CloseHandle(state->watchedThread);
            state->watchedThread = nullptr;
        }
    }
    ResumeThread(restoreThread);

    if (WaitForSingleObject(restoreThread, timeoutMs) != WAIT_OBJECT_0)
    {
        // Given up: the thread keeps its reference to the state and ends on its own.
        ForgetSavedPrinters(printer.Settings());
        if (watchdog)
        {
            WaitForSingleObject(watchdog, PRINTER_WATCHDOG_GRACE_MS);
            CloseHandle(watchdog);
        }
        CloseHandle(restoreThread);
        WriteLog(g_LogFile, L"プリンター設定の復元がタイムアウトした。");
        return PrinterRestoreResult::TIMED_OUT;
    }
    if (watchdog)
    {
        WaitForSingleObject(watchdog, INFINITE);
        CloseHandle(watchdog);
    }
    CloseHandle(restoreThread);
    if (InterlockedCompareExchange(&state->timedOut, 0, 0) != 0)
        return PrinterRestoreResult::TIMED_OUT;
    if (!state->result)
        return PrinterRestoreResult::NO_PRINTER;
    printer.AdoptRestored(state->restored);
    printer.SetUsable(true);
    return PrinterRestoreResult::RESTORED;
}
