// Which addresses from outside may be handed to the shell as a web page.
#include <gtest/gtest.h>

#include "library/net/WebAddress.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
TEST(WebAddressTest, OnlyHttpAndHttpsPagesPass)
{
    struct Case
    {
        const wchar_t* address;
        bool web;
    };
    const Case cases[] = {
        {L"http://www.example.com/download/", true},
        {L"HTTPS://example.com/dl?v=1.10.0&x=%20#top", true},
        {L"http://127.0.0.1:8080/", true},
        {L"", false},
        {L"http://", false},
        {L"http:///etc/passwd", false},
        {L"file:///c:/windows/system32/calc.exe", false},
        {L"c:\\windows\\system32\\calc.exe", false},
        {L"\\\\server\\share\\setup.exe", false},
        {L"javascript:alert(1)", false},
        {L"httpx://example.com/", false},
        {L"ftp://example.com/", false},
        {L" http://example.com/", false},
        {L"http://example.com/\" --argument", false},
        {L"http://example.com/a b", false},
        {L"http://example.com/\t", false},
        {L"http://example.com/\u3042", false},
        {L"http://example.com/<script>", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWebAddress(c.address), c.web) << Utf8(c.address);
}
}
