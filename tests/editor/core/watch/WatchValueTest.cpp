// Watch values: byte order, sign, the integer and floating-point texts, and the
// ranges that cannot be read.
#include <gtest/gtest.h>

#include "tests/editor/core/support/DumpActionFake.h"
#include "tests/editor/core/support/WatchTestHelpers.h"

namespace
{
std::string Utf8(const std::wstring& text)
{
    // Narrows unit by unit, which is right for ASCII only; another character would be cut to one
    // byte.
    return std::string(text.begin(), text.end());  // the texts are ASCII
}
}

TEST(WatchValues, IntegerAndFloatTexts)
{
    // Bytes containing zeros are given with an explicit length, since a plain literal would end at
    // the first zero. The hex text has two digits for each byte of the size. WATCH_UNSIGNED turns
    // 0xfffe from -2 into 65534, but eight bytes of 0xFF still give the value -1, because an
    // int64_t cannot hold the unsigned number; there the flag shows in the text alone.
    struct Case
    {
        std::string bytes;  // the document starts at the watch point
        int64_t size;
        uint8_t flags;
        bool readable;
        int64_t value;
        const char* integer;
        const char* floating;  // nullptr: not checked for sizes 4 and 8, else FormatFloat fails
    } cases[] = {
        {std::string("\xFF\x00", 2), 2, 0, true, 255, "0x00ff(255)", nullptr},
        {std::string("\xFF\x00", 2), 2, WATCH_DECIMAL_FIRST, true, 255, "255(0x00ff)", nullptr},
        {"\xFF\xFE", 2, WATCH_BIG_ENDIAN, true, -2, "0xfffe(-2)", nullptr},
        {"\xFF\xFE", 2, WATCH_BIG_ENDIAN | WATCH_UNSIGNED, true, 65534, "0xfffe(65534)", nullptr},
        {"\x80", 1, WATCH_DECIMAL_FIRST, true, -128, "-128(0x80)", nullptr},
        {std::string("\x00\x00\x80\x3F", 4), 4, WATCH_FLOAT, true, 0x3F800000, "0x3f800000(1065353216)",
         "1.00000 (1.00000e+00) (0x3f800000)"},
        {std::string("\x3F\x80\x00\x00", 4), 4, WATCH_FLOAT | WATCH_BIG_ENDIAN, true, 0x3F800000,
         "0x3f800000(1065353216)", "1.00000 (1.00000e+00) (0x3f800000)"},
        {std::string("\x00\x00\x00\x00\x00\x00\xF0\x3F", 8), 8, WATCH_FLOAT, true, 0x3FF0000000000000,
         "0x3ff0000000000000(4607182418800017408)",
         "1.0000000000000000 (1.0000000000000000e+00) (0x3ff0000000000000)"},
        {std::string("\x00\x00\x20\xC0", 4), 4, WATCH_FLOAT, true, -1071644672, "0xc0200000(-1071644672)",
         "-2.50000 (-2.50000e+00) (0xc0200000)"},
        {std::string(8, '\xFF'), 8, 0, true, -1, "0xffffffffffffffff(-1)", nullptr},
        {std::string(8, '\xFF'), 8, WATCH_UNSIGNED | WATCH_DECIMAL_FIRST, true, -1,
         "18446744073709551615(0xffffffffffffffff)", nullptr},
        {std::string(9, '\x01'), 9, 0, false, 0, nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        ScratchFolder folder;
        DumpActionFake action;
        ASSERT_EQ(action.OpenBytes(folder, c.bytes), S_OK);
        WatchEntry_ST w = Watch(0, c.size, c.flags);
        int64_t value = 0;
        ASSERT_EQ(w.ReadValue(action, &value), c.readable) << c.integer;
        std::wstring text;
        if (!c.readable)
        {
            // Nine bytes are present in this case, so the refusal comes from the size being over
            // 8, not from the end of the document. Both formatters have to report it as well.
            EXPECT_FALSE(w.FormatInteger(action, &text));
            EXPECT_FALSE(w.FormatFloat(action, &text));
            continue;
        }
        EXPECT_EQ(value, c.value) << c.integer;
        ASSERT_TRUE(w.FormatInteger(action, &text));
        EXPECT_EQ(Utf8(text), c.integer);
        if (c.floating)
        {
            // The floating-point text gives the number plainly, then with an exponent, then its
            // raw bits: 0x3F800000 reads as 1.0. Four-byte values get 5 decimals and eight-byte
            // values 16.
            ASSERT_TRUE(w.FormatFloat(action, &text));
            EXPECT_EQ(Utf8(text), c.floating);
        }
        else if (c.size != 4 && c.size != 8)
        {
            EXPECT_FALSE(w.FormatFloat(action, &text)) << c.integer;
        }
    }
}

TEST(WatchValues, RangesPastTheEndOrBeforeTheStartCannotBeRead)
{
    ScratchFolder folder;
    DumpActionFake action;
    ASSERT_EQ(action.OpenBytes(folder, "0123456789"), S_OK);
    // A range may end exactly at the document's end: 6 + 4 = 10 is readable, 7 + 4 = 11 is not.
    // For the same reason size 0 at offset 10 is accepted, while a negative address or size is
    // refused.
    struct Case { int64_t address, size; bool readable; } cases[] = {
        {6, 4, true}, {7, 4, false}, {9, 1, true}, {10, 1, false},
        {10, 0, true},  // size 0 reads as 0
        {-1, 2, false}, {0, -1, false},
    };
    for (const Case& c : cases)
    {
        // A start value other than 0 shows that reading size 0 really writes its result.
        int64_t value = 12345;
        EXPECT_EQ(Watch(c.address, c.size).ReadValue(action, &value), c.readable) << c.address << "+" << c.size;
        if (c.readable && c.size == 0)
        {
            EXPECT_EQ(value, 0);
        }
    }
}
