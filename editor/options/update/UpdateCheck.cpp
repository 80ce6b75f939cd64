/*
 * Finds out whether a newer version is published and, after a random delay of whole days, asks the
 * user about it. Begin decides whether to ask the server at all and starts the fetch; Finish waits
 * for the answer and passes it to Conclude, which compares versions, keeps the notify time in the
 * settings and shows the prompt. Check runs both halves in one call. Begin also sets the clock and
 * the force value that Conclude uses, so it must come first. The last day is written only on some
 * outcomes, and where it is not, a later check on the same day asks again.
 */
#include "editor/options/update/UpdateCheck.h"

#include <cstdlib>
#include <cwchar>
#include <ctime>

#include "editor/options/update/UpdateDialog.h"
#include "editor/options/update/VersionFetch.h"
#include "editor/options/update/VersionFile.h"
#include "library/log/LogFile.h"
#include "library/net/WebAddress.h"
#include "library/settings/Inifile.h"
#include "library/text/SystemHelpers.h"

namespace
{
const wchar_t* const VERSION_FILE_PATH = L"Corvelnaut/Version.txt";
constexpr int64_t SECONDS_PER_DAY = 86400;
}

// Shared by all instances: while one shows its prompt, Begin refuses to start another check, which
// the prompt's message loop could otherwise let in.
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
    // The seconds serve the notify time; the local day of the month serves the once-a-day test.
    return Clock_ST{static_cast<int64_t>(_time64(nullptr)), local.wDay};
}

int UpdateCheck_CL::DelayDays() const
{
    // The + 1 makes the maximum itself possible; a result of 0 means no delay.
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

UpdateCheck_CL::~UpdateCheck_CL() = default;

bool UpdateCheck_CL::Begin(HWND window)
{
    // An earlier fetch is dropped even when this call then refuses, so that a following Finish
    // finds none and returns 0.
    m_fetch.reset();
    // Any value but 0 passes over the once-a-day test, and exactly 1 also shows the prompt when
    // the version is not newer. The switch that disables notices still wins over both.
    m_force = m_settings.GetInt(UPDATE_SECTION, UPDATE_KEY_FORCE, 0);
    if (s_busy || IsUpdateNotifyDisabled(m_settings))
        return false;
    m_clock = ReadClock();
    // The default 0 equals no day of the month, so a first run always goes on.
    const int lastDay = m_settings.GetInt(UPDATE_SECTION, UPDATE_KEY_LAST_DAY, 0);
    if (m_force == 0 && lastDay == m_clock.day)
        return false;
    return StartFetch(window);
}

DWORD UpdateCheck_CL::DeadlineMs() const
{
    return UPDATE_DEADLINE_MS;
}

bool UpdateCheck_CL::StartFetch(HWND window)
{
    if (m_host.empty())
        return false;
    VersionRequest_ST request;
    request.host = m_host;
    request.port = m_port;
    request.path = m_path;
    request.deadlineMs = DeadlineMs();
    request.connectTimeoutMs = UPDATE_CONNECT_TIMEOUT_MS;
    request.receiveTimeoutMs = UPDATE_RECEIVE_TIMEOUT_MS;
    request.bodyLimit = UPDATE_BODY_LIMIT;
    m_fetch = std::make_unique<VersionFetch_CL>(request);
    if (!m_fetch->Start(window, UM_UPDATE_FETCHED))
    {
        // Finish takes a fetch that exists as one that was started, so a failed one must not stay.
        m_fetch.reset();
        return false;
    }
    return true;
}

int UpdateCheck_CL::Finish(const wchar_t* caption, const wchar_t* runningVersion, HWND owner)
{
    if (!m_fetch)
        return 0;
    std::string body;
    const bool fetched = m_fetch->Wait(&body);
    // The body is held in a local string by now, so the fetch can go before Conclude, which may
    // stand in a prompt for a long time.
    m_fetch.reset();
    if (!fetched)
        return 0;
    return Conclude(body, caption, runningVersion, owner);
}

int UpdateCheck_CL::Check(const wchar_t* caption, const wchar_t* runningVersion, HWND owner)
{
    if (!Begin(nullptr))
        return 0;
    return Finish(caption, runningVersion, owner);
}

// Works through the answer in order: parse, compare, delay, prompt. An unusable answer returns
// without writing the last day, so the next check tries again. The result is 0 on every path and
// tells the caller nothing.
int UpdateCheck_CL::Conclude(const std::string& body, const wchar_t* caption, const wchar_t* runningVersion,
                             HWND owner)
{
    VersionFile_ST file;
    if (!ParseVersionFile(body.data(), body.size(), &file))
    {
        WriteLog(g_LogFile, L"バージョン情報が短すぎます。%d bytes", static_cast<int>(body.size()));
        return 0;
    }
    const std::wstring& version = file.version;
    const std::wstring& address = file.address;
    const Clock_ST& clock = m_clock;

    // Versions are numbers: a plain text order would never announce 1.10 after 1.9.
    int order = 0;
    if (!CompareVersions(runningVersion ? runningVersion : L"", version, &order))
    {
        WriteLog(g_LogFile, L"バージョン情報が正しくありません。バージョン = %ls", version.c_str());
        return 0;
    }
    // A negative order means that the running version is the older one, as with 1.9 running and
    // 1.10 published.
    const bool newer = order < 0;
    if (newer)
    {
        const std::wstring seen = m_settings.GetString(UPDATE_SECTION, UPDATE_KEY_NEXT_VERSION, UPDATE_NO_VERSION);
        int seenOrder = -1;
        // A new delay is drawn only when the stored version is older or cannot be compared. With
        // 1.10 stored and 1.10 published the first notify time stands; drawing again at each check
        // would keep moving it.
        if (!CompareVersions(seen, version, &seenOrder) || seenOrder < 0)
        {
            // First sight of this version: it is offered after a delay of whole days.
            const uint64_t notifyAt = static_cast<uint64_t>(clock.now + DelayDays() * SECONDS_PER_DAY);
            wchar_t text[32];
            // The 64-bit time is written as two 32-bit halves, high half first. A delay of 3 days
            // adds 3 * 86400 = 259200 seconds to the current time.
            swprintf(text, 32, INI_HEX64_FORMAT, static_cast<unsigned>(notifyAt >> 32),
                     static_cast<unsigned>(notifyAt & 0xFFFFFFFFu));
            m_settings.WriteString(UPDATE_SECTION, UPDATE_KEY_NEXT_VERSION, version.c_str());
            m_settings.WriteString(UPDATE_SECTION, UPDATE_KEY_NEXT_NOTIFY, text);
        }
        // Read back in both cases, whether just written or kept from an earlier check. With a
        // delay of 0 days the time equals the clock's, which is not later, so the prompt can
        // follow at once; a missing key gives 0 and does the same.
        const int64_t notifyAt = static_cast<int64_t>(m_settings.GetHex64(UPDATE_SECTION, UPDATE_KEY_NEXT_NOTIFY, 0));
        if (notifyAt > clock.now)
        {
            WriteLastDay(clock);
            return 0;
        }
    }
    // A forced check of a version that is not newer comes past here without having touched the
    // stored version or notify time.
    if (m_force != 1 && !newer)
    {
        WriteLastDay(clock);
        return 0;
    }
    // The prompt is modal to the editor's window, whose document waits while it stands. With
    // no window, or over one that a modal dialog or a running job has disabled (the prompt's
    // end would enable it again), it is asked another time, as after a prompt closed unanswered.
    if (!owner || !IsWindowEnabled(owner))
    {
        WriteLog(g_LogFile, L"アップデートの案内を見送りました。バージョン = %ls", version.c_str());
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
        // Only this answer ends the asking for today; after a closed prompt or an opened page the
        // day stays unwritten.
        WriteLastDay(clock);
    }
    return 0;
}

INT_PTR UpdateCheck_CL::Ask(const wchar_t* caption, const wchar_t* runningVersion, const std::wstring& version,
                            HWND owner) const
{
    UpdateDialog_CL dialog(caption, runningVersion, version.c_str());
    const INT_PTR answer = dialog.DoModal(0, 0, owner);
    // A negative result is no answer from the user. As UPDATE_ANSWER_CLOSED it matches neither
    // branch in Conclude, so nothing is opened or stored.
    return answer < 0 ? UPDATE_ANSWER_CLOSED : answer;
}
