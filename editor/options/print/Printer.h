#pragma once
// The editor's current printer and page setup: the printer's device mode and device names,
// the page margins (hundredths of a millimetre) and paper size, and the page range of the
// print dialog. Each printer's last device mode is kept in section "PRINTER" of the
// settings file, so that the next start prints to the same printer with the same settings.
#include <windows.h>
// The print dialog's structures are declared only when COM's are.
#include <objbase.h>
#include <commdlg.h>

#include <cstdint>
#include <string>

class Inifile_CL;

// Section "PRINTER" and its keys ("margine" is the stored spelling).
constexpr const wchar_t* PRINTER_SECTION = L"PRINTER";
constexpr const wchar_t* PRINTER_KEY_COUNT = L"count";                    // int, 0
constexpr const wchar_t* PRINTER_KEY_ITEM_SIZE = L"item_size";            // + index: int, 0
constexpr const wchar_t* PRINTER_KEY_ITEM_DATA = L"item_data";            // + index: structure
constexpr const wchar_t* PRINTER_KEY_LAST_INDEX = L"last_item_index";     // int, 0; -1 once cleared
constexpr const wchar_t* PRINTER_KEY_MARGIN_LEFT = L"margine_left";
constexpr const wchar_t* PRINTER_KEY_MARGIN_TOP = L"margine_top";
constexpr const wchar_t* PRINTER_KEY_MARGIN_RIGHT = L"margine_right";
constexpr const wchar_t* PRINTER_KEY_MARGIN_BOTTOM = L"margine_bottom";
constexpr const wchar_t* PRINTER_KEY_PAPER_X = L"paper_size_x";           // int, 2100
constexpr const wchar_t* PRINTER_KEY_PAPER_Y = L"paper_size_y";           // int, 2970
constexpr const wchar_t* PRINTER_KEY_DEVMODE_LEN = L"DevModeLen";         // written only

constexpr int32_t PRINTER_DEFAULT_MARGIN = 1000;
constexpr int32_t PRINTER_DEFAULT_PAPER_X = 2100;
constexpr int32_t PRINTER_DEFAULT_PAPER_Y = 2970;
// The device name at the start of a device mode, in characters.
constexpr int PRINTER_DEVICE_NAME_CHARS = CCHDEVICENAME;
// More saved printers than anyone has: a larger "count" is damage.
constexpr int PRINTER_SAVED_MAX = 256;
// A stored device mode beyond this size is damaged, not a driver's.
constexpr int32_t PRINTER_DEVMODE_MAX_BYTES = 1 << 20;

class Printer_CL
{
public:
    Printer_CL();
    Printer_CL(const Printer_CL&) = delete;
    Printer_CL& operator=(const Printer_CL&) = delete;
    // Releases the print handles and frees whatever device mode is still held.
    virtual ~Printer_CL();

    // The main window and the settings file the printer keeps its section in.
    void SetOwner(HWND owner, Inifile_CL* settings);
    // Margins (when their keys exist) and paper size from the settings; false without a file.
    bool LoadSettings();
    bool LoadPageSettings();
    // Makes the saved printer current, else the system's default printer. True when a
    // device mode is held afterwards.
    bool RestoreFromSettings();
    // Stores the current device mode (one entry per printer and device-mode size) and the
    // page settings; false when no device mode is held.
    bool SaveSettings();
    // Forgets every saved device mode.
    void ClearSavedPrinters();
    // "count" of the saved list; 0 without a settings file or when it lies outside
    // 0 .. PRINTER_SAVED_MAX.
    int SavedCount() const;
    // The print dialog over owner for pages 1 to pageCount, offering the selection only when
    // there is one to print: 0 cancel, 1 print, 2 apply.
    DWORD ShowPrintDialog(HWND owner, int64_t pageCount, bool offerSelection);
    // The page-setup dialog over owner (null: the printer's owner); true when confirmed.
    bool ShowPageSetupDialog(HWND owner = nullptr);
    // Makes the print dialog's printer current and saves it.
    void TakePrintDialogHandles();
    // Drops the held printer (only while it is marked usable).
    void ReleasePrintHandles();

    // Makes the device mode (and device names, may be null) current; the object owns them.
    void TakeDevMode(HGLOBAL devMode, HGLOBAL devNames);
    // Moves the printer that another object restored into this one (handles, margins,
    // paper size); the other one is left empty.
    void AdoptRestored(Printer_CL& restored);

    // The usable flag: set by the printer connection after a restore in time.
    bool IsUsable() const { return m_usable != 0; }
    void SetUsable(bool usable) { m_usable = usable ? 1 : 0; }
    bool HasDevMode() const { return m_pageSetup.hDevMode != nullptr; }
    // A copy of the current device mode (dmSize + dmDriverExtra bytes), or empty.
    std::string CopyDevMode() const;
    // The current printer's name: from the device names, else from the device mode.
    std::wstring DeviceName() const;

    HWND Owner() const { return m_owner; }
    Inifile_CL* Settings() const { return m_settings; }
    PRINTDLGEXW& PrintDialog() { return m_printDialog; }
    PAGESETUPDLGW& PageSetup() { return m_pageSetup; }
    const PAGESETUPDLGW& PageSetup() const { return m_pageSetup; }
    PRINTPAGERANGE& PageRange() { return m_pageRange; }
    RECT Margins() const { return m_pageSetup.rtMargin; }
    void SetMargins(const RECT& margins) { m_pageSetup.rtMargin = margins; }
    const std::wstring& DocumentName() const { return m_documentName; }
    void SetDocumentName(const std::wstring& name) { m_documentName = name; }

private:
    // Reads saved device mode i into block; false when it is missing or damaged.
    bool ReadSavedDevMode(int index, std::string* block) const;
    // The driver's device mode for the saved one (merged), or null; see RestoreFromSettings.
    HGLOBAL MergeWithDriver(const std::string& saved) const;
    bool RestoreDefaultPrinter(int savedCount);
    void FreePageSetupHandles();
    void WritePageSettings() const;

    HWND m_owner;
    PRINTDLGEXW m_printDialog;
    PAGESETUPDLGW m_pageSetup;
    PRINTPAGERANGE m_pageRange;
    Inifile_CL* m_settings;
    std::wstring m_documentName;
    int32_t m_usable;
};
