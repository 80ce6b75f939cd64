#include "editor/app/mainwindow/PrinterConnectGuard.h"

#include "editor/options/print/Printer.h"

PrinterConnectGuard_CL::PrinterConnectGuard_CL(Printer_CL& printer, HWND owner, DWORD timeoutMs,
                                               const std::function<bool(Printer_CL&)>& restore)
    : m_printer(printer), m_connected(0)
{
    if (printer.IsUsable())
    {
        m_connected = 1;
        return;
    }
    if (!printer.Settings())
        return;
    printer.SetOwner(owner, printer.Settings());
    m_connected = RestorePrinterWithWatchdog(printer, owner, timeoutMs, restore) ? 1 : 0;
}

PrinterConnectGuard_CL::~PrinterConnectGuard_CL()
{
    if (m_connected)
        m_printer.ReleasePrintHandles();
}
