#pragma once
// Fetches the version file on a thread of its own, so that no server, however slow, holds
// up the window that asked. One deadline bounds the whole exchange (connect, request,
// headers, body): a fetch still running then is abandoned, its connection is closed under
// it, and whatever it gets afterwards is dropped.
#include <windows.h>

#include <wininet.h>

#include <cstdint>
#include <memory>
#include <string>

// After the deadline, how long the abandoned fetch may take to notice its closed
// connection before its end is announced without it.
constexpr DWORD VERSION_FETCH_ABORT_GRACE_MS = 2000;

struct VersionRequest_ST
{
    std::wstring host;
    INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
    std::wstring path;
    // The whole exchange, in milliseconds.
    DWORD deadlineMs = 0;
    // Bounds of one connect and of one send or receive.
    DWORD connectTimeoutMs = 0;
    DWORD receiveTimeoutMs = 0;
    // Largest body accepted, in bytes.
    int32_t bodyLimit = 0;
};

class VersionFetch_CL
{
public:
    explicit VersionFetch_CL(const VersionRequest_ST& request);
    VersionFetch_CL(const VersionFetch_CL&) = delete;
    VersionFetch_CL& operator=(const VersionFetch_CL&) = delete;
    // Never waits for the fetch; one still running ends on its own and announces nothing.
    ~VersionFetch_CL();

    // Starts the fetch. When it has ended or been given up, message is posted to window
    // (when there is one). False, after logging, when it could not start.
    bool Start(HWND window, UINT message);
    // Waits until the fetch has ended or been given up (the deadline and the grace at
    // most); true with the body when a complete one (status 200, as long as its
    // Content-Length says) came in time.
    bool Wait(std::string* body);

private:
    struct State_ST;
    typedef std::shared_ptr<State_ST> StateRef;
    // The exchange itself, and the watch over its deadline; each holds the state.
    static DWORD WINAPI FetchThreadProc(void* context);
    static DWORD WINAPI WatchThreadProc(void* context);

    StateRef m_state;
};
