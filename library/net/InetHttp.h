#pragma once
// One plain HTTP GET through WinINet, the response body kept in memory. The caller opens
// the WinINet session and hands it over; the object closes every handle it holds.
#include <windows.h>

#include <wininet.h>

#include <cstdint>

// Largest body kept in memory unless the owner sets another limit: a response that
// announces or delivers more is refused, so a server cannot make the program allocate
// what it likes.
constexpr int32_t INET_BODY_LIMIT = 65536;
// Size of one read when the whole body is gathered.
constexpr DWORD INET_READ_PIECE = 1048576;

class InetHttp_CL
{
public:
    InetHttp_CL() = default;
    InetHttp_CL(const InetHttp_CL&) = delete;
    InetHttp_CL& operator=(const InetHttp_CL&) = delete;
    // Closes the request, the connection and the session, and frees the body.
    virtual ~InetHttp_CL();

    // Takes over a session opened by InternetOpenW (closed by the destructor).
    void SetSession(HINTERNET session);
    // Gives the session up without closing it: for a caller that closed it itself (from
    // another thread, to cut a blocked call short). The handles opened from it went with it.
    void DetachSession();
    // Time-outs for connecting and for each send or receive, in milliseconds; set on the
    // session and on every connection and request opened afterwards.
    void SetTimeouts(DWORD connectMs, DWORD receiveMs);
    // Largest body accepted, in bytes.
    void SetBodyLimit(int32_t bytes) { m_bodyLimit = bytes; }

    // Closes a previous connection and connects the session to host:port (HTTP); returns
    // the connection, or null after logging the failure.
    HINTERNET Connect(const wchar_t* host, INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT);
    // Sends one GET for path (always from the server, never into the cache; a redirect is
    // not followed but answered with its status) and reads the status and Content-Length;
    // true when the request was sent. The status is not judged.
    bool Get(const wchar_t* path);
    // bytes = -1: reads the whole body; otherwise reads up to bytes bytes into a buffer of
    // Content-Length + 1 bytes, refusing a request the buffer cannot hold. Returns the
    // number of bytes read (0 on failure, with no body kept).
    int32_t ReadBody(int32_t bytes);

    // The body read last, followed by a zero byte; null when there is none.
    const char* Body() const { return m_body; }
    // The Content-Length header's value, -1 when the response has none.
    int32_t ContentLength() const { return m_contentLength; }
    // HTTP status of the last request, 0 before one was sent.
    DWORD Status() const { return m_status; }

private:
    void ApplyTimeouts(HINTERNET handle) const;
    void CloseRequest();
    void FreeBody();
    bool AllocateBody(size_t bytes);
    int32_t ReadAll();
    int32_t ReadFixed(int32_t bytes);

    HINTERNET m_session = nullptr;
    HINTERNET m_connection = nullptr;
    HINTERNET m_request = nullptr;
    char* m_body = nullptr;
    int32_t m_contentLength = -1;
    DWORD m_status = 0;
    DWORD m_connectTimeoutMs = 0;  // 0: WinINet's own
    DWORD m_receiveTimeoutMs = 0;
    int32_t m_bodyLimit = INET_BODY_LIMIT;
};

// Logs a failed WinINet call as "<call>()エラー = 0x%08x : <system text>" with the last
// error as an HRESULT.
void LogInternetError(const wchar_t* call);
