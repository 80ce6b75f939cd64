/*
 * Builds the proposal for "save as" from the document's extension and the files present in the
 * folder, and keeps the chosen folder in the settings.
 */
#include "editor/app/filecommands/SaveAsName.h"

#include <windows.h>

#include <shlobj.h>
#include <shlwapi.h>

#include "library/settings/Inifile.h"
#include "library/text/PathHelpers.h"
#include "library/text/SystemHelpers.h"

namespace
{
const wchar_t NEW_FILE_NAME[] = L"新しいファイル";
const wchar_t DEFAULT_EXTENSION[] = L".bin";
}

std::wstring SaveAsExtension(const std::wstring& documentName)
{
    // "a.tar.gz" gives ".gz". The argument must be a bare name, because a dot in a folder name
    // would count as well.
    const size_t dot = documentName.find_last_of(L'.');
    if (dot == std::wstring::npos)
        return DEFAULT_EXTENSION;
    return documentName.substr(dot);
}

std::wstring ProposeSaveAsName(const std::wstring& folder, const std::wstring& documentName)
{
    const std::wstring extension = SaveAsExtension(documentName);
    std::wstring name;
    for (int number = 1; number <= SAVE_AS_NAME_NUMBERS; ++number)
    {
        name = NEW_FILE_NAME + std::to_wstring(number) + extension;
        // With numbers 1 and 2 in use the loop stops at 3. Nothing is created, so the name is not
        // reserved.
        if (!PathFileExistsW((folder + L"\\" + name).c_str()))
            break;
    }
    return name;
}

std::wstring LoadSaveAsFolder()
{
    return g_Inifile.GetString(SAVE_AS_SECTION, SAVE_AS_FOLDER_KEY, GetShellFolderPath(CSIDL_DESKTOP).c_str());
}

void StoreSaveAsFolder(const std::wstring& chosenPath)
{
    g_Inifile.WriteString(SAVE_AS_SECTION, SAVE_AS_FOLDER_KEY, GetFolderOfPath(chosenPath).c_str());
}
