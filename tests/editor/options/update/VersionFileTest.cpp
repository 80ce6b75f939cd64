// Reading the version file by byte position, and ordering versions as numbers.
#include <gtest/gtest.h>

#include <string>

#include "editor/options/update/VersionFile.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
TEST(VersionFileTest, FieldsAreReadByBytePosition)
{
    struct Case
    {
        const char* name;
        // Bodies with embedded zero bytes are built with an explicit length, since a plain literal
        // would be cut at the first zero.
        std::string body;
        const wchar_t* version;
        const wchar_t* address;
    };
    const Case cases[] = {
        {"short version ends at its zero byte", std::string("1.3.1\0\0\r\nhttp://a/dl\r\n", 22), L"1.3.1", L"http://a/dl"},
        {"version filling its seven bytes", "1.10.00\r\nhttp://a/\r\n", L"1.10.00", L"http://a/"},
        {"address ends at a zero byte", std::string("1.4.0\0\0\r\nhttp://a/\0file:x\r\n", 26), L"1.4.0", L"http://a/"},
        {"error page", "<html><body>Not Found</body></html>\r\n", L"0.0.0.0", L"dy>Not Found</body></html>"},
        {"shortest body", std::string("1.4\0\0\0\0\r\n\r\n", 11), L"1.4", L""},
        {"bytes above 0x7f stay one character each", "1.4.0\xe3\x81\r\nhttp://\xe3\x81\x82/\r\n", L"1.4.0\u00e3\u0081",
         L"http://\u00e3\u0081\u0082/"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        VersionFile_ST file;
        ASSERT_TRUE(ParseVersionFile(c.body.data(), c.body.size(), &file));
        EXPECT_EQ(Utf8(file.version), Utf8(c.version));
        EXPECT_EQ(Utf8(file.address), Utf8(c.address));
    }

    VersionFile_ST untouched;
    // Ten bytes are one short of the smallest accepted body: 7 for the version plus two line
    // breaks make 11.
    EXPECT_FALSE(ParseVersionFile("1.3.1\r\n\r\n\r", 10, &untouched)) << "too short to hold the fields";
    EXPECT_FALSE(ParseVersionFile(nullptr, 0, &untouched));
}

TEST(VersionFileTest, VersionsCompareAsNumbersPartByPart)
{
    struct Case
    {
        const wchar_t* a;
        const wchar_t* b;
        int order;
    };
    // Missing parts count as zero, so 1.3 equals 1.3.0, and leading zeros do not matter.
    const Case cases[] = {
        {L"1.10.0", L"1.9.0", 1},    // text order would say older
        {L"1.9.0", L"1.10.0", -1},
        {L"1.3.0", L"1.3.0", 0},
        {L"1.3.0", L"1.3.0.1", -1},  // extends the running version
        {L"1.3", L"1.3.0", 0},
        {L"2", L"1.99.99", 1},
        {L"0.0.0.0", L"1.3.0", -1},
        {L"1.03.0", L"1.3.0", 0},
        {L"999999999.0", L"1000000.0", 1},
    };
    for (const Case& c : cases)
    {
        // 99 is no valid order, so a result that was never written shows up.
        int order = 99;
        ASSERT_TRUE(CompareVersions(c.a, c.b, &order)) << Utf8(c.a) << " / " << Utf8(c.b);
        EXPECT_EQ(order, c.order) << Utf8(c.a) << " / " << Utf8(c.b);
    }

    // A part of ten digits is refused, while the nine digits of 999999999 above are accepted.
    const wchar_t* notVersions[] = {L"", L"404 Not", L"1..0", L"1.", L".1", L"v1.3", L"1.3.0\r", L"1.3.0 ", L"-1.3",
                                    L"1234567890.1"};
    for (const wchar_t* text : notVersions)
    {
        int order = 99;
        EXPECT_FALSE(CompareVersions(L"1.3.0", text, &order)) << Utf8(text);
        EXPECT_FALSE(CompareVersions(text, L"1.3.0", &order)) << Utf8(text);
        // A refused comparison must leave the caller's value alone, whichever side holds the bad
        // text.
        EXPECT_EQ(order, 99);
    }
}
}
