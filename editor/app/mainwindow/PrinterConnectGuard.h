#pragma once
// Lives on the stack of one print command: connects the main window's printer (restoring
// the saved one on a thread beside a watchdog, unless it is already usable) and gives the
// printer's handles back when the command is done.
#include <windows.h>

#include <functional>
#include <string>

#include "editor/options/print/PrinterRestore.h"

class Printer_CL;

class PrinterConnectGuard_CL
{
public:
    // restore replaces Printer_CL::RestoreFromSettings (tests make it hang or fail).
    PrinterConnectGuard_CL(Printer_CL& printer, HWND owner, DWORD timeoutMs = PRINTER_RESTORE_TIMEOUT_MS,
                           const std::function<bool(Printer_CL&)>& restore = {});
    ~PrinterConnectGuard_CL();
    PrinterConnectGuard_CL(const PrinterConnectGuard_CL&) = delete;
    PrinterConnectGuard_CL& operator=(const PrinterConnectGuard_CL&) = delete;

    bool Connected() const { return m_connected != 0; }
    // What the user is told when no printer was connected: that none is available or none
    // answered, and that the saved printer settings were dropped only where they were.
    std::wstring FailureText() const;

private:
    Printer_CL& m_printer;
    int m_connected;
    bool m_timedOut;
    bool m_savedDropped;
};
