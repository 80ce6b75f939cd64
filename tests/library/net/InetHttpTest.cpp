// The HTTP client against a real server on 127.0.0.1: status and Content-Length, both ways
// of reading the body, the bounds on what a response can make it allocate, and failures
// (no answer, no server, no session) logged once with the failing call's name.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "library/net/InetHttp.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// Short time-outs keep the tests of a silent server quick.
constexpr DWORD TEST_TIMEOUT_MS = 1000;

class InetHttpTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(m_server.Port(), 0) << "the loopback server did not start"; }

    // Opens a session into http, connects to the loopback server and sends GET path.
    bool Request(InetHttp_CL& http, const wchar_t* path = L"/file")
    {
        HINTERNET session = InternetOpenW(L"test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
        if (!session)
            return false;
        http.SetSession(session);
        http.SetTimeouts(TEST_TIMEOUT_MS, TEST_TIMEOUT_MS);
        if (!http.Connect(L"127.0.0.1", m_server.Port()))
            return false;
        return http.Get(path);
    }

    bool StartsWith(const std::wstring& text, const std::wstring& prefix)
    {
        return text.compare(0, prefix.size(), prefix) == 0;
    }

    LogCapture m_log;
    LoopbackHttpServer m_server;
};

TEST_F(InetHttpTest, StatusAndContentLengthComeFromTheResponse)
{
    struct Case
    {
        const char* name;
        std::string reply;
        DWORD status;
        int32_t contentLength;
    };
    const Case cases[] = {
        {"ok", LoopbackHttpServer::Response(200, "OK", "1.3.0"), 200, 5},
        {"not found", LoopbackHttpServer::Response(404, "Not Found", "404 Not Found page"), 404, 18},
        {"server error", LoopbackHttpServer::Response(500, "Internal Server Error", ""), 500, 0},
        {"no length", LoopbackHttpServer::ResponseWithHeaders("", "abc"), 200, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_server.Queue({c.reply});
        InetHttp_CL http;
        EXPECT_EQ(http.Status(), 0u);
        ASSERT_TRUE(Request(http));
        EXPECT_EQ(http.Status(), c.status);
        EXPECT_EQ(http.ContentLength(), c.contentLength);
    }
    const std::vector<std::string> requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].substr(0, 15), "GET /file HTTP/");
    EXPECT_TRUE(m_log.Messages().empty());
}

TEST_F(InetHttpTest, FixedReadKeepsTheBodyBehindAZeroByte)
{
    m_server.Queue({LoopbackHttpServer::Response(200, "OK", std::string("1.3.0\0\r\nhttp://x/\r\n", 19))});
    InetHttp_CL http;
    ASSERT_TRUE(Request(http));
    ASSERT_EQ(http.ReadBody(19), 19);
    ASSERT_NE(http.Body(), nullptr);
    EXPECT_EQ(std::string(http.Body(), 20), std::string("1.3.0\0\r\nhttp://x/\r\n\0", 20));

    // A body that arrives in pieces is gathered whole.
    CannedReply pieces{LoopbackHttpServer::Response(200, "OK", "0123456789abcdefghij")};
    pieces.trickleMs = 20;
    pieces.trickleFrom = pieces.bytes.size() - 20;
    m_server.Queue(pieces);
    ASSERT_TRUE(Request(http));
    ASSERT_EQ(http.ReadBody(20), 20);
    EXPECT_EQ(std::string(http.Body()), "0123456789abcdefghij");

    // A truncated body delivers what came; the buffer still ends at Content-Length.
    m_server.Queue({"HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n" + std::string(40, 'x')});
    ASSERT_TRUE(Request(http));
    ASSERT_EQ(http.ReadBody(100), 40);
    EXPECT_EQ(std::string(http.Body()), std::string(40, 'x'));
    EXPECT_EQ(http.Body()[100], '\0');
}

TEST_F(InetHttpTest, FixedReadTheBufferCannotHoldIsRefused)
{
    struct Case
    {
        const char* name;
        std::string reply;
        int32_t asked;
    };
    const std::string small = LoopbackHttpServer::Response(200, "OK", "0123456789");
    const Case cases[] = {
        {"more than Content-Length", small, 11},
        {"negative", small, -2},
        {"no Content-Length", LoopbackHttpServer::ResponseWithHeaders("", "0123456789"), 5},
        {"Content-Length beyond the limit",
         LoopbackHttpServer::Response(200, "OK", std::string(INET_BODY_LIMIT + 1, 'y')), INET_BODY_LIMIT + 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_server.Queue({c.reply});
        InetHttp_CL http;
        ASSERT_TRUE(Request(http));
        EXPECT_EQ(http.ReadBody(c.asked), 0);
        EXPECT_EQ(http.Body(), nullptr);
    }
}

TEST_F(InetHttpTest, ReadingEverythingGathersAllPiecesUpToTheLimit)
{
    // Larger than one piece, so that several reads are gathered.
    std::string large(INET_READ_PIECE * 5 / 2, '\0');
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 7 + i / 4096);
    m_server.Queue({LoopbackHttpServer::ResponseWithHeaders("", large)});
    m_server.Queue({LoopbackHttpServer::ResponseWithHeaders("", large)});

    InetHttp_CL roomy;
    roomy.SetBodyLimit(static_cast<int32_t>(INET_READ_PIECE * 4));
    ASSERT_TRUE(Request(roomy));
    ASSERT_EQ(roomy.ContentLength(), -1);
    ASSERT_EQ(roomy.ReadBody(-1), static_cast<int32_t>(large.size()));
    EXPECT_TRUE(std::string(roomy.Body(), large.size()) == large) << "the gathered body differs";
    EXPECT_EQ(roomy.Body()[large.size()], '\0');

    InetHttp_CL bounded;
    ASSERT_TRUE(Request(bounded));
    EXPECT_EQ(bounded.ReadBody(-1), 0);
    EXPECT_EQ(bounded.Body(), nullptr);
}

TEST_F(InetHttpTest, ReadThatFailsAfterTheFirstPieceLeavesNoBody)
{
    // The first bytes arrive, then the server goes quiet: the next read runs into the time-out.
    m_server.Queue({LoopbackHttpServer::ResponseWithHeaders("", "first piece"), false, true});
    InetHttp_CL http;
    ASSERT_TRUE(Request(http));
    EXPECT_EQ(http.ReadBody(-1), 0);
    EXPECT_EQ(http.Body(), nullptr);
    const std::vector<std::wstring> messages = m_log.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(StartsWith(messages[0], L"InternetReadFile()エラー = 0x")) << Utf8(messages[0]);
}

TEST_F(InetHttpTest, EachFailureIsLoggedOnceWithTheCallsName)
{
    struct Case
    {
        const char* name;
        bool listening;
        bool session;
        std::wstring logged;
        bool connected;
    };
    // A port that was free a moment ago: nobody listens there.
    uint16_t closedPort;
    {
        LoopbackHttpServer gone;
        closedPort = gone.Port();
    }
    const Case cases[] = {
        {"server never answers", true, true, L"HttpSendRequest()エラー = 0x", true},
        {"nobody listening", false, true, L"HttpSendRequest()エラー = 0x", true},
        {"no session", true, false, L"InternetConnect()エラー = 0x", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        if (c.listening && c.session)
            m_server.Queue({"", true});
        InetHttp_CL http;
        http.SetTimeouts(TEST_TIMEOUT_MS, TEST_TIMEOUT_MS);
        if (c.session)
            http.SetSession(InternetOpenW(L"test", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
        const DWORD start = GetTickCount();
        HINTERNET connection = http.Connect(L"127.0.0.1", c.listening ? m_server.Port() : closedPort);
        EXPECT_EQ(connection != nullptr, c.connected);
        if (connection)
        {
            EXPECT_FALSE(http.Get(L"/file"));
        }
        // Without the time-outs the wait would last as long as the silent server: the bound
        // leaves a busy machine room.
        EXPECT_LT(GetTickCount() - start, TEST_TIMEOUT_MS * 20) << "the time-out did not bound the wait";
        EXPECT_EQ(http.Status(), 0u);
        const std::vector<std::wstring> messages = log.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(StartsWith(messages[0], c.logged)) << Utf8(messages[0]);
    }
}
}

TEST_F(InetHttpTest, ARedirectIsTheAnswerAndNoFurtherRequestIsSent)
{
    struct Case
    {
        const char* name;
        int status;
        std::string location;  // "self" is the address of the request itself
    };
    const Case cases[] = {
        {"moved for good to itself", 301, "self"},
        {"found elsewhere", 302, "/elsewhere"},
        {"see other", 303, "/elsewhere"},
        {"temporary to itself", 307, "self"},
        {"permanent elsewhere", 308, "/elsewhere"},
    };
    const std::string self = "http://127.0.0.1:" + std::to_string(m_server.Port()) + "/file";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string location = c.location == "self" ? self : c.location;
        m_server.Queue({"HTTP/1.1 " + std::to_string(c.status) + " Redirect\r\nLocation: " + location +
                        "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"});
        // What a followed redirect would get.
        m_server.Queue({LoopbackHttpServer::Response(200, "OK", "1.3.0")});
        const size_t before = m_server.Requests().size();
        InetHttp_CL http;
        ASSERT_TRUE(Request(http));
        EXPECT_EQ(http.Status(), static_cast<DWORD>(c.status));
        const std::vector<std::string> requests = m_server.Requests();
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back().substr(0, 15), "GET /file HTTP/");
        // The reply a redirect would have fetched is still waiting: take it out of the way.
        InetHttp_CL next;
        ASSERT_TRUE(Request(next));
        EXPECT_EQ(next.Status(), 200u);
    }
    EXPECT_TRUE(m_log.Messages().empty());
}
