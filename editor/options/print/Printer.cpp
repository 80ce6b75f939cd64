/*
 * Keeps the current printer as a device mode, device names, margins and paper size, and carries
 * them between the Windows print dialogs and the settings. The page setup block owns the two
 * global memory handles; the print block borrows them and owns the device context. A restore reads
 * the saved list, merges the last used entry with its driver and otherwise turns to the default
 * printer. Both dialogs start from the page setup block, and an accepted choice is written back to
 * the settings. SetOwner has to come first, because loading and saving return false without
 * settings.
 */
#include "editor/options/print/Printer.h"

#include <winspool.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

#include "library/log/LogFile.h"
#include "library/settings/Inifile.h"
#include "library/windows/ModalUi.h"

namespace
{
const wchar_t LOG_NO_PRINTER[] = L"プリンターが使用できない状態だった。";

// The device name at the start of a device mode block, made a terminated string.
std::wstring NameOfDevMode(const void* block)
{
    // The one extra zeroed character ends a name that fills its field completely, where the block
    // itself has no terminator.
    wchar_t name[PRINTER_DEVICE_NAME_CHARS + 1] = {};
    std::memcpy(name, block, PRINTER_DEVICE_NAME_CHARS * sizeof(wchar_t));
    return name;
}

// dmSize + dmDriverExtra of a device mode, bounded by what the block really holds.
size_t DevModeBytes(const DEVMODEW* mode, size_t available)
{
    // With dmSize 220 and dmDriverExtra 1000, a block of 1232 bytes gives 1220, while one of 1024
    // bytes gives 0, which callers treat as no device mode.
    const size_t size = size_t(mode->dmSize) + mode->dmDriverExtra;
    return size <= available ? size : 0;
}

// Wine's PrintDlgExW hands back neither the page range typed in its dialog nor PD_PAGENUMS
// (the flags come back as they went in, no range is written), while its PrintDlgW returns
// both. Under Wine the print dialog is therefore shown through PrintDlgW, whose answer is
// written into the PRINTDLGEXW block as PrintDlgExW writes it.
bool RunsUnderWine()
{
    // ntdll is already loaded in the process, so no reference is taken and none has to be
    // released.
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// Translates the extended block to the older one, runs that dialog and translates the answer back.
// A cancel is S_OK with PD_RESULT_CANCEL; E_FAIL is kept for a real dialog error and leaves
// dwResultAction as the caller set it.
HRESULT PrintDlgExThroughPrintDlg(PRINTDLGEXW& ex)
{
    const DWORD choices = PD_PAGENUMS | PD_SELECTION | PD_CURRENTPAGE | PD_COLLATE | PD_PRINTTOFILE;
    PRINTDLGW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = ex.hwndOwner;
    dialog.hDevMode = ex.hDevMode;
    dialog.hDevNames = ex.hDevNames;
    // PD_CURRENTPAGE belongs to the extended dialog alone, so it is not passed on.
    dialog.Flags = ex.Flags & ~PD_CURRENTPAGE;
    // The older structure counts pages in 16 bits: 70000 pages are offered as 65535 instead of
    // wrapping round to 4464.
    dialog.nMinPage = static_cast<WORD>(std::min<DWORD>(ex.nMinPage, 0xFFFF));
    dialog.nMaxPage = static_cast<WORD>(std::min<DWORD>(ex.nMaxPage, 0xFFFF));
    const bool ranged = ex.lpPageRanges && ex.nMaxPageRanges > 0;
    dialog.nFromPage = ranged && ex.nPageRanges > 0 ? static_cast<WORD>(ex.lpPageRanges[0].nFromPage) : dialog.nMinPage;
    dialog.nToPage = ranged && ex.nPageRanges > 0 ? static_cast<WORD>(ex.lpPageRanges[0].nToPage) : dialog.nMaxPage;
    dialog.nCopies = static_cast<WORD>(ex.nCopies);
    const BOOL printed = PrintDlgW(&dialog);
    // The dialog may have replaced the device mode and names it was given, also when cancelled.
    ex.hDevMode = dialog.hDevMode;
    ex.hDevNames = dialog.hDevNames;
    if (!printed)
    {
        // PrintDlgW returns FALSE both for a cancel and for a failure; an extended error of zero
        // means the user cancelled.
        const DWORD error = CommDlgExtendedError();
        if (error)
        {
            WriteLog(g_LogFile, L"PrintDlgの失敗 CommDlgExtendedError = 0x%x", static_cast<unsigned>(error));
            return E_FAIL;
        }
        ex.dwResultAction = PD_RESULT_CANCEL;
        return S_OK;
    }
    ex.hDC = dialog.hDC;
    // Only the user's choices are taken from the answer. The caller's other flags, such as
    // PD_RETURNDC, stay as they were.
    ex.Flags = (ex.Flags & ~choices) | (dialog.Flags & choices);
    // Without PD_PAGENUMS the caller's range buffer and its count stay untouched, so a range that
    // was preset there still stands.
    if (ranged && (dialog.Flags & PD_PAGENUMS))
    {
        ex.nPageRanges = 1;
        ex.lpPageRanges[0] = {dialog.nFromPage, dialog.nToPage};
    }
    ex.nCopies = dialog.nCopies;
    ex.dwResultAction = PD_RESULT_PRINT;
    return S_OK;
}

// Returns a new block that the caller owns, or null when the allocation or the lock fails; nothing
// is left allocated in that case.
HGLOBAL GlobalCopy(const void* data, size_t size)
{
    // The common dialogs expect device modes in movable memory, which has to be locked to get at
    // its bytes.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!block)
        return nullptr;
    void* target = GlobalLock(block);
    if (!target)
    {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(target, data, size);
    GlobalUnlock(block);
    return block;
}
}

// Starts without a printer: both blocks are zeroed apart from their sizes, and the page setup
// block gets default margins and paper size, so page measures exist before anything is loaded.
Printer_CL::Printer_CL() : m_owner(nullptr), m_pageRange{0, 0}, m_settings(nullptr), m_usable(0)
{
    std::memset(&m_printDialog, 0, sizeof(m_printDialog));
    m_printDialog.lStructSize = sizeof(m_printDialog);
    std::memset(&m_pageSetup, 0, sizeof(m_pageSetup));
    m_pageSetup.lStructSize = sizeof(m_pageSetup);
    m_pageSetup.Flags = PSD_MINMARGINS | PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS;
    m_pageSetup.rtMargin = {PRINTER_DEFAULT_MARGIN, PRINTER_DEFAULT_MARGIN, PRINTER_DEFAULT_MARGIN,
                            PRINTER_DEFAULT_MARGIN};
    m_pageSetup.ptPaperSize = {PRINTER_DEFAULT_PAPER_X, PRINTER_DEFAULT_PAPER_Y};
}

Printer_CL::~Printer_CL()
{
    // This does nothing unless the object is marked usable. The steps after it cover the other
    // case and find only null handles when the release has already run.
    ReleasePrintHandles();
    // An object that was never marked usable (a restore given up on) still frees its printer.
    if (m_printDialog.hDC)
        DeleteDC(m_printDialog.hDC);
    m_printDialog.hDC = nullptr;
    FreePageSetupHandles();
}

// Both pointers are borrowed: the destructor frees neither, so the settings have to outlive their
// use here. The owner stands in when a dialog is opened without a window.
void Printer_CL::SetOwner(HWND owner, Inifile_CL* settings)
{
    m_owner = owner;
    m_settings = settings;
}

bool Printer_CL::LoadSettings()
{
    return LoadPageSettings();
}

bool Printer_CL::LoadPageSettings()
{
    if (!m_settings)
        return false;
    // A missing margin key keeps the margin held so far, whereas a missing paper size goes back to
    // the fixed default.
    RECT& margin = m_pageSetup.rtMargin;
    margin.left = m_settings->GetInt(PRINTER_SECTION, PRINTER_KEY_MARGIN_LEFT, margin.left);
    margin.top = m_settings->GetInt(PRINTER_SECTION, PRINTER_KEY_MARGIN_TOP, margin.top);
    margin.right = m_settings->GetInt(PRINTER_SECTION, PRINTER_KEY_MARGIN_RIGHT, margin.right);
    margin.bottom = m_settings->GetInt(PRINTER_SECTION, PRINTER_KEY_MARGIN_BOTTOM, margin.bottom);
    m_pageSetup.ptPaperSize.x = m_settings->GetInt(PRINTER_SECTION, PRINTER_KEY_PAPER_X, PRINTER_DEFAULT_PAPER_X);
    m_pageSetup.ptPaperSize.y = m_settings->GetInt(PRINTER_SECTION, PRINTER_KEY_PAPER_Y, PRINTER_DEFAULT_PAPER_Y);
    return true;
}

// Uses m_settings unchecked, so the caller must have made sure that it is set, as SaveSettings
// does.
void Printer_CL::WritePageSettings() const
{
    const RECT& margin = m_pageSetup.rtMargin;
    m_settings->WriteInt(margin.left, PRINTER_SECTION, PRINTER_KEY_MARGIN_LEFT);
    m_settings->WriteInt(margin.top, PRINTER_SECTION, PRINTER_KEY_MARGIN_TOP);
    m_settings->WriteInt(margin.right, PRINTER_SECTION, PRINTER_KEY_MARGIN_RIGHT);
    m_settings->WriteInt(margin.bottom, PRINTER_SECTION, PRINTER_KEY_MARGIN_BOTTOM);
    m_settings->WriteInt(m_pageSetup.ptPaperSize.x, PRINTER_SECTION, PRINTER_KEY_PAPER_X);
    m_settings->WriteInt(m_pageSetup.ptPaperSize.y, PRINTER_SECTION, PRINTER_KEY_PAPER_Y);
}

// Reads one entry of the saved list into block, which is changed only on success. Needs m_settings
// to be set; RestoreFromSettings has checked it.
bool Printer_CL::ReadSavedDevMode(int index, std::string* block) const
{
    const int size = m_settings->GetInt(PRINTER_SECTION, IniIndexedKey(PRINTER_KEY_ITEM_SIZE, index).c_str(), 0);
    // The part before dmFields holds the device name and both length fields, the least that the
    // checks below and NameOfDevMode read. The upper bound keeps a damaged size from causing a
    // huge allocation.
    if (size < static_cast<int>(offsetof(DEVMODEW, dmFields)) || size > PRINTER_DEVMODE_MAX_BYTES)
        return false;
    std::string data(static_cast<size_t>(size), '\0');
    if (!m_settings->GetStruct(PRINTER_SECTION, IniIndexedKey(PRINTER_KEY_ITEM_DATA, index).c_str(), &data[0],
                               static_cast<UINT>(size)))
        return false;
    // The block must be the device mode its own header describes, or the driver would
    // read past it or take a truncated one.
    DEVMODEW header;
    // Only the bytes before dmFields are filled in; the rest of header stays uninitialized and
    // must not be read.
    std::memcpy(&header, data.data(), offsetof(DEVMODEW, dmFields));
    if (header.dmSize < offsetof(DEVMODEW, dmFields) || size_t(header.dmSize) + header.dmDriverExtra != data.size())
        return false;
    *block = std::move(data);
    return true;
}

// Builds a device mode in the driver's present layout with the saved choices applied. Returns a
// global block that the caller owns, or null when the printer can't be opened or its driver gives
// no settings.
HGLOBAL Printer_CL::MergeWithDriver(const std::string& saved) const
{
    std::wstring name = NameOfDevMode(saved.data());
    HANDLE printer = nullptr;
    if (!OpenPrinterW(&name[0], &printer, nullptr))
    {
        WriteLog(g_LogFile, L"OpenPrinterの失敗( %ls, LastError = %d )", name.c_str(), static_cast<int>(GetLastError()));
        return nullptr;
    }
    HGLOBAL merged = nullptr;
    // With no mode flags the call returns the number of bytes the driver needs, its private data
    // included; zero or less is a failure.
    const LONG size = DocumentPropertiesW(nullptr, printer, &name[0], nullptr, nullptr, 0);
    if (size > 0)
    {
        std::vector<BYTE> current(static_cast<size_t>(size));
        auto* mode = reinterpret_cast<DEVMODEW*>(current.data());
        if (DocumentPropertiesW(nullptr, printer, &name[0], mode, nullptr, DM_OUT_BUFFER) >= 0)
        {
            // A saved block larger than the driver's own is not the driver's any more: its
            // current settings are used instead.
            if (static_cast<size_t>(size) >= saved.size())
            {
                // The input starts as a copy of the driver's settings, so bytes past the saved
                // block hold valid values. With 1220 saved bytes and a driver size of 1300, the
                // last 80 come from the driver.
                std::vector<BYTE> input(current);
                std::memcpy(input.data(), saved.data(), saved.size());
                DocumentPropertiesW(nullptr, printer, &name[0], mode, reinterpret_cast<DEVMODEW*>(input.data()),
                                    DM_IN_BUFFER | DM_OUT_BUFFER);
            }
            merged = GlobalCopy(current.data(), current.size());
        }
    }
    ClosePrinter(printer);
    return merged;
}

int Printer_CL::SavedCount() const
{
    // A damaged count would have the list walked billions of times, on the user-interface
    // thread after a restore time-out: it counts as an empty list, which the next save
    // overwrites.
    if (!m_settings)
        return 0;
    const int count = m_settings->GetInt(PRINTER_SECTION, PRINTER_KEY_COUNT, 0);
    return count < 0 || count > PRINTER_SAVED_MAX ? 0 : count;
}

// Makes the last used printer current, or the default one when that entry is missing, damaged or
// can't be merged. Returns false when neither yields a device mode.
bool Printer_CL::RestoreFromSettings()
{
    if (!m_settings)
        return false;
    // After ClearSavedPrinters this is -1, which matches no entry, so the default printer is
    // taken.
    const int last = m_settings->GetInt(PRINTER_SECTION, PRINTER_KEY_LAST_INDEX, 0);
    const int count = SavedCount();
    bool taken = false;
    for (int i = 0; i < count; ++i)
    {
        std::string saved;
        if (!ReadSavedDevMode(i, &saved))
            continue;
        if (i != last)
        {
            // Only the last one used can become current; the others are only looked at, so
            // that an unreachable printer shows in the log.
            HANDLE printer = nullptr;
            std::wstring name = NameOfDevMode(saved.data());
            if (OpenPrinterW(&name[0], &printer, nullptr))
                ClosePrinter(printer);
            else
                WriteLog(g_LogFile, L"OpenPrinterの失敗( %ls, LastError = %d )", name.c_str(),
                         static_cast<int>(GetLastError()));
            continue;
        }
        HGLOBAL merged = MergeWithDriver(saved);
        if (merged)
        {
            // The old handles go first, since the assignment below would lose the only owning
            // reference. The device names end up null, and DeviceName then reads the name from the
            // device mode.
            FreePageSetupHandles();
            m_pageSetup.hDevMode = merged;
            taken = true;
        }
    }
    if (!taken && !RestoreDefaultPrinter(count))
    {
        WriteLog(g_LogFile, LOG_NO_PRINTER);
        return false;
    }
    if (!HasDevMode())
    {
        WriteLog(g_LogFile, LOG_NO_PRINTER);
        return false;
    }
    // The print block borrows the same handles from here on; they are still freed once, through
    // the page setup block.
    m_printDialog.hDevMode = m_pageSetup.hDevMode;
    m_printDialog.hDevNames = m_pageSetup.hDevNames;
    LoadPageSettings();
    return true;
}

// Drops the saved list, asks Windows for the default printer without showing a dialog, and saves
// the result as the current one. On failure the list stays cleared.
bool Printer_CL::RestoreDefaultPrinter(int savedCount)
{
    if (savedCount > 0)
        ClearSavedPrinters();
    if (m_printDialog.hDC)
        DeleteDC(m_printDialog.hDC);
    // PD_RETURNDEFAULT requires null device handles. Zeroing loses nothing, because the device
    // context has just been deleted and the page setup block still holds the borrowed handles.
    std::memset(&m_printDialog, 0, sizeof(m_printDialog));
    m_printDialog.lStructSize = sizeof(m_printDialog);
    // The dialog refuses to run without an owner, even when it shows nothing.
    m_printDialog.hwndOwner = m_owner ? m_owner : GetDesktopWindow();
    m_printDialog.Flags = PD_RETURNDEFAULT | PD_RETURNDC | PD_NOPAGENUMS;
    m_printDialog.nStartPage = START_PAGE_GENERAL;
    const HRESULT result = PrintDlgExW(&m_printDialog);
    if (FAILED(result) || !m_printDialog.hDevMode)
    {
        WriteLog(g_LogFile, L"PrintDlgExの失敗 hr = 0x%08x", static_cast<unsigned>(result));
        return false;
    }
    // The print block now holds new handles, so this frees just the previous ones before the page
    // setup block becomes the owner of the new.
    FreePageSetupHandles();
    m_pageSetup.hDevMode = m_printDialog.hDevMode;
    m_pageSetup.hDevNames = m_printDialog.hDevNames;
    SaveSettings();

    // The defaults can only be asked for with empty handles; the paper size is what counts.
    PAGESETUPDLGW defaults = {};
    defaults.lStructSize = sizeof(defaults);
    defaults.Flags = PSD_RETURNDEFAULT | PSD_INHUNDREDTHSOFMILLIMETERS | PSD_MARGINS | PSD_MINMARGINS | PSD_NOWARNING;
    defaults.rtMargin = m_pageSetup.rtMargin;
    if (PageSetupDlgW(&defaults))
    {
        if (defaults.ptPaperSize.x > 0 && defaults.ptPaperSize.y > 0)
            m_pageSetup.ptPaperSize = defaults.ptPaperSize;
        // This call allocated handles of its own for the local block. They aren't kept, so they
        // are freed here.
        if (defaults.hDevMode)
            GlobalFree(defaults.hDevMode);
        if (defaults.hDevNames)
            GlobalFree(defaults.hDevNames);
    }
    return true;
}

// Writes the current device mode into the saved list, over the entry of the same printer or as a
// new one, and marks it as last used. Margins and paper size follow. Returns false without
// settings or a readable device mode.
bool Printer_CL::SaveSettings()
{
    if (!m_settings)
        return false;
    if (!m_pageSetup.hDevMode)
    {
        m_settings->WriteInt(0, PRINTER_SECTION, PRINTER_KEY_DEVMODE_LEN);
        return false;
    }
    const std::string current = CopyDevMode();
    if (current.empty())
        return false;
    const std::wstring name = NameOfDevMode(current.data());
    const int size = static_cast<int>(current.size());
    const int count = SavedCount();
    int index = count;
    for (int i = 0; i < count; ++i)
    {
        // An entry matches only when both size and name agree, so a printer whose device mode has
        // changed size is stored as a new entry. Comparing sizes first also avoids reading a block
        // into a buffer of the wrong length.
        if (m_settings->GetInt(PRINTER_SECTION, IniIndexedKey(PRINTER_KEY_ITEM_SIZE, i).c_str(), 0) != size)
            continue;
        std::string saved(current.size(), '\0');
        if (!m_settings->GetStruct(PRINTER_SECTION, IniIndexedKey(PRINTER_KEY_ITEM_DATA, i).c_str(), &saved[0],
                                   static_cast<UINT>(size)))
            continue;
        if (_wcsnicmp(NameOfDevMode(saved.data()).c_str(), name.c_str(), PRINTER_DEVICE_NAME_CHARS) == 0)
        {
            index = i;
            break;
        }
    }
    // A full list takes a new printer in its last entry: a longer one would read back as damaged.
    if (index >= PRINTER_SAVED_MAX)
        index = PRINTER_SAVED_MAX - 1;
    m_settings->WriteInt(index, PRINTER_SECTION, PRINTER_KEY_LAST_INDEX);
    m_settings->WriteInt(size, PRINTER_SECTION, IniIndexedKey(PRINTER_KEY_ITEM_SIZE, index).c_str());
    m_settings->WriteStruct(PRINTER_SECTION, IniIndexedKey(PRINTER_KEY_ITEM_DATA, index).c_str(), current.data(),
                            static_cast<UINT>(size));
    // With three entries and no match, index is 3 and the count becomes 4. An overwritten entry,
    // including the last one of a full list, leaves the count as it is.
    if (index >= count)
        m_settings->WriteInt(index + 1, PRINTER_SECTION, PRINTER_KEY_COUNT);
    WritePageSettings();
    return true;
}

// Deletes each counted entry and then resets the count and the last index, so that no index is
// left pointing at a deleted entry.
void Printer_CL::ClearSavedPrinters()
{
    if (!m_settings)
        return;
    const int count = SavedCount();
    for (int i = 0; i < count; ++i)
    {
        m_settings->DeleteKey(PRINTER_SECTION, IniIndexedKey(PRINTER_KEY_ITEM_SIZE, i).c_str());
        m_settings->DeleteKey(PRINTER_SECTION, IniIndexedKey(PRINTER_KEY_ITEM_DATA, i).c_str());
    }
    m_settings->WriteInt(0, PRINTER_SECTION, PRINTER_KEY_COUNT);
    m_settings->WriteInt(-1, PRINTER_SECTION, PRINTER_KEY_LAST_INDEX);
}

// Shows the print dialog for pages 1 to pageCount and returns its result action. On print or apply
// the page setup block takes over the chosen printer and it is saved; the device context stays in
// the print block until the next dialog or release.
DWORD Printer_CL::ShowPrintDialog(HWND owner, int64_t pageCount, bool offerSelection)
{
    // The context of the previous dialog has to be deleted before the block is zeroed, or its
    // handle would be lost.
    if (m_printDialog.hDC)
        DeleteDC(m_printDialog.hDC);
    std::memset(&m_printDialog, 0, sizeof(m_printDialog));
    m_printDialog.lStructSize = sizeof(m_printDialog);
    // Without an owner the dialog fails at once (E_HANDLE).
    m_printDialog.hwndOwner = owner ? owner : m_owner;
    m_printDialog.hDevMode = m_pageSetup.hDevMode;
    m_printDialog.Flags = PD_RETURNDC | (offerSelection ? 0 : PD_NOSELECTION);
    // The dialog needs a range that isn't empty and fits its fields: a count of 0 gives 1, and
    // 3000000000 gives 0x7FFFFFFF.
    const DWORD lastPage = pageCount < 1 ? 1 : (pageCount > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(pageCount));
    m_printDialog.nMinPage = 1;
    m_printDialog.nMaxPage = lastPage;
    m_pageRange = {1, lastPage};
    m_printDialog.nPageRanges = 0;
    m_printDialog.nMaxPageRanges = 1;
    // The dialog writes the typed range through this pointer. It refers to a member, not a local,
    // so it stays valid after the return; nMaxPageRanges allows for that one element.
    m_printDialog.lpPageRanges = &m_pageRange;
    m_printDialog.nCopies = 1;
    m_printDialog.nStartPage = START_PAGE_GENERAL;
    HRESULT result = S_OK;
    {
        const ModalUiScope_CL modal;
        result = RunsUnderWine() ? PrintDlgExThroughPrintDlg(m_printDialog) : PrintDlgExW(&m_printDialog);
    }
    if (FAILED(result))
    {
        WriteLog(g_LogFile, L"PrintDlgExの失敗 hr = 0x%08x", static_cast<unsigned>(result));
        m_printDialog.hDevMode = m_pageSetup.hDevMode;
        // The block was zeroed above and PD_RESULT_CANCEL is 0, so a failure that set no action
        // reads as a cancel.
        return m_printDialog.dwResultAction;
    }
    const DWORD action = m_printDialog.dwResultAction;
    if (action == PD_RESULT_PRINT || action == PD_RESULT_APPLY)
    {
        // The dialog has taken the device mode over (and may have replaced it).
        m_pageSetup.hDevMode = nullptr;
        TakePrintDialogHandles();
        return action;
    }
    // Cancelled: a device mode the dialog replaced has freed the one it was given.
    if (m_printDialog.hDevMode && m_printDialog.hDevMode != m_pageSetup.hDevMode)
        m_pageSetup.hDevMode = m_printDialog.hDevMode;
    // The page setup block keeps its own names after a cancel, so names the dialog allocated have
    // no other owner and are freed here.
    if (m_printDialog.hDevNames && m_printDialog.hDevNames != m_pageSetup.hDevNames)
        GlobalFree(m_printDialog.hDevNames);
    m_printDialog.hDevMode = m_pageSetup.hDevMode;
    m_printDialog.hDevNames = m_pageSetup.hDevNames;
    return action;
}

// Moves ownership of both handles from the print block to the page setup block and saves the
// printer. The comparisons keep a handle that the dialog returned unchanged from being freed while
// still in use.
void Printer_CL::TakePrintDialogHandles()
{
    HGLOBAL mode = m_printDialog.hDevMode;
    HGLOBAL names = m_printDialog.hDevNames;
    if (m_pageSetup.hDevMode && m_pageSetup.hDevMode != mode)
        GlobalFree(m_pageSetup.hDevMode);
    if (m_pageSetup.hDevNames && m_pageSetup.hDevNames != names)
        GlobalFree(m_pageSetup.hDevNames);
    m_pageSetup.hDevMode = mode;
    m_pageSetup.hDevNames = names;
    SaveSettings();
}

// Edits margins, paper and printer in the page setup block itself. Returns true, after saving,
// when the user confirmed; a cancel or a dialog failure returns false and saves nothing.
bool Printer_CL::ShowPageSetupDialog(HWND owner)
{
    // Owned by the window it was opened from (the preview's own page setup by the preview),
    // which stays disabled until it closes.
    m_pageSetup.hwndOwner = owner ? owner : m_owner;
    // Margins are hundredths of a millimetre everywhere else, whatever the user's locale;
    // without a printer the dialog would stop on an error box of its own.
    m_pageSetup.Flags = PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS | PSD_NOWARNING;
    BOOL confirmed = FALSE;
    {
        const ModalUiScope_CL modal;
        confirmed = PageSetupDlgW(&m_pageSetup);
    }
    if (!confirmed)
    {
        // A device mode the dialog replaced has freed the one the print block borrowed.
        if (m_printDialog.hDevMode)
            m_printDialog.hDevMode = m_pageSetup.hDevMode;
        if (m_printDialog.hDevNames)
            m_printDialog.hDevNames = m_pageSetup.hDevNames;
        return false;
    }
    m_printDialog.hDevMode = nullptr;
    m_printDialog.hDevNames = m_pageSetup.hDevNames;
    SaveSettings();
    return true;
}

// Frees the device context and both handles once: clearing m_usable turns a second call into a
// no-op. Margins and paper size are kept.
void Printer_CL::ReleasePrintHandles()
{
    if (!m_usable)
        return;
    if (m_printDialog.hDC)
        DeleteDC(m_printDialog.hDC);
    FreePageSetupHandles();
    m_printDialog.hDevMode = nullptr;
    m_printDialog.hDevNames = nullptr;
    m_printDialog.hDC = nullptr;
    m_usable = 0;
}

// Takes ownership of both handles, and the caller must not free them afterwards. They must differ
// from the ones held now, which are freed before the new ones are stored.
void Printer_CL::TakeDevMode(HGLOBAL devMode, HGLOBAL devNames)
{
    FreePageSetupHandles();
    m_pageSetup.hDevMode = devMode;
    m_pageSetup.hDevNames = devNames;
    m_printDialog.hDevMode = devMode;
    m_printDialog.hDevNames = devNames;
}

// Moves the printer out of another object, restored, and replaces the one held here. Owner,
// settings and the usable mark stay this object's own. The two objects must be different, since
// the old handles are freed before the new ones are read.
void Printer_CL::AdoptRestored(Printer_CL& restored)
{
    if (m_printDialog.hDC)
        DeleteDC(m_printDialog.hDC);
    FreePageSetupHandles();
    m_pageSetup.hDevMode = restored.m_pageSetup.hDevMode;
    m_pageSetup.hDevNames = restored.m_pageSetup.hDevNames;
    m_pageSetup.rtMargin = restored.m_pageSetup.rtMargin;
    m_pageSetup.ptPaperSize = restored.m_pageSetup.ptPaperSize;
    m_printDialog.hDevMode = m_pageSetup.hDevMode;
    m_printDialog.hDevNames = m_pageSetup.hDevNames;
    m_printDialog.hDC = restored.m_printDialog.hDC;
    // Without clearing these, the destructor of restored would free handles and a context that now
    // belong to this object.
    restored.m_pageSetup.hDevMode = nullptr;
    restored.m_pageSetup.hDevNames = nullptr;
    restored.m_printDialog.hDevMode = nullptr;
    restored.m_printDialog.hDevNames = nullptr;
    restored.m_printDialog.hDC = nullptr;
}

void Printer_CL::FreePageSetupHandles()
{
    if (m_pageSetup.hDevMode)
    {
        // The borrowed copy is cleared before the block is freed, so the print block isn't left
        // with a dangling handle. A different handle there is left alone.
        if (m_printDialog.hDevMode == m_pageSetup.hDevMode)
            m_printDialog.hDevMode = nullptr;
        GlobalFree(m_pageSetup.hDevMode);
        m_pageSetup.hDevMode = nullptr;
    }
    if (m_pageSetup.hDevNames)
    {
        if (m_printDialog.hDevNames == m_pageSetup.hDevNames)
            m_printDialog.hDevNames = nullptr;
        GlobalFree(m_pageSetup.hDevNames);
        m_pageSetup.hDevNames = nullptr;
    }
}

// Returns the bytes of the device mode, driver data included, or an empty string when there is
// none, it can't be locked, or its header claims more than the block holds.
std::string Printer_CL::CopyDevMode() const
{
    if (!m_pageSetup.hDevMode)
        return std::string();
    // GlobalSize may exceed the size asked for at allocation, so it serves only as the upper bound
    // and the header's lengths decide how much is copied.
    const size_t available = GlobalSize(m_pageSetup.hDevMode);
    const auto* mode = static_cast<const DEVMODEW*>(GlobalLock(m_pageSetup.hDevMode));
    if (!mode)
        return std::string();
    std::string copy;
    if (available >= offsetof(DEVMODEW, dmFields))
    {
        const size_t size = DevModeBytes(mode, available);
        copy.assign(reinterpret_cast<const char*>(mode), size);
    }
    GlobalUnlock(m_pageSetup.hDevMode);
    return copy;
}

// Prefers the device names block, where a name isn't cut to the fixed field of a device mode.
// Without such a block, or with an empty name in it, the device mode supplies the name; with
// neither the result is empty.
std::wstring Printer_CL::DeviceName() const
{
    if (m_pageSetup.hDevNames)
    {
        const auto* names = static_cast<const DEVNAMES*>(GlobalLock(m_pageSetup.hDevNames));
        if (names)
        {
            // wDeviceOffset counts characters, not bytes, from the start of the block, hence the
            // cast before the addition. The name is copied before the unlock, after which the
            // pointer may no longer be used.
            std::wstring name = reinterpret_cast<const wchar_t*>(names) + names->wDeviceOffset;
            GlobalUnlock(m_pageSetup.hDevNames);
            if (!name.empty())
                return name;
        }
    }
    const std::string mode = CopyDevMode();
    return mode.empty() ? std::wstring() : NameOfDevMode(mode.data());
}
