#include "editor/app/mainwindow/PrinterConnectGuard.h"

#include "editor/options/print/Printer.h"

PrinterConnectGuard_CL::PrinterConnectGuard_CL(Printer_CL& printer, HWND owner, DWORD timeoutMs,
                                               const std::function<bool(Printer_CL&)>& restore)
    : m_printer(printer), m_connected(0), m_timedOut(false), m_savedDropped(false)
{
    if (printer.IsUsable())
    {
        m_connected = 1;
        return;
    }
    if (!printer.Settings())
        return;
    printer.SetOwner(owner, printer.Settings());
    const int savedBefore = printer.SavedCount();
    const PrinterRestoreResult result = RestorePrinterWithWatchdog(printer, owner, timeoutMs, restore);
    m_connected = result == PrinterRestoreResult::RESTORED ? 1 : 0;
    m_timedOut = result == PrinterRestoreResult::TIMED_OUT;
    // Both a time-out and a restore that found none of the saved printers clear the list.
    m_savedDropped = !m_connected && savedBefore > 0 && printer.SavedCount() == 0;
}

PrinterConnectGuard_CL::~PrinterConnectGuard_CL()
{
    if (m_connected)
        m_printer.ReleasePrintHandles();
}

std::wstring PrinterConnectGuard_CL::FailureText() const
{
    std::wstring text = L"プリンターに接続できませんでした。\n";
    if (m_timedOut)
        // The next attempt starts from the system's default printer, so trying again can help.
        text += m_savedDropped ? L"保存されていたプリンター設定を破棄しました。再度お試しください。"
                               : L"プリンターが応答しませんでした。";
    else
        text += m_savedDropped ? L"使用できるプリンターがありません。保存されていたプリンター設定は破棄しました。"
                               : L"使用できるプリンターがありません。";
    return text;
}
