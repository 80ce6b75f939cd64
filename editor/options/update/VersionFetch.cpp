#include "editor/options/update/VersionFetch.h"

#include <exception>
#include <mutex>

#include "library/log/LogFile.h"
#include "library/net/InetHttp.h"

// Two threads share one state object, each through a reference of its own, as does the
// owner, so that whichever is done last frees it. The fetch thread runs the blocking
// WinINet exchange. The watch thread waits for it up to the deadline; past it, the watch
// marks the fetch abandoned and closes its session, which cuts a blocked call short (and
// invalidates the handles opened from it), then announces the end. Exactly one of the two
// closes the session: the fetch, unless it finds itself abandoned. An abandoned fetch sends
// nothing more: it looks before its request, the closed session refuses one begun after
// the close, and WinINet follows no redirect, so a call under way sends no second request.
// (Wine does not cut a blocked call short: such a call ends only when the server lets it.)

namespace
{
const wchar_t* const USER_AGENT = L"Microsoft Internet\u3000Explorer";
constexpr DWORD HTTP_STATUS_SUCCESS = 200;
// Beyond the deadline and the grace, how long Wait allows for the announcement itself.
constexpr DWORD WAIT_SLACK_MS = 1000;
}

struct VersionFetch_CL::State_ST
{
    VersionRequest_ST request;
    DWORD startTick = 0;
    HANDLE fetchThread = nullptr;  // the watch thread's to close
    HANDLE done = nullptr;         // set once the outcome below stands

    std::mutex lock;
    // Guarded by the lock.
    HINTERNET session = nullptr;
    bool abandoned = false;
    bool fetched = false;
    std::string body;
    HWND window = nullptr;
    UINT message = 0;

    ~State_ST()
    {
        if (fetchThread)
            CloseHandle(fetchThread);
        if (done)
            CloseHandle(done);
    }
};

namespace
{
// The exchange on a session of the caller's: true with the body when the server answered
// 200 with as many bytes as its Content-Length announced, within the limit. Nothing is sent
// once givenUp says the fetch was given up.
template <class GivenUp>
bool Exchange(InetHttp_CL& http, const VersionRequest_ST& request, GivenUp givenUp, std::string* body)
{
    http.SetTimeouts(request.connectTimeoutMs, request.receiveTimeoutMs);
    http.SetBodyLimit(request.bodyLimit);
    if (!http.Connect(request.host.c_str(), request.port) || givenUp() || !http.Get(request.path.c_str()))
        return false;
    // An error page would otherwise be read as a version ("404 Not").
    if (http.Status() != HTTP_STATUS_SUCCESS)
    {
        WriteLog(g_LogFile, L"バージョン情報を取得できませんでした。HTTP status = %u",
                 static_cast<unsigned>(http.Status()));
        return false;
    }
    const int32_t length = http.ContentLength();
    if (length < 0 || length > request.bodyLimit || http.ReadBody(length) != length)
    {
        WriteLog(g_LogFile, L"バージョン情報を読めませんでした。Content-Length = %d", length);
        return false;
    }
    body->assign(http.Body(), static_cast<size_t>(length));
    return true;
}
}

VersionFetch_CL::VersionFetch_CL(const VersionRequest_ST& request) : m_state(std::make_shared<State_ST>())
{
    m_state->request = request;
}

VersionFetch_CL::~VersionFetch_CL()
{
    std::lock_guard<std::mutex> hold(m_state->lock);
    m_state->window = nullptr;
}

bool VersionFetch_CL::Start(HWND window, UINT message)
{
    State_ST& s = *m_state;
    s.done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!s.done)
    {
        WriteLog(g_LogFile, L"CreateEventの失敗 LastError = %d", static_cast<int>(GetLastError()));
        return false;
    }
    {
        std::lock_guard<std::mutex> hold(s.lock);
        s.window = window;
        s.message = message;
    }
    s.startTick = GetTickCount();
    // Suspended until the watch runs: a fetch nobody watches could outlast any deadline.
    auto* fetchRef = new StateRef(m_state);
    s.fetchThread = CreateThread(nullptr, 0, &VersionFetch_CL::FetchThreadProc, fetchRef, CREATE_SUSPENDED, nullptr);
    if (!s.fetchThread)
    {
        WriteLog(g_LogFile, L"CreateThreadの失敗 LastError = %d", static_cast<int>(GetLastError()));
        delete fetchRef;
        return false;
    }
    auto* watchRef = new StateRef(m_state);
    HANDLE watch = CreateThread(nullptr, 0, &VersionFetch_CL::WatchThreadProc, watchRef, 0, nullptr);
    if (!watch)
    {
        WriteLog(g_LogFile, L"CreateThreadの失敗 LastError = %d", static_cast<int>(GetLastError()));
        delete watchRef;
        // The fetch only looks at its abandoned state and ends.
        {
            std::lock_guard<std::mutex> hold(s.lock);
            s.abandoned = true;
        }
        ResumeThread(s.fetchThread);
        return false;
    }
    CloseHandle(watch);
    ResumeThread(s.fetchThread);
    return true;
}

bool VersionFetch_CL::Wait(std::string* body)
{
    State_ST& s = *m_state;
    if (!s.done)
        return false;
    const DWORD bound = s.request.deadlineMs + VERSION_FETCH_ABORT_GRACE_MS + WAIT_SLACK_MS;
    if (WaitForSingleObject(s.done, bound) != WAIT_OBJECT_0)
        return false;
    std::lock_guard<std::mutex> hold(s.lock);
    if (!s.fetched)
        return false;
    *body = s.body;
    return true;
}

DWORD WINAPI VersionFetch_CL::FetchThreadProc(void* context)
{
    std::unique_ptr<StateRef> ref(static_cast<StateRef*>(context));
    State_ST& s = **ref;
    try
    {
        {
            std::lock_guard<std::mutex> hold(s.lock);
            if (s.abandoned)
                return 0;
        }
        HINTERNET session = InternetOpenW(USER_AGENT, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
        if (!session)
        {
            LogInternetError(L"InternetOpen");
            return 0;
        }
        {
            std::lock_guard<std::mutex> hold(s.lock);
            if (s.abandoned)
            {
                InternetCloseHandle(session);
                return 0;
            }
            s.session = session;
        }
        InetHttp_CL http;
        http.SetSession(session);
        std::string body;
        const bool fetched = Exchange(
            http, s.request,
            [&s] {
                std::lock_guard<std::mutex> check(s.lock);
                return s.abandoned;
            },
            &body);
        std::lock_guard<std::mutex> hold(s.lock);
        if (s.abandoned)
        {
            // The watch has closed the session already.
            http.DetachSession();
            return 0;
        }
        s.session = nullptr;
        s.fetched = fetched;
        s.body.swap(body);
    }
    catch (const std::exception&)
    {
        WriteLog(g_LogFile, L"バージョン情報の取得中に例外が発生しました。");
    }
    return 0;
}

DWORD WINAPI VersionFetch_CL::WatchThreadProc(void* context)
{
    std::unique_ptr<StateRef> ref(static_cast<StateRef*>(context));
    State_ST& s = **ref;
    const DWORD elapsed = GetTickCount() - s.startTick;
    const DWORD remaining = elapsed < s.request.deadlineMs ? s.request.deadlineMs - elapsed : 0;
    if (WaitForSingleObject(s.fetchThread, remaining) != WAIT_OBJECT_0)
    {
        HINTERNET session = nullptr;
        {
            std::lock_guard<std::mutex> hold(s.lock);
            s.abandoned = true;
            session = s.session;
            s.session = nullptr;
        }
        WriteLog(g_LogFile, L"バージョン情報の取得を打ち切りました。( %u ms )", static_cast<unsigned>(s.request.deadlineMs));
        if (session)
            InternetCloseHandle(session);
        WaitForSingleObject(s.fetchThread, VERSION_FETCH_ABORT_GRACE_MS);
    }
    HWND window = nullptr;
    UINT message = 0;
    {
        std::lock_guard<std::mutex> hold(s.lock);
        if (s.abandoned)
            s.fetched = false;
        window = s.window;
        message = s.message;
        SetEvent(s.done);
    }
    if (window)
        PostMessageW(window, message, 0, 0);
    return 0;
}
