#pragma once
// The editor's application state: one process-wide object (g_SaveData) from start to
// exit, read and written directly by the main window, the dialogs, the compare logic and
// the settings pages on the user-interface thread. Besides the state it offers the small
// operations that need the registry lock or the data folder.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/app/mainwindow/CommandStates.h"
#include "editor/app/registry/SharedMemoryManager2.h"
#include "editor/core/style/DumpStyle.h"

class MainWindow_CL;
class BinDump_CL;
class ThemeHelper_CL;
class UpdateCheck_CL;

// Status-bar parts that the application state keeps texts for.
constexpr int STATUS_TEXT_COUNT = 3;

// The settings file and log names under the data folder.
constexpr const wchar_t* SETTINGS_FILE_NAME = L"\\Corvelnaut.ini";
constexpr const wchar_t* LOG_FILE_NAME = L"\\log.txt";
constexpr const wchar_t* EDITOR_NAME = L"Corvelnaut";
constexpr const wchar_t* EDITOR_VERSION = L"1.3.0";

class SaveData_CL
{
public:
    // Registry names other than the editor's keep tests away from running editors.
    explicit SaveData_CL(const wchar_t* registryMapping = REGISTRY_MAPPING_NAME,
                         const wchar_t* registryMutex = REGISTRY_MUTEX_NAME);
    virtual ~SaveData_CL();
    SaveData_CL(const SaveData_CL&) = delete;
    SaveData_CL& operator=(const SaveData_CL&) = delete;

    // Data folder, settings file, log, random seed, migration and the registry record:
    // S_OK when a record was claimed, E_FAIL when every record is in use.
    HRESULT Init();
    // The program folder when "NoInstall.txt" lies beside the program, else
    // Documents\Corvelnaut (created when missing).
    static std::wstring FindDataFolder();

    // Upgrades a settings file written by an older version, step by step.
    void MigrateSettings();
    // direct2DDrawsInTime is asked only for a file that names no drawing engine yet.
    void MigrateSettings(bool direct2DAvailable, const std::function<bool()>& direct2DDrawsInTime);
    // Appends "<key code>,<command>" to a key section; mode 0 only when that key code has
    // no entry there yet, mode 1 always.
    static void AddKeyEntry(int mode, const wchar_t* section, const wchar_t* entry);
    // Display settings, input mode, open history and toolbar list, each stored value that
    // is out of range replaced by its default.
    void LoadSettings();
    void LoadToolbarList();
    // Puts the path at the front of the open history (at most ten, no duplicates) and
    // writes the history.
    void AddOpenHistory(const std::wstring& path);

    // Main window handle and current path into the own record.
    void PublishInstance();
    // "<file> [ <folder> ] - Corvelnaut" for a record with a path, else
    // "無題(<n>) - Corvelnaut" with the record's untitled number (allocated when it has none).
    std::wstring BuildWindowTitle(InstanceRecord_ST* record);
    // The own document's file name, or "無題(<n>)".
    std::wstring GetDocumentName();
    // Begins the update check; its fetch ends with UM_UPDATE_FETCHED to the main window,
    // which then calls FinishUpdateCheck.
    void CheckForUpdate();
    void FinishUpdateCheck();
    // Turns compare mode off on the partner's side and on this side.
    void EndCompare();

    SharedMemoryManager2_CL registryManager;
    InstanceRegistry_ST* registry = nullptr;
    InstanceRecord_ST* ownRecord = nullptr;
    InstanceRecord_ST* partnerRecord = nullptr;
    int fileMenuBaseCount = 0;
    std::vector<std::wstring> openHistory;
    int displayEncoding = 0;
    // One flag per enable rule of menu items and toolbar buttons (CommandRules), 1 = enabled.
    CommandFlags_T commandEnabled = {};
    std::wstring statusTexts[STATUS_TEXT_COUNT];
    HWND mainWindowHandle = nullptr;
    HWND compareBar = nullptr;
    int compareOn = 0;
    int activeSide = 0;
    MainWindow_CL* mainWindow = nullptr;
    BinDump_CL* dumpView = nullptr;
    std::wstring currentPath;

    // The document as last read by the command-state refresh.
    DocumentSnapshot_ST snapshot;

    int colorStyle = 0;
    int renderBackend = 0;
    int hexChipRender = 1;
    int backupGenerations = 0;
    std::wstring fontFamily;
    int fontSize = 0;
    int fontWeight = 400;
    int fontItalic = 0;
    int inputModeOverwrite = 0;

    std::wstring dataFolder;
    std::vector<int> toolbarCommands;
    DumpStyle_ST dumpStyle;
    ThemeHelper_CL* theme = nullptr;

private:
    std::unique_ptr<UpdateCheck_CL> m_updateCheck;

    // The record's untitled number, allocated and stored first when it has none.
    // The caller holds the registry mutex.
    int UntitledNumberOf(InstanceRecord_ST& record);
};

extern SaveData_CL g_SaveData;

// The font family the dump uses when none is stored, by Windows edition.
std::wstring DefaultFontFamily();
