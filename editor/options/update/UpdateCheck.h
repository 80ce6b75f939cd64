#pragma once
// The check for a newer version at start: at most once a calendar day it fetches the
// version file from the server and, when the version there is newer and its reminder
// delay has run out, asks whether to open the download page. Its state lives in section
// "VERSION" of the settings file; failures end it silently (logged, nothing written).
// The fetch runs on a thread of its own; the settings and the prompt stay on the thread
// that began the check.
#include <windows.h>

#include <wininet.h>

#include <cstdint>
#include <memory>
#include <string>

class Inifile_CL;
class VersionFetch_CL;

// The longest a server can take over the whole exchange before the check gives it up.
constexpr DWORD UPDATE_DEADLINE_MS = 10000;
// Bounds on one connect and on one send or receive within it.
constexpr DWORD UPDATE_CONNECT_TIMEOUT_MS = 5000;
constexpr DWORD UPDATE_RECEIVE_TIMEOUT_MS = 5000;
// The version file is a few dozen bytes; anything announcing more is not it.
constexpr int32_t UPDATE_BODY_LIMIT = 1024;
// Posted to the window given to UpdateCheck_CL::Begin when the fetch has ended.
constexpr UINT UM_UPDATE_FETCHED = 0x3727;
// Longest reminder delay after a version is first seen, in days (the delay is 0 to this).
constexpr int UPDATE_DELAY_DAYS_MAX = 5;

// Section "VERSION" of the settings file and its keys, defaults beside them.
constexpr const wchar_t* UPDATE_SECTION = L"VERSION";
constexpr const wchar_t* UPDATE_KEY_FORCE = L"force";              // int, 0
constexpr const wchar_t* UPDATE_KEY_NOTIFY = L"notify";            // int, 0
constexpr const wchar_t* UPDATE_KEY_LAST_DAY = L"last_day";        // int, 0
constexpr const wchar_t* UPDATE_KEY_NEXT_VERSION = L"next_version";  // string, UPDATE_NO_VERSION
constexpr const wchar_t* UPDATE_KEY_NEXT_NOTIFY = L"next_notify";  // INI_HEX64_FORMAT, 0
constexpr const wchar_t* UPDATE_NO_VERSION = L"0.0.0.0";

// "notify" of "VERSION": not 0 when the user switched the check off.
int IsUpdateNotifyDisabled(const Inifile_CL& settings);

class UpdateCheck_CL
{
public:
    // The moment of a check: seconds since 1970 (UTC) and the local day of the month.
    struct Clock_ST
    {
        int64_t now;
        int day;
    };

    // The server built into the program.
    explicit UpdateCheck_CL(Inifile_CL& settings);
    UpdateCheck_CL(Inifile_CL& settings, const std::wstring& host, INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT);
    UpdateCheck_CL(const UpdateCheck_CL&) = delete;
    UpdateCheck_CL& operator=(const UpdateCheck_CL&) = delete;
    virtual ~UpdateCheck_CL();

    // The whole check, waiting for the fetch (UPDATE_DEADLINE_MS at most); the prompt is a
    // dialog over owner; with no owner nothing is asked. Returns 0.
    int Check(const wchar_t* caption, const wchar_t* runningVersion, HWND owner);
    // The check in two steps, so that the calling thread goes on meanwhile: Begin starts
    // the fetch when a check is due (false when none is) and returns at once; the fetch
    // posts UM_UPDATE_FETCHED to window when it has ended, and Finish, on the thread that
    // began, takes its result and goes on as Check does. Returns 0.
    bool Begin(HWND window);
    int Finish(const wchar_t* caption, const wchar_t* runningVersion, HWND owner);

    // Whether a prompt of some check is open (a second check then does nothing).
    static bool IsBusy() { return s_busy != 0; }

protected:
    virtual Clock_ST ReadClock() const;
    // Days until a newly seen version is first offered: 0 to UPDATE_DELAY_DAYS_MAX.
    virtual int DelayDays() const;
    // Opens a checked web address with the shell (nothing on a developer's machine).
    virtual void OpenDownloadPage(const std::wstring& address) const;
    // The bound on the whole fetch: UPDATE_DEADLINE_MS.
    virtual DWORD DeadlineMs() const;

private:
    bool StartFetch(HWND window);
    int Conclude(const std::string& body, const wchar_t* caption, const wchar_t* runningVersion, HWND owner);
    INT_PTR Ask(const wchar_t* caption, const wchar_t* runningVersion, const std::wstring& version, HWND owner) const;
    void WriteLastDay(const Clock_ST& clock) const;

    Inifile_CL& m_settings;
    std::wstring m_host;
    std::wstring m_path;
    INTERNET_PORT m_port;
    // Set by Begin for Finish.
    Clock_ST m_clock = {0, 0};
    int m_force = 0;
    std::unique_ptr<VersionFetch_CL> m_fetch;

    static int s_busy;
};
