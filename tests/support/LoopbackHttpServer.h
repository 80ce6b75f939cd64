#pragma once
// A tiny HTTP server on 127.0.0.1 for tests of the HTTP client and the update check. It
// listens on a free port on a thread of its own and answers each connection, in order,
// with the next canned reply: bytes sent exactly as given (so replies may lie about their
// length or stop short), at once or trickled, then the connection is closed or held open
// until the server stops. A connection beyond the canned replies is read and closed
// without an answer, unless the last reply repeats.
#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct CannedReply
{
    std::string bytes;
    // Send nothing at all: the client waits until its own time-out.
    bool silent = false;
    // Keep the connection open after the bytes, so the client cannot see the end.
    bool holdOpen = false;
    // Above 0: the bytes from trickleFrom on go one at a time, this many milliseconds
    // apart (each gap well inside a client's time-out for one read).
    DWORD trickleMs = 0;
    size_t trickleFrom = 0;
    // Answer every later connection with this reply too: a server that answers alike
    // however often it is asked (one that redirects to itself).
    bool repeat = false;
    // Not null: nothing is sent until this event is set (or the server stops), so that a
    // test knows the client cannot have had the reply before then.
    HANDLE gate = nullptr;
};

class LoopbackHttpServer
{
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // The port listened on; 0 when the server could not start.
    uint16_t Port() const { return m_port; }
    void Queue(const CannedReply& reply);
    // Requests received so far: the request line and header lines, up to the blank line.
    std::vector<std::string> Requests() const;

    // A complete response: status line, Content-Length of the body, "Connection: close".
    static std::string Response(int status, const std::string& reason, const std::string& body);
    // A 200 response whose headers are given whole (each line ending in CR LF), then the body.
    static std::string ResponseWithHeaders(const std::string& headers, const std::string& body);

private:
    void Serve();
    void Answer(SOCKET client);
    void Send(SOCKET client, const CannedReply& reply);

    std::atomic<bool> m_stop;
    SOCKET m_listener;
    uint16_t m_port;
    mutable std::mutex m_lock;
    std::deque<CannedReply> m_replies;
    std::vector<std::string> m_requests;
    std::vector<SOCKET> m_held;
    std::thread m_thread;
};
