/*
 * These tests write lines through WriteLog into a file of a scratch folder and read them back as
 * raw bytes, so encoding, byte-order mark and line ends are checked along with the text.
 * ReadLogLines turns the bytes into lines, and ParsePrefix and Ticks turn a line's timestamp into
 * a number that can be compared with the clock. SetFileSize, FileSize and ReadTail serve the size
 * limit test, which needs a file of about 32 MiB without writing or loading it whole. The last two
 * tests need no file and check the text made for system error codes.
 */
#include "library/log/LogFile.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <thread>
#include <vector>

namespace
{
// The timestamp takes 23 characters and the separator " : " takes 3. Tests cut this many
// characters off a line to get at the message.
constexpr size_t PREFIX_CHARS = 26;  // "yyyy/mm/dd hh:mm:ss.mmm : "

// The file's text after its byte-order mark, split into lines at CR LF; false when
// the file does not start with exactly one mark or does not end with CR LF.
bool ReadLogLines(const std::wstring& path, std::vector<std::wstring>& lines)
{
    const std::string bytes = ReadFileBytes(path);
    // An odd byte count would leave half a UTF-16 unit, and the loop below reads bytes in pairs,
    // so it is refused here.
    if (bytes.size() < 2 || bytes.size() % 2 != 0 || bytes.compare(0, 2, "\xff\xfe") != 0)
        return false;
    std::wstring text;
    // The low byte comes first. Going through unsigned char keeps a byte of 0x80 or more from
    // being sign-extended and spoiling the other half.
    for (size_t i = 2; i < bytes.size(); i += 2)
        text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    // A second mark would mean that a later write began the file anew in the middle of it.
    if (text.find(L'\xfeff') != std::wstring::npos)
        return false;
    lines.clear();
    size_t start = 0;
    // A file holding nothing but the mark passes with no lines, so callers check the number of
    // lines themselves.
    while (start < text.size())
    {
        const size_t end = text.find(L"\r\n", start);
        // Text left over without CR LF is a line written in part.
        if (end == std::wstring::npos)
            return false;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return true;
}

// Parses the timestamp prefix; false when the line does not begin with one.
bool ParsePrefix(const std::wstring& line, SYSTEMTIME& time)
{
    // The length check comes first because the loop and the substr calls below index up to the
    // prefix's end.
    if (line.size() < PREFIX_CHARS || line.compare(PREFIX_CHARS - 3, 3, L" : ") != 0)
        return false;
    for (size_t i = 0; i < PREFIX_CHARS - 3; ++i)
    {
        const wchar_t expected = L"dddd/dd/dd dd:dd:dd.ddd"[i];
        // A 'd' in the pattern accepts a digit; other pattern characters must match exactly. After
        // this check the stoi calls cannot meet text they would throw on.
        if (expected == L'd' ? !iswdigit(line[i]) : line[i] != expected)
            return false;
    }
    time = {};
    time.wYear = static_cast<WORD>(std::stoi(line.substr(0, 4)));
    time.wMonth = static_cast<WORD>(std::stoi(line.substr(5, 2)));
    time.wDay = static_cast<WORD>(std::stoi(line.substr(8, 2)));
    time.wHour = static_cast<WORD>(std::stoi(line.substr(11, 2)));
    time.wMinute = static_cast<WORD>(std::stoi(line.substr(14, 2)));
    time.wSecond = static_cast<WORD>(std::stoi(line.substr(17, 2)));
    time.wMilliseconds = static_cast<WORD>(std::stoi(line.substr(20, 3)));
    return true;
}

// Gives the time as a count of 100-nanosecond units, 10000 to the millisecond, so that two times
// compare as plain numbers. A date that does not exist gives 0, which then fails a lower bound
// taken from the clock.
uint64_t Ticks(const SYSTEMTIME& time)
{
    FILETIME file;
    if (!SystemTimeToFileTime(&time, &file))
        return 0;
    return (static_cast<uint64_t>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
}

// Local time is converted as if it were UTC. That does no harm here, because the stamps it is
// compared with go through the same conversion.
uint64_t LocalTicksNow()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return Ticks(now);
}

// Grows or shrinks the file to exactly size bytes without writing them.
bool SetFileSize(const std::wstring& path, int64_t size)
{
    // OPEN_ALWAYS creates a missing file, which the limit test relies on after deleting the old
    // one.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER position;
    position.QuadPart = size;
    // Moving the pointer does not change the size; SetEndOfFile then makes the pointer's position
    // the end.
    const bool done = SetFilePointerEx(file, position, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return done;
}

// Reads the size without opening the file. The result is -1 when the attributes cannot be read, so
// it cannot be mistaken for an empty file.
int64_t FileSize(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The bytes from offset to the end of the file.
std::string ReadTail(const std::wstring& path, int64_t offset)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::string();
    LARGE_INTEGER position;
    position.QuadPart = offset;
    // At most 4096 bytes are returned, far more than the 64 the limit test asks for.
    std::string tail(4096, '\0');
    DWORD got = 0;
    // Any failure leaves a count of 0 and so gives an empty string, which the caller's size check
    // turns into a test failure.
    if (!SetFilePointerEx(file, position, nullptr, FILE_BEGIN) ||
        !ReadFile(file, &tail[0], static_cast<DWORD>(tail.size()), &got, nullptr))
        got = 0;
    CloseHandle(file);
    tail.resize(got);
    return tail;
}

// Googletest builds a new fixture for each test, so each starts with its own scratch folder, no
// log file and the default limit.
class LogFileTest : public testing::Test
{
protected:
    LogFileTest() { m_log.path = m_scratch.File(L"log.txt"); }

    ScratchFolder m_scratch;
    LogFile_ST m_log;
};

TEST_F(LogFileTest, ProcessLogStartsWithTheSizeLimitAndNoPath)
{
    // 33554432 is 32 * 1024 * 1024. The number is written out so that a change of LOG_MAX_BYTES is
    // noticed here.
    EXPECT_EQ(g_LogFile.maxBytes, 33554432);
    EXPECT_EQ(LogFile_ST().maxBytes, LOG_MAX_BYTES);
    EXPECT_TRUE(g_LogFile.path.empty());
}

TEST_F(LogFileTest, LinesFollowOneByteOrderMark)
{
    const uint64_t before = LocalTicksNow();
    WriteLog(m_log, L"first %d", 1);
    // In this wide format %ls takes a wide string and %s a narrow one.
    WriteLog(m_log, L"second %ls %s", L"\u65e5\u672c", "narrow");
    const uint64_t after = LocalTicksNow();

    std::vector<std::wstring> lines;
    ASSERT_TRUE(ReadLogLines(m_log.path, lines));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(PREFIX_CHARS), L"first 1");
    EXPECT_EQ(lines[1].substr(PREFIX_CHARS), L"second \u65e5\u672c narrow");
    // The two clock readings enclose both calls, so a stamp written in UTC would fall outside them
    // wherever the local zone has an offset.
    for (const std::wstring& line : lines)
    {
        SYSTEMTIME stamp;
        ASSERT_TRUE(ParsePrefix(line, stamp)) << testing::PrintToString(line);
        // Local time, to the millisecond.
        EXPECT_GE(Ticks(stamp), before - before % 10000);
        EXPECT_LE(Ticks(stamp), after);
    }
}

TEST_F(LogFileTest, EmptyMessageGivesThePrefixAlone)
{
    WriteLog(m_log, L"");
    std::vector<std::wstring> lines;
    ASSERT_TRUE(ReadLogLines(m_log.path, lines));
    ASSERT_EQ(lines.size(), 1u);
    // The blank after the colon belongs to the prefix and stays even when nothing follows it.
    EXPECT_EQ(lines[0].size(), PREFIX_CHARS);
    SYSTEMTIME stamp;
    EXPECT_TRUE(ParsePrefix(lines[0], stamp));
}

TEST_F(LogFileTest, LongMessageIsCut)
{
    const std::wstring longText(5000, L'x');
    WriteLog(m_log, L"%ls", longText.c_str());
    // The two calls pin the limit from both sides: 5000 characters come back as 1039, and a
    // message of exactly 1039 loses nothing.
    WriteLog(m_log, L"%ls", longText.substr(0, 1039).c_str());
    std::vector<std::wstring> lines;
    ASSERT_TRUE(ReadLogLines(m_log.path, lines));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(PREFIX_CHARS), longText.substr(0, 1039));
    EXPECT_EQ(lines[1].substr(PREFIX_CHARS), longText.substr(0, 1039));
}

TEST_F(LogFileTest, ControlCharactersOfTheArgumentsAreEscapedOnTheirLine)
{
    // Names from files, archives and servers: none may start a line of its own.
    struct Case
    {
        std::wstring name;
        std::wstring logged;
    };
    const Case cases[] = {
        {L"group\r\n[VERSION]", L"group\\x0D\\x0A[VERSION]"},
        {L"a\nb\rc\td", L"a\\x0Ab\\x0Dc\\x09d"},
        {L"\x1b[2Jx\x7f", L"\\x1B[2Jx\\x7F"},
        {L"next\x85line", L"next\\x85line"},
        {L"line\u2028para\u2029end", L"line\\u2028para\\u2029end"},
        {L"\u65e5\u672c \u00a0 ~", L"\u65e5\u672c \u00a0 ~"},
    };
    for (const Case& c : cases)
        WriteLog(m_log, L"name = \"%ls\"", c.name.c_str());
    std::vector<std::wstring> lines;
    ASSERT_TRUE(ReadLogLines(m_log.path, lines));
    // One line per name shows that no CR LF got through. A lone CR or LF would not split a line
    // here, but the comparison below would find it.
    ASSERT_EQ(lines.size(), sizeof(cases) / sizeof(cases[0]));
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].substr(PREFIX_CHARS), L"name = \"" + cases[i].logged + L"\"");
}

TEST_F(LogFileTest, LineBreaksOpeningTheFormatStandAndEscapesAreNeverCut)
{
    // The blank line before a start stays; a break an argument brings is escaped.
    WriteLog(m_log, L"\r\n%ls", L"start\r\n");
    // A message of exactly the room left, and one whose last escape would not fit.
    const std::wstring fill(1035, L'x');
    // The escape \x0D takes four characters: 1035 + 4 = 1039 just fits. With one more x it would
    // need 1040, so the whole escape is dropped rather than part of it. The CR stands in the
    // format itself, but not at its beginning, and is therefore escaped.
    WriteLog(m_log, L"%ls\r", fill.c_str());
    WriteLog(m_log, L"%ls\r", (fill + L"x").c_str());
    std::vector<std::wstring> lines;
    ASSERT_TRUE(ReadLogLines(m_log.path, lines));
    // Three calls give four lines, since the CR LF opening the first format ends a line holding
    // just the prefix. The text after it stands on a line without a prefix.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].size(), PREFIX_CHARS);
    EXPECT_EQ(lines[1], L"start\\x0D\\x0A");
    EXPECT_EQ(lines[2].substr(PREFIX_CHARS), fill + L"\\x0D");
    EXPECT_EQ(lines[3].substr(PREFIX_CHARS), fill + L"x");
}

TEST_F(LogFileTest, FileAtTheLimitGrowsAndOneByteMoreIsEmptiedFirst)
{
    struct Case
    {
        int64_t startSize;
        bool emptied;
    };
    // The size is judged before the new line is added, and exactly the limit still counts as
    // within it. A file may therefore end up longer than the limit by what was last written.
    const Case cases[] = {{LOG_MAX_BYTES - 1, false}, {LOG_MAX_BYTES, false}, {LOG_MAX_BYTES + 1, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.startSize);
        // Deleting first makes the resized file consist of zero bytes, which the check of the old
        // content below depends on.
        DeleteFileW(m_log.path.c_str());
        ASSERT_TRUE(SetFileSize(m_log.path, c.startSize));
        WriteLog(m_log, L"cap");
        // 26 + 3 + 2 characters at two bytes each are 62 bytes. No mark is counted, because a file
        // that already has content gets none.
        const int64_t lineBytes = (PREFIX_CHARS + 3 + 2) * 2;
        if (c.emptied)
        {
            std::vector<std::wstring> lines;
            // ReadLogLines insists on a mark, so this also shows that an emptied file is given a
            // new one.
            ASSERT_TRUE(ReadLogLines(m_log.path, lines));
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].substr(PREFIX_CHARS), L"cap");
        }
        else
        {
            ASSERT_EQ(FileSize(m_log.path), c.startSize + lineBytes);
            // Starting two bytes early yields 2 + 62 = 64 bytes, the first two from before the
            // write.
            const std::string tail = ReadTail(m_log.path, c.startSize - 2);
            ASSERT_EQ(tail.size(), static_cast<size_t>(lineBytes + 2));
            EXPECT_EQ(tail.substr(0, 2), std::string(2, '\0')) << "the old content is kept";
            // The length is given because the text contains zero bytes, at which a plain C string
            // would end.
            EXPECT_EQ(tail.substr(tail.size() - 10), std::string("c\0a\0p\0\r\0\n\0", 10));
        }
    }
}

TEST_F(LogFileTest, SmallLimitRestartsTheFile)
{
    // A line takes (26 + 6 + 2) * 2 = 68 bytes, and the first adds 2 for the mark. The second call
    // finds 70 bytes and appends; the third finds 138 and empties the file, leaving its own line.
    m_log.maxBytes = 100;
    for (int i = 0; i < 3; ++i)
        WriteLog(m_log, L"line %d", i);  // 70 bytes, then 138: past the limit after the second line
    std::vector<std::wstring> lines;
    ASSERT_TRUE(ReadLogLines(m_log.path, lines));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(PREFIX_CHARS), L"line 2");
}

TEST_F(LogFileTest, FileRemovedBetweenLinesIsStartedAgain)
{
    WriteLog(m_log, L"before");
    ASSERT_TRUE(DeleteFileW(m_log.path.c_str()));
    // The new file needs a mark of its own, or ReadLogLines refuses it.
    WriteLog(m_log, L"after");
    std::vector<std::wstring> lines;
    ASSERT_TRUE(ReadLogLines(m_log.path, lines));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(PREFIX_CHARS), L"after");
}

TEST_F(LogFileTest, UnusableTargetsAreSilent)
{
    LogFile_ST noPath;
    WriteLog(noPath, L"lost");
    LogFile_ST noFolder;
    noFolder.path = m_scratch.File(L"missing\\log.txt");
    WriteLog(noFolder, L"lost");
    // The missing folder is not created on the way either, or the file could exist.
    EXPECT_EQ(GetFileAttributesW(noFolder.path.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(LogFileTest, ThreadsWritingAtOnceKeepEveryLineWhole)
{
    constexpr int THREADS = 4;
    constexpr int LINES = 200;
    std::vector<std::thread> writers;
    // The thread number is captured by value because t changes while the threads run.
    for (int t = 0; t < THREADS; ++t)
        writers.emplace_back([this, t] {
            for (int i = 0; i < LINES; ++i)
                WriteLog(m_log, L"thread %d line %03d", t, i);
        });
    // Joining before the file is read makes the count below final, and no thread may outlive the
    // fixture whose m_log it uses.
    for (std::thread& writer : writers)
        writer.join();

    std::vector<std::wstring> lines;
    ASSERT_TRUE(ReadLogLines(m_log.path, lines));
    ASSERT_EQ(lines.size(), static_cast<size_t>(THREADS * LINES));
    // Holds the line number expected next from each thread. Lines of different threads may mix
    // freely, but a lost, doubled or swapped line breaks its own thread's count.
    std::vector<int> next(THREADS, 0);
    for (const std::wstring& line : lines)
    {
        int t = -1, i = -1;
        ASSERT_EQ(swscanf(line.c_str() + PREFIX_CHARS, L"thread %d line %d", &t, &i), 2) << testing::PrintToString(line);
        // Checked with ASSERT because t is used as an index right below.
        ASSERT_TRUE(t >= 0 && t < THREADS);
        EXPECT_EQ(i, next[t]++) << "lines of one thread stay in order";
    }
}

TEST(SystemErrorTextTest, KnownCodeGivesOneLineOfText)
{
    const std::wstring text = GetSystemErrorText(ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(text.empty());
    // The wording depends on the system's language, so the test checks its form rather than the
    // text itself.
    EXPECT_EQ(text.find_first_of(L"\r\n"), std::wstring::npos);
    EXPECT_EQ(GetSystemErrorTextWithCode(ERROR_FILE_NOT_FOUND), text + L"(0x00000002)");
}

TEST(SystemErrorTextTest, UnknownCodeGivesTheCodeAlone)
{
    // Codes with the customer bit set are never the system's.
    const DWORD unknown = 0x2000abcd;
    EXPECT_EQ(GetSystemErrorText(unknown), L"");
    EXPECT_EQ(GetSystemErrorTextWithCode(unknown), L"(0x2000abcd)");
    // The customer bit is bit 29, 0x20000000, which 0xE0001234 contains too. The code appears as
    // eight lower-case digits.
    EXPECT_EQ(GetSystemErrorTextWithCode(0xE0001234), L"(0xe0001234)");
}
}
