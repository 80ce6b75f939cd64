/*
 * Serves connections strictly one after another on its own thread: it accepts a client, reads the
 * request head, takes the reply at the front of the queue and sends it before it accepts the next.
 * The test's thread and the server thread share the replies and requests under m_lock. A reply
 * must be queued before a client's head has been read, or that client is closed unanswered. The
 * atomic m_stop is polled while waiting for a connection, a head, a gate or a trickle gap, which
 * lets the destructor end those waits early.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <ws2tcpip.h>

#include <algorithm>

namespace
{
// The step of the polling waits, and so about how late a stop is noticed in them.
constexpr int POLL_MS = 20;
// How long a client may take to send its request head.
constexpr DWORD REQUEST_WAIT_MS = 5000;

// True also when a connection is pending on a listener or the peer has closed; false on a time-out
// and on an error.
bool WaitReadable(SOCKET socket, int milliseconds)
{
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket, &readable);
    // The microseconds hold only the part below a second: 1500 ms becomes 1 s and 500000 us.
    timeval wait = {milliseconds / 1000, (milliseconds % 1000) * 1000};
    return select(0, &readable, nullptr, nullptr, &wait) == 1;
}

// send may take fewer bytes than it is offered, so the loop goes on from where it stopped. An
// error ends it silently, as a client may hang up in the middle of a reply.
void SendAll(SOCKET socket, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size())
    {
        const int n = send(socket, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
        if (n <= 0)
            return;
        sent += static_cast<size_t>(n);
    }
}

// Closes after the peer has seen the end of the data: closing with unread input would
// reset the connection and could drop what was sent.
void CloseGracefully(SOCKET socket)
{
    // Tells the client that no more data comes, then discards its input until it closes. A client
    // that is quiet for 100 ms ends the wait, and one that keeps sending is cut off after about 5
    // s.
    shutdown(socket, SD_SEND);
    char sink[512];
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < REQUEST_WAIT_MS && WaitReadable(socket, POLL_MS * 5))
    {
        if (recv(socket, sink, sizeof(sink), 0) <= 0)
            break;
    }
    closesocket(socket);
}
}

LoopbackHttpServer::LoopbackHttpServer() : m_stop(false), m_listener(INVALID_SOCKET), m_port(0)
{
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return;
    m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (m_listener == INVALID_SOCKET)
        return;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one it was.
    address.sin_port = 0;
    int size = sizeof(address);
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(m_listener, SOMAXCONN) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    {
        closesocket(m_listener);
        m_listener = INVALID_SOCKET;
        return;
    }
    m_port = ntohs(address.sin_port);
    // Started last, since the thread uses the listener at once. On each earlier return there is no
    // thread and the port stays 0.
    m_thread = std::thread(&LoopbackHttpServer::Serve, this);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The order matters: once the thread has been joined nothing else touches m_listener or
    // m_held, so they are closed without the lock.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener != INVALID_SOCKET)
        closesocket(m_listener);
    for (SOCKET held : m_held)
        closesocket(held);
    WSACleanup();
}

void LoopbackHttpServer::Queue(const CannedReply& reply)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_replies.push_back(reply);
}

std::vector<std::string> LoopbackHttpServer::Requests() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_requests;
}

std::string LoopbackHttpServer::Response(int status, const std::string& reason, const std::string& body)
{
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Type: text/plain\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

std::string LoopbackHttpServer::ResponseWithHeaders(const std::string& headers, const std::string& body)
{
    return "HTTP/1.1 200 OK\r\n" + headers + "Connection: close\r\n\r\n" + body;
}

void LoopbackHttpServer::Serve()
{
    while (!m_stop)
    {
        if (!WaitReadable(m_listener, POLL_MS))
            continue;
        SOCKET client = accept(m_listener, nullptr, nullptr);
        if (client != INVALID_SOCKET)
            Answer(client);
    }
}

void LoopbackHttpServer::Send(SOCKET client, const CannedReply& reply)
{
    // Waits in short steps so that a stop is noticed even if the event is never set.
    while (reply.gate && !m_stop && WaitForSingleObject(reply.gate, POLL_MS) == WAIT_TIMEOUT)
    {
    }
    if (m_stop)
        return;
    if (reply.trickleMs == 0)
    {
        SendAll(client, reply.bytes);
        return;
    }
    // A trickleFrom past the end sends everything at once. With 10 bytes and trickleFrom 4, four
    // go together and six singly.
    const size_t atOnce = std::min(reply.trickleFrom, reply.bytes.size());
    SendAll(client, reply.bytes.substr(0, atOnce));
    for (size_t i = atOnce; i < reply.bytes.size() && !m_stop; ++i)
    {
        // Waits in small steps, so that stopping the server ends a trickle at once.
        const DWORD start = GetTickCount();
        while (!m_stop && GetTickCount() - start < reply.trickleMs)
            Sleep(POLL_MS);
        if (m_stop || send(client, &reply.bytes[i], 1, 0) != 1)
            return;
    }
}

void LoopbackHttpServer::Answer(SOCKET client)
{
    std::string head;
    char buffer[1024];
    const DWORD start = GetTickCount();
    // Ends at the blank line, when the client closes, on a stop or after 5 s; what has arrived by
    // then is recorded even if the head is incomplete.
    while (head.find("\r\n\r\n") == std::string::npos && !m_stop && GetTickCount() - start < REQUEST_WAIT_MS)
    {
        if (!WaitReadable(client, POLL_MS))
            continue;
        const int n = recv(client, buffer, sizeof(buffer), 0);
        if (n <= 0)
            break;
        head.append(buffer, static_cast<size_t>(n));
    }
    const size_t end = head.find("\r\n\r\n");
    CannedReply reply;
    bool canned = false;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Cuts off the blank line and any body bytes that came in the same read.
        m_requests.push_back(head.substr(0, end == std::string::npos ? head.size() : end));
        if (!m_replies.empty())
        {
            reply = m_replies.front();
            // A repeating reply stays at the front, so replies queued behind it are not reached.
            if (!reply.repeat)
                m_replies.pop_front();
            canned = true;
        }
    }
    // Sent outside the lock, so Queue and Requests do not block during a gated or trickled reply.
    if (canned && !reply.silent)
        Send(client, reply);
    // The socket is kept open until the destructor closes it.
    if (canned && (reply.silent || reply.holdOpen))
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_held.push_back(client);
        return;
    }
    CloseGracefully(client);
}
