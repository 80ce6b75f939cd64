// The update check against a real server on 127.0.0.1, with a real settings file and a
// fixed clock: which versions are offered, what a failed fetch leaves (nothing), the
// once-a-day and reminder rules, and what each answer to the prompt opens and writes.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editor/options/update/UpdateCheck.h"
#include "editor/options/update/UpdateDialog.h"
#include "editor/options/update/VersionFetch.h"
#include "library/settings/Inifile.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestWatchdog.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
const wchar_t* const CAPTION = L"Corvelnautのアップデート。";
const wchar_t* const RUNNING = L"1.3.0";
constexpr int64_t NOW = 1700000000;  // 0x6553f100
constexpr int TODAY = 14;
constexpr int64_t DAY = 86400;
const wchar_t* const ABSENT = L"(absent)";

// The version file: the version in its seven bytes, a line break, the address, a line break.
std::string VersionBody(const std::string& version, const std::string& address)
{
    std::string padded = version;
    padded.resize(7, '\0');
    return padded + "\r\n" + address + "\r\n";
}

std::string VersionReply(const std::string& version, const std::string& address = "http://127.0.0.1/dl/")
{
    return LoopbackHttpServer::Response(200, "OK", VersionBody(version, address));
}

// What a prompt showed.
struct ShownPrompt
{
    std::wstring title;
    std::wstring text;
    HWND owner;
};

// The check with the clock, the delay and the opening of pages in the test's hands.
class ScriptedUpdateCheck : public UpdateCheck_CL
{
public:
    ScriptedUpdateCheck(Inifile_CL& settings, uint16_t port) : UpdateCheck_CL(settings, L"127.0.0.1", port) {}

    Clock_ST clock = {NOW, TODAY};
    int delayDays = 0;
    DWORD deadlineMs = UPDATE_DEADLINE_MS;
    mutable std::vector<std::wstring> opened;

protected:
    Clock_ST ReadClock() const override { return clock; }
    int DelayDays() const override { return delayDays; }
    void OpenDownloadPage(const std::wstring& address) const override { opened.push_back(address); }
    DWORD DeadlineMs() const override { return deadlineMs; }
};

class UpdateCheckTest : public WindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(m_server.Port(), 0) << "the loopback server did not start";
        ResetSettings();
    }

    // A fresh, empty UTF-16LE settings file.
    void ResetSettings()
    {
        m_settings.SetPath(m_scratch.File(L"Corvelnaut.ini"));
        ASSERT_TRUE(WriteFileBytes(m_settings.GetPath(), "\xff\xfe"));
    }
    std::string SettingsBytes() const { return ReadFileBytes(m_settings.GetPath()); }
    int LastDay() const { return m_settings.GetInt(UPDATE_SECTION, UPDATE_KEY_LAST_DAY, -1); }
    std::wstring NextVersion() const { return m_settings.GetString(UPDATE_SECTION, UPDATE_KEY_NEXT_VERSION, ABSENT); }
    int64_t NextNotify() const
    {
        return static_cast<int64_t>(m_settings.GetHex64(UPDATE_SECTION, UPDATE_KEY_NEXT_NOTIFY, 0xdeadbeef));
    }
    size_t RequestCount() const { return m_server.Requests().size(); }
    // The owner of every check's prompt; a prompt nobody expects fails the test.
    HWND Owner() const { return m_owner.Window(); }
    // Answers the next prompt as a user would: IDYES with the button that goes to the site,
    // IDNO with the one that reminds later, IDCANCEL with the close box. What it showed is
    // added to m_shown.
    void AnswerNextPrompt(int answer)
    {
        m_prompts.OnNextDialog([this, answer](DialogView& view) {
            m_shown.push_back({view.Title(), view.Text(view.ItemByClass(L"Static")), GetWindow(view.Window(), GW_OWNER)});
            if (answer == IDYES)
                view.Click(view.Item(IDC_PAIR_OK));
            else if (answer == IDNO)
                view.Click(view.Item(IDC_PAIR_CANCEL));
            else
                view.Close();
        });
    }
    // A check against the port that gives up after deadline (a prompt would fail the test);
    // how long it took. What it opened is added to opened.
    DWORD TimedCheck(uint16_t port, DWORD deadline, std::vector<std::wstring>* opened = nullptr)
    {
        ScriptedUpdateCheck check(m_settings, port);
        check.deadlineMs = deadline;
        const DWORD start = GetTickCount();
        check.Check(CAPTION, RUNNING, Owner());
        if (opened)
            opened->insert(opened->end(), check.opened.begin(), check.opened.end());
        return GetTickCount() - start;
    }

    ScratchFolder m_scratch;
    LogCapture m_log;
    Inifile_CL m_settings;
    LoopbackHttpServer m_server;
    TestParentWindow m_owner;
    DialogDriver m_prompts;
    std::vector<ShownPrompt> m_shown;
};

TEST_F(UpdateCheckTest, OnlyANewerVersionIsOffered)
{
    struct Case
    {
        const wchar_t* running;
        std::string served;
        bool offered;
    };
    const Case cases[] = {
        {L"1.3.0", VersionReply("1.3.1"), true},
        {L"1.9.0", VersionReply("1.10.0"), true},
        {L"1.3.0", VersionReply("1.3.0.1"), true},
        {L"1.3.0", VersionReply("1.3.0"), false},
        {L"1.10.0", VersionReply("1.9.0"), false},
        {L"1.3.0", VersionReply("1.2.9"), false},
        {L"1.3.0", LoopbackHttpServer::Response(200, "OK", "<html><body>maintenance</body></html>\r\n"), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Utf8(c.running) + " against " + c.served.substr(c.served.find("\r\n\r\n") + 4, 7));
        ResetSettings();
        m_server.Queue({c.served});
        m_shown.clear();
        if (c.offered)
            AnswerNextPrompt(IDNO);
        ScriptedUpdateCheck check(m_settings, m_server.Port());
        EXPECT_EQ(check.Check(CAPTION, c.running, Owner()), 0);

        EXPECT_EQ(m_prompts.Pending(), 0u) << "the newer version was not offered";
        EXPECT_EQ(LastDay(), TODAY);
        EXPECT_TRUE(check.opened.empty());
        if (c.offered)
        {
            ASSERT_EQ(m_shown.size(), 1u);
            const std::wstring served = NextVersion();
            EXPECT_EQ(Utf8(m_shown[0].text), Utf8(UpdatePromptText(c.running, served)));
            EXPECT_EQ(Utf8(m_shown[0].title), Utf8(CAPTION));
            EXPECT_EQ(m_shown[0].owner, Owner());
            EXPECT_EQ(NextNotify(), NOW) << "a delay of 0 days offers the version at once";
        }
        else
        {
            EXPECT_EQ(Utf8(NextVersion()), Utf8(ABSENT));
        }
    }
    EXPECT_EQ(RequestCount(), sizeof(cases) / sizeof(cases[0]));
}

TEST_F(UpdateCheckTest, RequestAsksForTheVersionFile)
{
    m_server.Queue({VersionReply("1.3.0")});
    ScriptedUpdateCheck check(m_settings, m_server.Port());
    check.Check(CAPTION, RUNNING, Owner());
    const std::vector<std::string> requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].substr(0, requests[0].find("\r\n")), "GET /Corvelnaut/Version.txt HTTP/1.1");
    EXPECT_NE(requests[0].find("\r\nUser-Agent: Microsoft Internet"), std::string::npos) << requests[0];
}

TEST_F(UpdateCheckTest, FailedFetchWritesNothingAndAsksNothing)
{
    struct Case
    {
        const char* name;
        std::string reply;
        std::wstring logged;
    };
    const std::string newer = VersionBody("1.4.0", "http://127.0.0.1/dl/");
    char chunkSize[16];
    snprintf(chunkSize, sizeof(chunkSize), "%zx", newer.size());
    const wchar_t* const status = L"バージョン情報を取得できませんでした。HTTP status = ";
    const wchar_t* const unread = L"バージョン情報を読めませんでした。Content-Length = ";
    const Case cases[] = {
        {"404 page", LoopbackHttpServer::Response(404, "Not Found", "404 Not Found\r\nhttp://127.0.0.1/\r\n"),
         std::wstring(status) + L"404"},
        {"500 page with a version file", LoopbackHttpServer::Response(500, "Internal Server Error", newer),
         std::wstring(status) + L"500"},
        {"no Content-Length", LoopbackHttpServer::ResponseWithHeaders("", newer), std::wstring(unread) + L"-1"},
        {"chunked",
         LoopbackHttpServer::ResponseWithHeaders("Transfer-Encoding: chunked\r\n",
                                                 std::string(chunkSize) + "\r\n" + newer + "\r\n0\r\n\r\n"),
         std::wstring(unread) + L"-1"},
        {"Content-Length beyond the body",
         LoopbackHttpServer::ResponseWithHeaders("Content-Length: " + std::to_string(newer.size() + 10) + "\r\n", newer),
         std::wstring(unread) + std::to_wstring(newer.size() + 10)},
        {"negative Content-Length", LoopbackHttpServer::ResponseWithHeaders("Content-Length: -1\r\n", newer),
         std::wstring(unread) + L"-1"},
        {"Content-Length beyond the limit",
         LoopbackHttpServer::Response(200, "OK", newer + std::string(UPDATE_BODY_LIMIT, ' ')),
         std::wstring(unread) + std::to_wstring(newer.size() + UPDATE_BODY_LIMIT)},
        {"too short", LoopbackHttpServer::Response(200, "OK", "1.4.0\r\n\r\n"), L"バージョン情報が短すぎます。"},
        {"not a version", LoopbackHttpServer::Response(200, "OK", VersionBody("1.4.0\r", "http://127.0.0.1/")),
         L"バージョン情報が正しくありません。"},
        // WinINet versions either read it as a response without headers (no length) or
        // refuse it when sending: either way some failure is logged.
        {"not HTTP at all", "garbage that is no response\r\n\r\n", L""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        ResetSettings();
        const std::string before = SettingsBytes();
        const size_t requests = RequestCount();
        m_server.Queue({c.reply});
        ScriptedUpdateCheck check(m_settings, m_server.Port());
        check.Check(CAPTION, RUNNING, Owner());  // a prompt would fail the test
        EXPECT_EQ(RequestCount(), requests + 1);
        EXPECT_EQ(SettingsBytes(), before);
        EXPECT_TRUE(check.opened.empty());
        const std::vector<std::wstring> messages = log.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind(c.logged, 0), 0u) << Utf8(messages[0]);
    }
}

TEST_F(UpdateCheckTest, ServerThatFailsToAnswerEndsTheCheckWithinItsTimeOut)
{
    uint16_t closedPort;
    {
        LoopbackHttpServer gone;
        closedPort = gone.Port();
    }
    struct Case
    {
        const char* name;
        uint16_t port;
    };
    const Case cases[] = {{"never answers", m_server.Port()}, {"nobody listening", closedPort}};
    m_server.Queue({"", true});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const std::string before = SettingsBytes();
        ScriptedUpdateCheck check(m_settings, c.port);
        // A deadline no busy machine reaches: what ends the check is the request's own
        // time-out, whose error is logged (a give-up at the deadline logs another line).
        check.deadlineMs = 60000;
        check.Check(CAPTION, RUNNING, Owner());
        EXPECT_EQ(SettingsBytes(), before);
        const std::vector<std::wstring> messages = log.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].rfind(L"HttpSendRequest()エラー = 0x", 0), 0u) << Utf8(messages[0]);
    }
    EXPECT_EQ(RequestCount(), 1u);
}

TEST_F(UpdateCheckTest, ServerThatTricklesIsGivenUpAtTheDeadline)
{
    // Each byte comes well inside the time-out of one read, so only a bound on the whole
    // exchange ends it: in the headers, or in a body that announces its length honestly.
    const std::string reply = VersionReply("1.4.0");
    const size_t headerBytes = reply.find("\r\n\r\n") + 4;
    struct Case
    {
        const char* name;
        size_t trickleFrom;
    };
    const Case cases[] = {{"headers", 0}, {"body", headerBytes}};
    // Shorter than the editor's, so that a byte a second still reaches only a part of the reply.
    const DWORD deadline = 3000;
    SetTestTimeLimit(90);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const std::string before = SettingsBytes();
        {
            LoopbackHttpServer server;
            ASSERT_NE(server.Port(), 0);
            CannedReply trickle{reply};
            trickle.trickleMs = 1000;
            trickle.trickleFrom = c.trickleFrom;
            server.Queue(trickle);
            const DWORD took = TimedCheck(server.Port(), deadline);
            EXPECT_GE(took, deadline - 100);
            // The whole reply would take a minute and more; the bound leaves a busy machine
            // room beyond the deadline and its grace.
            EXPECT_LT(took, deadline + VERSION_FETCH_ABORT_GRACE_MS + 10000);
        }
        EXPECT_EQ(SettingsBytes(), before);
        EXPECT_TRUE(log.Contains(L"バージョン情報の取得を打ち切りました。"));
        // Wine's WinINet goes on reading headers on a closed handle: the abandoned fetch
        // notices only once the server has gone. Its last log line stays in this test.
        PumpUntil([&] { return log.Messages().size() >= 2; });
    }
}

TEST_F(UpdateCheckTest, AServerThatRedirectsToItselfGetsOneRequestAndNoneAfterTheGiveUp)
{
    // The server answers every request alike: the version file has moved to where it is.
    // Followed, that redirect would be asked for again and again, also after the give-up.
    struct Case
    {
        const char* name;
        bool pastTheDeadline;  // the redirect's last bytes come after the check gave up
        DWORD deadline;        // at once: one that no busy machine reaches
    };
    const Case cases[] = {{"at once", false, 60000}, {"completed after the give-up", true, 1000}};
    const DWORD trickleMs = 300;
    const size_t trickled = 6;
    SetTestTimeLimit(60);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const std::string before = SettingsBytes();
        LoopbackHttpServer server;
        ASSERT_NE(server.Port(), 0);
        CannedReply redirect{"HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:" + std::to_string(server.Port()) +
                             "/Corvelnaut/Version.txt\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"};
        redirect.repeat = true;
        if (c.pastTheDeadline)
        {
            redirect.trickleMs = trickleMs;
            redirect.trickleFrom = redirect.bytes.size() - trickled;
        }
        server.Queue(redirect);
        std::vector<std::wstring> opened;
        const DWORD took = TimedCheck(server.Port(), c.deadline, &opened);

        const std::wstring refused = L"バージョン情報を取得できませんでした。HTTP status = 302";
        if (c.pastTheDeadline)
        {
            EXPECT_GE(took, c.deadline - 100);
            EXPECT_TRUE(log.Contains(L"バージョン情報の取得を打ち切りました。"));
            // The abandoned fetch ends once its one answer is complete, and logs that end.
            EXPECT_TRUE(PumpUntil([&] { return log.Messages().size() >= 2; }, trickled * trickleMs + 3000));
        }
        else
        {
            EXPECT_LT(took, c.deadline);
            EXPECT_TRUE(log.Contains(refused));
        }
        // Time for a request that a followed redirect would send.
        Sleep(500);
        EXPECT_EQ(server.Requests().size(), 1u);
        EXPECT_EQ(SettingsBytes(), before);
        EXPECT_TRUE(opened.empty());
    }
}

TEST_F(UpdateCheckTest, BeginReturnsAtOnceAndFinishOffersWhatTheFetchBrought)
{
    TestParentWindow window;
    // The reply is held back until Begin has returned: a Begin that waited for the server
    // would return only at the deadline, having fetched nothing.
    HANDLE gate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(gate);
    CannedReply held{VersionReply("1.4.0")};
    held.gate = gate;
    m_server.Queue(held);
    ScriptedUpdateCheck check(m_settings, m_server.Port());
    // A deadline no busy machine reaches for the reply that follows the gate.
    check.deadlineMs = 60000;
    ASSERT_TRUE(check.Begin(window.Window()));
    SetEvent(gate);

    // Only the announcement is taken from the queue, as the main window's loop would.
    auto announced = [&](DWORD timeoutMs) {
        const DWORD begin = GetTickCount();
        MSG message;
        do
        {
            if (PeekMessageW(&message, window.Window(), UM_UPDATE_FETCHED, UM_UPDATE_FETCHED, PM_REMOVE))
                return true;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_POSTMESSAGE);
        } while (GetTickCount() - begin < timeoutMs);
        return false;
    };
    const bool fetched = announced(check.deadlineMs + VERSION_FETCH_ABORT_GRACE_MS);
    CloseHandle(gate);
    ASSERT_TRUE(fetched) << "the end of the fetch was not announced";

    AnswerNextPrompt(IDNO);
    EXPECT_EQ(check.Finish(CAPTION, RUNNING, window.Window()), 0);
    EXPECT_EQ(m_prompts.Pending(), 0u) << "the newer version was not offered";
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_EQ(m_shown[0].owner, window.Window());
    EXPECT_EQ(LastDay(), TODAY);
    EXPECT_EQ(Utf8(NextVersion()), "1.4.0");

    // A check that is not due starts nothing and announces nothing.
    EXPECT_FALSE(check.Begin(window.Window()));
    EXPECT_FALSE(announced(300));
    EXPECT_EQ(RequestCount(), 1u);
}

// The prompt is modal to a window: with none, or over one a dialog or a job has disabled,
// nothing is asked and the next start asks again.
TEST_F(UpdateCheckTest, NoPromptOpensWithoutAnOwnerOrOverOneThatIsDisabled)
{
    const struct
    {
        const char* name;
        bool owned;
    } cases[] = {{"no owner", false}, {"a disabled owner", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetSettings();
        LogCapture log;
        const size_t requests = RequestCount();
        m_server.Queue({VersionReply("1.4.0")});
        ScriptedUpdateCheck check(m_settings, m_server.Port());
        EnableWindow(Owner(), !c.owned);
        // A prompt would fail the test: none may open.
        check.Check(CAPTION, RUNNING, c.owned ? Owner() : nullptr);
        EXPECT_EQ(IsWindowEnabled(Owner()) != FALSE, !c.owned);
        EXPECT_EQ(LastDay(), -1) << "asked again at the next start";
        EXPECT_EQ(RequestCount(), requests + 1);
        EXPECT_TRUE(log.Contains(L"アップデートの案内を見送りました。バージョン = 1.4.0"));
    }
    EnableWindow(Owner(), TRUE);
}

TEST_F(UpdateCheckTest, ChecksAtMostOnceADayUnlessForced)
{
    struct Case
    {
        const char* name;
        int force;
        int notify;
        int lastDay;
        const char* served;
        int delayDays;
        bool fetched;
        bool offered;
    };
    const Case cases[] = {
        {"checked today", 0, 0, TODAY, "1.4.0", 0, false, false},
        {"checked on another day", 0, 0, TODAY - 1, "1.4.0", 0, true, true},
        {"switched off", 1, 1, 0, "1.4.0", 0, false, false},
        {"force 2 checks again but offers only newer", 2, 0, TODAY, "1.3.0", 0, true, false},
        {"force 2 offers a newer version", 2, 0, TODAY, "1.4.0", 0, true, true},
        {"force 1 offers even the same version", 1, 0, TODAY, "1.3.0", 0, true, true},
        {"force 1 still waits out a newer version's delay", 1, 0, TODAY, "1.4.0", 2, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetSettings();
        m_settings.WriteInt(c.force, UPDATE_SECTION, UPDATE_KEY_FORCE);
        m_settings.WriteInt(c.notify, UPDATE_SECTION, UPDATE_KEY_NOTIFY);
        m_settings.WriteInt(c.lastDay, UPDATE_SECTION, UPDATE_KEY_LAST_DAY);
        const size_t requests = RequestCount();
        if (c.fetched)
            m_server.Queue({VersionReply(c.served)});
        if (c.offered)
            AnswerNextPrompt(IDCANCEL);
        ScriptedUpdateCheck check(m_settings, m_server.Port());
        check.delayDays = c.delayDays;
        check.Check(CAPTION, RUNNING, Owner());
        EXPECT_EQ(RequestCount(), requests + (c.fetched ? 1 : 0));
        EXPECT_EQ(m_prompts.Pending(), 0u) << "nothing was offered";
        // A prompt closed without an answer leaves the day alone, so the next start asks again.
        EXPECT_EQ(LastDay(), c.fetched && !c.offered ? TODAY : c.lastDay);
        EXPECT_EQ(m_settings.GetInt(UPDATE_SECTION, UPDATE_KEY_FORCE, -1), c.force) << "force is never written";
    }
}

TEST_F(UpdateCheckTest, ReminderDelayRunsFromTheFirstSightOfAVersion)
{
    ScriptedUpdateCheck check(m_settings, m_server.Port());
    check.delayDays = 3;
    auto startOn = [&](int days, const char* served, int answer) {
        check.clock = {NOW + days * DAY, TODAY + days};
        if (served)
            m_server.Queue({VersionReply(served)});
        if (answer)
            AnswerNextPrompt(answer);
        const size_t requests = RequestCount();
        check.Check(CAPTION, RUNNING, Owner());
        EXPECT_EQ(RequestCount(), requests + (served ? 1 : 0));
        EXPECT_EQ(m_prompts.Pending(), 0u) << "the version was not offered";
    };

    // First sight: the delay starts, only the day is noted.
    startOn(0, "1.4.0", 0);
    EXPECT_EQ(Utf8(NextVersion()), "1.4.0");
    EXPECT_EQ(Utf8(m_settings.GetString(UPDATE_SECTION, UPDATE_KEY_NEXT_NOTIFY, L"")), "00000000:6557e580");
    EXPECT_EQ(NextNotify(), NOW + 3 * DAY);
    EXPECT_EQ(LastDay(), TODAY);
    // Later the same day: no second check.
    startOn(0, nullptr, 0);
    // While waiting, the delay is not restarted by the same version.
    check.delayDays = 5;
    startOn(1, "1.4.0", 0);
    EXPECT_EQ(NextNotify(), NOW + 3 * DAY);
    EXPECT_EQ(LastDay(), TODAY + 1);
    // Due: offered; "remind later" notes the day.
    startOn(3, "1.4.0", IDNO);
    EXPECT_EQ(LastDay(), TODAY + 3);
    startOn(3, nullptr, 0);
    // Offered again the next day; closed without an answer it is offered again at the next start.
    startOn(4, "1.4.0", IDCANCEL);
    EXPECT_EQ(LastDay(), TODAY + 3);
    startOn(4, "1.4.0", IDNO);
    EXPECT_EQ(LastDay(), TODAY + 4);
    // A newer version than the one waited for restarts the delay.
    check.delayDays = 2;
    startOn(5, "1.5.0", 0);
    EXPECT_EQ(Utf8(NextVersion()), "1.5.0");
    EXPECT_EQ(NextNotify(), NOW + 7 * DAY);
    startOn(7, "1.5.0", IDNO);
    EXPECT_TRUE(check.opened.empty());
}

TEST_F(UpdateCheckTest, OnlyAWebAddressIsOpened)
{
    struct Case
    {
        const char* name;
        std::string address;
        int answer;
        const wchar_t* opened;  // null: nothing
        int lastDay;
    };
    const Case cases[] = {
        {"go to the site", "https://127.0.0.1/dl/1.4.0.html", IDYES, L"https://127.0.0.1/dl/1.4.0.html", -1},
        {"address cut at a zero byte", std::string("http://127.0.0.1/dl/\0c:\\x.exe", 30), IDYES,
         L"http://127.0.0.1/dl/", -1},
        {"remind later", "http://127.0.0.1/dl/", IDNO, nullptr, TODAY},
        {"closed", "http://127.0.0.1/dl/", IDCANCEL, nullptr, -1},
        {"a program", "c:\\windows\\system32\\calc.exe", IDYES, nullptr, -1},
        {"a file address", "file:///c:/setup.exe", IDYES, nullptr, -1},
        {"a script", "javascript:alert(1)", IDYES, nullptr, -1},
        {"a quote that would end the argument", "http://127.0.0.1/\" --x", IDYES, nullptr, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetSettings();
        LogCapture log;
        m_server.Queue({VersionReply("1.4.0", c.address)});
        AnswerNextPrompt(c.answer);
        ScriptedUpdateCheck check(m_settings, m_server.Port());
        check.Check(CAPTION, RUNNING, Owner());
        EXPECT_EQ(m_prompts.Pending(), 0u);
        EXPECT_EQ(LastDay(), c.lastDay);
        if (c.opened)
        {
            ASSERT_EQ(check.opened.size(), 1u);
            EXPECT_EQ(Utf8(check.opened[0]), Utf8(c.opened));
        }
        else
        {
            EXPECT_TRUE(check.opened.empty());
        }
        // A refused address is logged; nothing else is.
        EXPECT_EQ(log.Messages().size(), c.answer == IDYES && !c.opened ? 1u : 0u);
    }
}

TEST_F(UpdateCheckTest, WithAnOwnerTheDialogAsksAndNoSecondCheckStartsMeanwhile)
{
    ScriptedUpdateCheck check(m_settings, m_server.Port());
    m_server.Queue({VersionReply("1.4.0", "http://127.0.0.1/dl/")});
    m_server.Queue({VersionReply("1.4.0", "http://127.0.0.1/dl/")});

    // Closed with the window's close button: nothing is written.
    {
        m_prompts.OnNextDialog([&](DialogView& view) {
            EXPECT_EQ(GetWindow(view.Window(), GW_OWNER), Owner());
            EXPECT_NE(view.ItemByText(L"　サイトへ移動する　"), nullptr);
            EXPECT_TRUE(UpdateCheck_CL::IsBusy());
            // A second check while the prompt is open does nothing at all.
            ScriptedUpdateCheck second(m_settings, m_server.Port());
            second.Check(CAPTION, RUNNING, Owner());
            view.Close();
        });
        check.Check(CAPTION, RUNNING, Owner());
        EXPECT_EQ(m_prompts.Done(), 1u);
        EXPECT_EQ(RequestCount(), 1u);
        EXPECT_FALSE(UpdateCheck_CL::IsBusy());
        EXPECT_EQ(LastDay(), -1);
    }
    // The next start asks again; going to the site opens the page.
    {
        AnswerNextPrompt(IDYES);
        check.Check(CAPTION, RUNNING, Owner());
        EXPECT_EQ(m_prompts.Done(), 2u);
        EXPECT_EQ(RequestCount(), 2u);
        ASSERT_EQ(check.opened.size(), 1u);
        EXPECT_EQ(Utf8(check.opened[0]), "http://127.0.0.1/dl/");
    }
}
}
