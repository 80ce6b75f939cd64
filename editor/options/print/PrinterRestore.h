#pragma once
// Restoring the saved printer before a print command, on a thread of its own beside a
// watchdog, so that a hanging spooler or network printer cannot hold the editor for good.
// The restore thread works on a printer object of its own; only when it finishes in time
// does the caller's printer take over what it found. A restore thread given up after the
// time-out therefore never touches the caller's printer, however late it finishes.
#include <windows.h>

#include <functional>

class Inifile_CL;
class Printer_CL;

constexpr DWORD PRINTER_RESTORE_TIMEOUT_MS = 15000;
// How long the caller waits for the watchdog after a time-out.
constexpr DWORD PRINTER_WATCHDOG_GRACE_MS = 2000;

enum class PrinterRestoreResult
{
    RESTORED,    // the printer holds the restored printer and is marked usable
    NO_PRINTER,  // the restore ended in time and found no usable printer
    TIMED_OUT,   // the restore was given up; the saved printers are forgotten
};

// Runs the restore (Printer_CL::RestoreFromSettings unless a test gives another) on a
// thread and waits up to timeoutMs. After a time-out the saved printers are forgotten (the
// next attempt starts from the system's default printer).
PrinterRestoreResult RestorePrinterWithWatchdog(Printer_CL& printer, HWND owner,
                                                DWORD timeoutMs = PRINTER_RESTORE_TIMEOUT_MS,
                                                const std::function<bool(Printer_CL&)>& restore = {});

// The two thread procedures; each takes ownership of its context.
DWORD WINAPI PrinterRestoreThreadProc(void* context);
DWORD WINAPI PrinterRestoreWatchdogThreadProc(void* context);
