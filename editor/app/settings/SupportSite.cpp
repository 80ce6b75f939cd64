/*
 * Looks up the support page's address in the settings and hands it to the shell once it passes the
 * web address check; otherwise the address is only logged.
 */
#include "editor/app/settings/SupportSite.h"

#include "editor/app/settings/EditorSettings.h"
#include "library/log/LogFile.h"
#include "library/net/WebAddress.h"
#include "library/settings/Inifile.h"
#include "library/text/StringHelpers.h"
#include "library/text/SystemHelpers.h"

#ifndef CORVELNAUT_SUPPORT_URL
#define CORVELNAUT_SUPPORT_URL ""
#endif

namespace
{
const wchar_t KEY_SUPPORT_URL[] = L"support_url";
}

std::wstring SupportSiteAddress()
{
    const std::wstring builtIn = Utf8ToWide(CORVELNAUT_SUPPORT_URL);
    return g_Inifile.GetString(SECTION_APP_INFO, KEY_SUPPORT_URL, builtIn.c_str());
}

void OpenSupportSite()
{
    const std::wstring address = SupportSiteAddress();
    // Checks the built-in address as well as a stored one, since both come through
    // SupportSiteAddress.
    if (!IsWebAddress(address))
    {
        WriteLog(g_LogFile, L"サポートサイトのアドレスではありません: \"%ls\"", address.c_str());
        return;
    }
    ShellOpen(address);
}
