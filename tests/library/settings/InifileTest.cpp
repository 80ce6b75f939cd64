/*
 * Checks a settings store kept in an ini file: creating it as UTF-16LE, round trips of strings,
 * numbers and binary structures, defaults for absent keys, and the choice between a saved window
 * rectangle and a fallback. The store and the log are the globals g_Inifile and g_LogFile, so a
 * fixture points the log into a scratch folder and resets both afterwards. Each fixture test calls
 * InitInifile, which binds g_Inifile to that test's file, before it reads or writes a setting.
 * Some tests also read the raw bytes to check the encoding.
 */
#include "library/settings/Inifile.h"

#include "library/log/LogFile.h"
#include "library/system/MultiScreen.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cwchar>

namespace
{
// The UTF-16LE text of a file behind its byte-order mark.
std::wstring Utf16Text(const std::string& bytes)
{
    std::wstring text;
    // Starts behind the two bytes of the mark and drops an odd last byte; an empty file gives an
    // empty text. The low byte comes first, so 42 30 becomes 0x3042. The casts to unsigned char
    // keep bytes from 0x80 up from being sign-extended into the other half.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    return text;
}

std::wstring Hex64Text(uint64_t value)
{
    wchar_t text[32];
    // The format takes two 32-bit halves, the high one first: 0xfedcba9876543210 is passed as
    // 0xfedcba98 and 0x76543210.
    swprintf(text, 32, INI_HEX64_FORMAT, static_cast<unsigned>(value >> 32), static_cast<unsigned>(value));
    return text;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Every test gets its own settings file and log in a scratch folder.
class InifileTest : public testing::Test
{
protected:
    InifileTest()
    {
        // The copy must be taken before the path is changed, or the destructor would restore the
        // scratch path.
        m_savedLog = g_LogFile;
        g_LogFile.path = m_scratch.File(L"log.txt");
        m_path = m_scratch.File(L"Settings.ini");
    }
    ~InifileTest() override
    {
        // Both globals outlive the fixture, so without this a later test would go on using this
        // test's paths.
        g_LogFile = m_savedLog;
        g_Inifile.SetPath(L"");
    }

    // As a member it is ready before the constructor body asks it for paths, and it is destroyed
    // only after the destructor body has reset the globals.
    ScratchFolder m_scratch;
    LogFile_ST m_savedLog;
    std::wstring m_path;
};

TEST_F(InifileTest, MissingFileIsCreatedAsAnEmptyUtf16File)
{
    InitInifile(m_path);
    EXPECT_EQ(ReadFileBytes(m_path), "\xff\xfe");
    EXPECT_EQ(g_Inifile.GetPath(), m_path);
    EXPECT_EQ(g_Inifile.GetFolder(), m_scratch.Path());

    const std::wstring log = Utf16Text(ReadFileBytes(g_LogFile.path));
    const std::wstring expected = L" : Inifile\u65b0\u898f\u4f5c\u6210 = " + m_path + L"\r\n";
    // Without this check the subtraction below could wrap around and make substr throw. Only the
    // tail of the log is compared, because the text before the separator is not fixed here.
    ASSERT_GE(log.size(), expected.size());
    EXPECT_EQ(log.substr(log.size() - expected.size()), expected);
    EXPECT_EQ(std::count(log.begin(), log.end(), L'\n'), 1);

    // The first write makes UTF-16LE text behind the mark.
    g_Inifile.WriteString(L"S", L"k", L"v");
    const std::string bytes = ReadFileBytes(m_path);
    ASSERT_GE(bytes.size(), 4u);
    // The explicit length keeps the zero byte: an opening bracket in UTF-16LE is 5B 00.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xff\xfe[\0", 4));
    EXPECT_NE(Utf16Text(bytes).find(L"k=v"), std::wstring::npos);
}

TEST_F(InifileTest, ExistingFileIsUsedUnchanged)
{
    // Single-byte text without a mark: it must stay as it is, byte for byte, and still be
    // readable.
    const std::string ansi = "[S]\r\nk=value\r\n";
    ASSERT_TRUE(WriteFileBytes(m_path, ansi));
    InitInifile(m_path);
    EXPECT_EQ(ReadFileBytes(m_path), ansi);
    EXPECT_EQ(ReadFileBytes(g_LogFile.path), "") << "nothing is logged for an existing file";
    EXPECT_EQ(g_Inifile.GetString(L"S", L"k", L""), L"value");
}

TEST_F(InifileTest, EveryValueFormSurvivesARoundTrip)
{
    InitInifile(m_path);
    // Ends in a surrogate pair, one character made of two wchar_t, which must not be split or
    // replaced.
    const std::wstring japanese = L"\u65e5\u672c\u8a9e\u306e\u5024 \xd83d\xde00";
    const RECT rect = {-10, 20, 1300, 1040};
    const uint64_t big = 0xfedcba9876543210ull;
    // The empty middle entry tells a present but empty value from an absent key: it has to read
    // back as empty, not as the default.
    const wchar_t* list[] = {L"first", L"", L"third"};

    g_Inifile.WriteString(L"Values", L"text", japanese.c_str());
    g_Inifile.WriteInt(-5, L"Values", L"negative");
    g_Inifile.WriteInt(INT_MAX, L"Values", L"max");
    g_Inifile.WriteString(L"Values", L"hex64", Hex64Text(big).c_str());
    g_Inifile.WriteStruct(L"Values", L"rect", &rect, sizeof(rect));
    g_Inifile.WriteInt(3, L"List", L"count");
    for (int i = 0; i < 3; ++i)
        g_Inifile.WriteString(L"List", IniIndexedKey(L"item", i).c_str(), list[i]);
    g_Inifile.WriteString(L"Values", L"gone", L"soon");
    g_Inifile.DeleteKey(L"Values", L"gone");

    EXPECT_EQ(g_Inifile.GetString(L"Values", L"text", L""), japanese);
    EXPECT_EQ(g_Inifile.GetString(L"Values", L"negative", L""), L"-5");
    EXPECT_EQ(g_Inifile.GetInt(L"Values", L"negative", 0), -5);
    EXPECT_EQ(g_Inifile.GetInt(L"Values", L"max", 0), INT_MAX);
    EXPECT_EQ(g_Inifile.GetString(L"Values", L"hex64", L""), L"fedcba98:76543210");
    EXPECT_EQ(g_Inifile.GetHex64(L"Values", L"hex64", 0), big);
    RECT readRect = {};
    EXPECT_TRUE(g_Inifile.GetStruct(L"Values", L"rect", &readRect, sizeof(readRect)));
    EXPECT_TRUE(SameRect(readRect, rect));
    ASSERT_EQ(g_Inifile.GetInt(L"List", L"count", 0), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(g_Inifile.GetString(L"List", IniIndexedKey(L"item", i).c_str(), L"default"), list[i]);
    EXPECT_EQ(g_Inifile.GetString(L"Values", L"gone", L"default"), L"default");
    EXPECT_EQ(g_Inifile.GetInt(L"Values", L"gone", 77), 77);

    const std::string bytes = ReadFileBytes(m_path);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xff\xfe");
    // Two bytes per code unit: an odd size would mean that single-byte text had got in.
    EXPECT_EQ(bytes.size() % 2, 0u);
    const std::wstring text = Utf16Text(bytes);
    EXPECT_NE(text.find(L"[Values]"), std::wstring::npos);
    EXPECT_NE(text.find(L"text=" + japanese), std::wstring::npos);
    EXPECT_NE(text.find(L"item2=third"), std::wstring::npos);
    EXPECT_EQ(text.find(L"gone"), std::wstring::npos);
    // Utf16Text has already skipped the mark at the start, so a hit here would be a second one
    // written into the text.
    EXPECT_EQ(text.find(L'\xfeff'), std::wstring::npos);
}

TEST_F(InifileTest, AbsentKeysGiveTheDefaults)
{
    InitInifile(m_path);
    EXPECT_EQ(g_Inifile.GetString(L"None", L"k", L"dflt"), L"dflt");
    // A null default is allowed and reads as an empty string.
    EXPECT_EQ(g_Inifile.GetString(L"None", L"k", nullptr), L"");
    EXPECT_EQ(g_Inifile.GetInt(L"None", L"k", -9), -9);
    EXPECT_EQ(g_Inifile.GetHex64(L"None", L"k", 0x123456789ull), 0x123456789ull);
}

TEST_F(InifileTest, LongStringIsCutTo8191Characters)
{
    InitInifile(m_path);
    std::wstring value;
    for (int i = 0; i < 10000; ++i)
        value += static_cast<wchar_t>(L'a' + i % 26);
    g_Inifile.WriteString(L"S", L"long", value.c_str());
    // Compares content as well as length: the beginning is kept and the excess is dropped without
    // an error.
    EXPECT_EQ(g_Inifile.GetString(L"S", L"long", L""), value.substr(0, 8191));
}

TEST_F(InifileTest, Hex64ReadsTwoEightDigitHalves)
{
    InitInifile(m_path);
    struct Case
    {
        const wchar_t* stored;
        uint64_t expected;
    };
    // Characters 1 to 8 are the high half, the ninth is skipped and the next eight are the low
    // half. A short half is not shifted into place: 1234 gives a high half of 0x00001234. In
    // 123456789 the 9 falls on the separator's place and is lost.
    const Case cases[] = {
        {L"12345678:9abcdef0", 0x123456789abcdef0ull},
        {L"12345678-9abcdef0", 0x123456789abcdef0ull},  // the separator is not examined
        {L"12345678:9abcdef0123", 0x123456789abcdef0ull},  // characters after the 17th are ignored
        {L"00000000:00000001", 1},
        {L"123456789", 0x1234567800000000ull},  // nine characters: no low part
        {L"1234", 0x0000123400000000ull},
        {L"zzzzzzzz:00000012", 0x12},  // unparsable high part
        {L"1234567", 0x0123456700000000ull},
        {L"ABCDEF01:0000000F", 0xabcdef010000000full},
        {L"", 0x5555},  // present but empty: the default
    };
    for (const Case& c : cases)
    {
        g_Inifile.WriteString(L"Hex", L"v", c.stored);
        EXPECT_EQ(g_Inifile.GetHex64(L"Hex", L"v", 0x5555), c.expected) << testing::PrintToString(std::wstring(c.stored));
    }
}

TEST_F(InifileTest, StructOfAnotherSizeOrDamagedReadsAsAbsent)
{
    InitInifile(m_path);
    // The sum of the first eight bytes equals the ninth: a reader that takes only the
    // digits it needs would see a valid 8-byte structure.
    const RECT rect = {1, 2, 3, 4};
    // The stored bytes begin 01 00 00 00 02 00 00 00 03: the first eight add up to 3, which is
    // also the ninth.
    g_Inifile.WriteStruct(L"S", L"rect", &rect, sizeof(rect));

    const RECT untouched = {7, 7, 7, 7};
    // Two rectangles are 32 bytes, twice what is stored.
    RECT wide[2] = {untouched, untouched};
    EXPECT_FALSE(g_Inifile.GetStruct(L"S", L"rect", wide, sizeof(wide)));
    EXPECT_TRUE(SameRect(wide[0], untouched));
    RECT narrow = untouched;
    EXPECT_FALSE(g_Inifile.GetStruct(L"S", L"rect", &narrow, 8));
    EXPECT_TRUE(SameRect(narrow, untouched)) << "a failed read must not change the destination";

    // Change one data digit so that the checksum no longer matches.
    std::wstring stored = g_Inifile.GetString(L"S", L"rect", L"");
    // Two hex digits for each of the 16 data bytes and for one checksum byte: 2 * 17 = 34
    // characters.
    ASSERT_EQ(stored.size(), 2u * (sizeof(rect) + 1));
    // The digit changes whatever it was and stays valid hex, and the length stays the same, so
    // only the checksum can give the damage away.
    stored[0] = stored[0] == L'0' ? L'1' : L'0';
    g_Inifile.WriteString(L"S", L"rect", stored.c_str());
    RECT damaged = untouched;
    EXPECT_FALSE(g_Inifile.GetStruct(L"S", L"rect", &damaged, sizeof(damaged)));
    EXPECT_TRUE(SameRect(damaged, untouched));
    // The window loader answers the same damage with its fallback.
    EXPECT_TRUE(SameRect(LoadWindowRect(L"S", L"rect", untouched), untouched));
}

TEST(IniIndexedKeyTest, AppendsTheIndex)
{
    EXPECT_EQ(IniIndexedKey(L"item", 12), L"item12");
    EXPECT_EQ(IniIndexedKey(L"item", 0), L"item0");
}

// The corners are derived from the monitors Wine reports, never from fixed sizes.
TEST_F(InifileTest, WindowRectNeedsItsTopLeftCornerOnAWorkArea)
{
    InitInifile(m_path);
    MultiScreen_CL screens;
    screens.Refresh();
    // front() below needs at least one monitor.
    ASSERT_FALSE(screens.GetMonitors().empty());
    const RECT work = screens.GetMonitors().front().info.rcWork;
    // The outer edges of all work areas together, each started at the opposite extreme so that the
    // first monitor replaces it.
    LONG minLeft = LONG_MAX, minTop = LONG_MAX, maxRight = LONG_MIN, maxBottom = LONG_MIN;
    for (const MonitorRecord_ST& monitor : screens.GetMonitors())
    {
        minLeft = std::min(minLeft, monitor.info.rcWork.left);
        minTop = std::min(minTop, monitor.info.rcWork.top);
        maxRight = std::max(maxRight, monitor.info.rcWork.right);
        maxBottom = std::max(maxBottom, monitor.info.rcWork.bottom);
    }
    // Its width is zero, unlike that of the saved rectangles below, so the two outcomes cannot be
    // confused.
    const RECT fallback = {-1, -1, -1, -1};
    struct Case
    {
        RECT saved;
        bool accepted;
    };
    // The right and bottom edges lie just outside a work area. If the only one spans 0 to 1920
    // across, a left of 1919 passes and 1920 does not. The refused rows use the outermost edges,
    // because work.right may already belong to a neighbouring monitor.
    const Case cases[] = {
        {{work.left, work.top, work.left + 100, work.top + 100}, true},
        {{work.right - 1, work.bottom - 1, work.right + 500, work.bottom + 500}, true},  // the rest is off screen
        {{maxRight, work.top, maxRight + 100, work.top + 100}, false},                 // on the right edge
        {{work.left, maxBottom, work.left + 100, maxBottom + 100}, false},             // on the bottom edge
        {{minLeft - 1, work.top, minLeft + 99, work.top + 100}, false},
        {{work.left, minTop - 1, work.left + 100, minTop + 99}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.saved.left << "," << c.saved.top);
        g_Inifile.WriteStruct(L"WINDOW", L"pos", &c.saved, sizeof(c.saved));
        const RECT loaded = LoadWindowRect(L"WINDOW", L"pos", fallback);
        EXPECT_TRUE(SameRect(loaded, c.accepted ? c.saved : fallback));
    }
    EXPECT_TRUE(SameRect(LoadWindowRect(L"WINDOW", L"missing", fallback), fallback));
}
}
