#include "editor/app/startup/SaveData.h"

#include <cstdlib>
#include <ctime>

#include "editor/app/compare/ComparePartner.h"
#include "editor/app/mainwindow/MainWindow.h"
#include "editor/app/messages/MsgNotifySetCompareMode.h"
#include "editor/app/settings/EditorSettings.h"
#include "editor/options/theme/ThemeSettings.h"
#include "editor/options/update/UpdateCheck.h"
#include "library/log/LogFile.h"
#include "library/settings/DataFolder.h"
#include "library/settings/Inifile.h"
#include "library/text/PathHelpers.h"

SaveData_CL g_SaveData;

SaveData_CL::SaveData_CL(const wchar_t* registryMapping, const wchar_t* registryMutex)
    : registryManager(registryMapping, registryMutex)
{
}

SaveData_CL::~SaveData_CL() = default;

std::wstring SaveData_CL::FindDataFolder()
{
    const std::wstring folder = DataFolderOf(GetModuleFolder());
    CreateDirectoryW(folder.c_str(), nullptr); // an existing folder is fine, a failure shows in the log
    return folder;
}

HRESULT SaveData_CL::Init()
{
    dataFolder = FindDataFolder();
    CreateDirectoryW((dataFolder + L"\\" + THEME_FOLDER_NAME).c_str(), nullptr);
    // The log first, so that the creation of a new settings file is logged too.
    g_LogFile.path = dataFolder + LOG_FILE_NAME;
    InitInifile(dataFolder + SETTINGS_FILE_NAME);

    // Every start draws from a different sequence, even two starts within one second.
    const uint32_t stored = static_cast<uint32_t>(g_Inifile.GetInt(SECTION_APP_INFO, KEY_RAND_SEED, 0));
    const uint32_t seed = static_cast<uint32_t>(time(nullptr)) + GetTickCount() + stored;
    srand(seed);
    g_Inifile.WriteInt(static_cast<int>(seed), SECTION_APP_INFO, KEY_RAND_SEED);

    WriteLog(g_LogFile, L"\r\n★★★★★ アプリ起動 ★★★★★");
    WriteLog(g_LogFile, L"DataFolderPath = \"%ls\"", dataFolder.c_str());

    MigrateSettings();

    registry = registryManager.OpenAndClaimSlot();
    ownRecord = registryManager.OwnRecord();
    return ownRecord ? S_OK : E_FAIL;
}

void SaveData_CL::PublishInstance()
{
    if (!ownRecord)
        return;
    Mutex_CL::Lock_CL lock(registryManager);
    PublishWindowAndPath(*ownRecord, mainWindowHandle, currentPath);
}

int SaveData_CL::UntitledNumberOf(InstanceRecord_ST& record)
{
    if (record.untitledNumber == 0)
        record.untitledNumber = static_cast<uint16_t>(registryManager.AllocUntitledNumber());
    return record.untitledNumber;
}

std::wstring SaveData_CL::BuildWindowTitle(InstanceRecord_ST* record)
{
    if (!record)
        return EDITOR_NAME;
    Mutex_CL::Lock_CL lock(registryManager);
    const std::wstring path = RecordPath(*record);
    if (!path.empty())
    {
        // A named document gives its number back for the next untitled editor.
        record->untitledNumber = 0;
        return GetFileNameOfPath(path) + L" [ " + GetFolderOfPath(path) + L" ] - " + EDITOR_NAME;
    }
    return L"無題(" + std::to_wstring(UntitledNumberOf(*record)) + L") - " + EDITOR_NAME;
}

std::wstring SaveData_CL::GetDocumentName()
{
    if (!ownRecord)
        return GetFileNameOfPath(currentPath);
    Mutex_CL::Lock_CL lock(registryManager);
    if (!RecordPath(*ownRecord).empty())
        return GetFileNameOfPath(currentPath);
    return L"無題(" + std::to_wstring(UntitledNumberOf(*ownRecord)) + L")";
}

void SaveData_CL::CheckForUpdate()
{
    // The main window stays responsive while the server is asked.
    m_updateCheck = std::make_unique<UpdateCheck_CL>(g_Inifile);
    if (!m_updateCheck->Begin(mainWindowHandle))
        m_updateCheck.reset();
}

void SaveData_CL::FinishUpdateCheck()
{
    // Taken first: a second message cannot reach a check that is already asking.
    std::unique_ptr<UpdateCheck_CL> check = std::move(m_updateCheck);
    if (check)
        check->Finish(L"Corvelnautのアップデート。", EDITOR_VERSION, mainWindowHandle);
}

void SaveData_CL::EndCompare()
{
    if (!compareOn)
        return;
    if (mainWindow)
    {
        // The partner first, then this editor: each side turns its own mode off. A partner
        // that hangs cannot hold this editor, and one that has gone changes nothing.
        const MsgNotifySetCompareMode_CL off(0, 0);
        const WPARAM sender = reinterpret_cast<WPARAM>(mainWindowHandle);
        if (partnerRecord)
            ComparePartner_CL::Send(mainWindow->Messages(), sender, *partnerRecord, off);
        // This side directly, not by a frame to itself: the dispatcher could not tell that
        // frame from another program's while this thread serves a message another thread sent.
        mainWindow->SetCompareMode(false, 0);
    }
    partnerRecord = nullptr;
}
