#include "editor/options/update/UpdateCheck.h"

#include <cstdlib>
#include <cwchar>
#include <ctime>

#include "editor/options/update/UpdateDialog.h"
#include "editor/options/update/VersionFile.h"
#include "library/log/LogFile.h"
#include "library/net/InetHttp.h"
#include "library/net/WebAddress.h"
#include "library/settings/Inifile.h"
#include "library/text/SystemHelpers.h"
#include "library/windows/UserMessage.h"

namespace
{
const wchar_t* const VERSION_FILE_PATH = L"Corvelnaut/Version.txt";
const wchar_t* const USER_AGENT = L"Microsoft Internet\u3000Explorer";
constexpr int64_t SECONDS_PER_DAY = 86400;
constexpr DWORD HTTP_STATUS_SUCCESS = 200;
}

int UpdateCheck_CL::s_busy = 0;

int IsUpdateNotifyDisabled(const Inifile_CL& settings)
{
    return settings.GetInt(UPDATE_SECTION, UPDATE_KEY_NOTIFY, 0);
}

// The build names the server (CMake setting CORVELNAUT_UPDATE_HOST); without one there is
// nothing to ask.
UpdateCheck_CL::UpdateCheck_CL(Inifile_CL& settings)
    : UpdateCheck_CL(settings, L"" CORVELNAUT_UPDATE_HOST)
{
}

UpdateCheck_CL::UpdateCheck_CL(Inifile_CL& settings, const std::wstring& host, INTERNET_PORT port)
    : m_settings(settings),
      m_host(host),
      m_path(VERSION_FILE_PATH),
      m_port(port)
{
}

UpdateCheck_CL::Clock_ST UpdateCheck_CL::ReadClock() const
{
    SYSTEMTIME local;
    GetLocalTime(&local);
    return Clock_ST{static_cast<int64_t>(_time64(nullptr)), local.wDay};
}

int UpdateCheck_CL::DelayDays() const
{
    return rand() % (UPDATE_DELAY_DAYS_MAX + 1);
}

void UpdateCheck_CL::OpenDownloadPage(const std::wstring& address) const
{
    ShellOpen(address);
}

void UpdateCheck_CL::WriteLastDay(const Clock_ST& clock) const
{
    m_settings.WriteInt(clock.day, UPDATE_SECTION, UPDATE_KEY_LAST_DAY);
}

int UpdateCheck_CL::Check(const wchar_t* caption, const wchar_t* runningVersion, HWND owner)
{
    const int force = m_settings.GetInt(UPDATE_SECTION, UPDATE_KEY_FORCE, 0);
    if (s_busy || IsUpdateNotifyDisabled(m_settings))
        return 0;
    const Clock_ST clock = ReadClock();
    const int lastDay = m_settings.GetInt(UPDATE_SECTION, UPDATE_KEY_LAST_DAY, 0);
    if (force == 0 && lastDay == clock.day)
        return 0;

    std::wstring version;
    std::wstring address;
    if (!Fetch(&version, &address))
        return 0;

    // Versions are numbers: a plain text order would never announce 1.10 after 1.9.
    int order = 0;
    if (!CompareVersions(runningVersion ? runningVersion : L"", version, &order))
    {
        WriteLog(g_LogFile, L"バージョン情報が正しくありません。バージョン = %ls", version.c_str());
        return 0;
    }
    const bool newer = order < 0;
    if (newer)
    {
        const std::wstring seen = m_settings.GetString(UPDATE_SECTION, UPDATE_KEY_NEXT_VERSION, UPDATE_NO_VERSION);
        int seenOrder = -1;
        if (!CompareVersions(seen, version, &seenOrder) || seenOrder < 0)
        {
            // First sight of this version: it is offered after a delay of whole days.
            const uint64_t notifyAt = static_cast<uint64_t>(clock.now + DelayDays() * SECONDS_PER_DAY);
            wchar_t text[32];
            swprintf(text, 32, INI_HEX64_FORMAT, static_cast<unsigned>(notifyAt >> 32),
                     static_cast<unsigned>(notifyAt & 0xFFFFFFFFu));
            m_settings.WriteString(UPDATE_SECTION, UPDATE_KEY_NEXT_VERSION, version.c_str());
            m_settings.WriteString(UPDATE_SECTION, UPDATE_KEY_NEXT_NOTIFY, text);
        }
        const int64_t notifyAt = static_cast<int64_t>(m_settings.GetHex64(UPDATE_SECTION, UPDATE_KEY_NEXT_NOTIFY, 0));
        if (notifyAt > clock.now)
        {
            WriteLastDay(clock);
            return 0;
        }
    }
    if (force != 1 && !newer)
    {
        WriteLastDay(clock);
        return 0;
    }

    s_busy = 1;
    const INT_PTR answer = Ask(caption, runningVersion, version, owner);
    s_busy = 0;
    if (answer == UPDATE_ANSWER_OPEN_PAGE)
    {
        // The address comes from the network: only a web page is handed to the shell.
        if (IsWebAddress(address))
            OpenDownloadPage(address);
        else
            WriteLog(g_LogFile, L"ダウンロードページのアドレスではありません。アドレス = %ls", address.c_str());
    }
    else if (answer == UPDATE_ANSWER_REMIND_LATER)
    {
        WriteLastDay(clock);
    }
    return 0;
}

bool UpdateCheck_CL::Fetch(std::wstring* version, std::wstring* address) const
{
    if (m_host.empty())
        return false;
    HINTERNET session = InternetOpenW(USER_AGENT, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!session)
    {
        LogInternetError(L"InternetOpen");
        return false;
    }
    InetHttp_CL http;
    http.SetSession(session);
    http.SetTimeouts(UPDATE_CONNECT_TIMEOUT_MS, UPDATE_RECEIVE_TIMEOUT_MS);
    http.SetBodyLimit(UPDATE_BODY_LIMIT);
    if (!http.Connect(m_host.c_str(), m_port) || !http.Get(m_path.c_str()))
        return false;
    // An error page would otherwise be read as a version ("404 Not").
    if (http.Status() != HTTP_STATUS_SUCCESS)
    {
        WriteLog(g_LogFile, L"バージョン情報を取得できませんでした。HTTP status = %u",
                 static_cast<unsigned>(http.Status()));
        return false;
    }
    const int32_t length = http.ContentLength();
    if (length < 0 || length > UPDATE_BODY_LIMIT || http.ReadBody(length) != length)
    {
        WriteLog(g_LogFile, L"バージョン情報を読めませんでした。Content-Length = %d", length);
        return false;
    }
    VersionFile_ST file;
    if (!ParseVersionFile(http.Body(), static_cast<size_t>(length), &file))
    {
        WriteLog(g_LogFile, L"バージョン情報が短すぎます。%d bytes", length);
        return false;
    }
    *version = file.version;
    *address = file.address;
    return true;
}

INT_PTR UpdateCheck_CL::Ask(const wchar_t* caption, const wchar_t* runningVersion, const std::wstring& version,
                            HWND owner) const
{
    if (owner)
    {
        UpdateDialog_CL dialog(caption, runningVersion, version.c_str());
        const INT_PTR answer = dialog.DoModal(0, 0, owner);
        return answer < 0 ? UPDATE_ANSWER_CLOSED : answer;
    }
    const std::wstring text = UpdatePromptText(runningVersion ? runningVersion : L"", version);
    switch (ShowMessageBox(nullptr, text.c_str(), caption, MB_YESNOCANCEL))
    {
    case IDYES:
        return UPDATE_ANSWER_OPEN_PAGE;
    case IDNO:
        return UPDATE_ANSWER_REMIND_LATER;
    default:
        return UPDATE_ANSWER_CLOSED;
    }
}
