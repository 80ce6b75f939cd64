// Numbers typed as text read whole against the range of a field: the bounds of the signed and
// the signed-or-unsigned ranges, digits past 64 bits, signs, and the text that names a range.
#include "library/text/IntegerRange.h"

#include <gtest/gtest.h>

#include <climits>

#include "library/text/StringHelpers.h"

namespace
{
// Put into the output before each read; no case expects it as a number read, so finding it
// afterwards shows that nothing was written.
const uint64_t UNTOUCHED = 0x5A5A5A5A5A5A5A5Aull;

// One text with the way it is to be read and the expected outcome. The signs field lists the sign
// characters allowed, and a negative value is expected as its 64-bit two's complement.
struct ReadCase
{
    const wchar_t* text;
    bool hex;
    const wchar_t* signs;
    IntegerRange_ST range;
    NumberReading reading;
    uint64_t value;  // UNTOUCHED where nothing is read
};

TEST(IntegerRange, RangesOfEachWidth)
{
    // The minimum is signed and the maximum unsigned because at 64 bits no single integer type
    // holds both -9223372036854775808 and 18446744073709551615.
    const struct
    {
        int bits;
        int64_t minimum;
        uint64_t signedMaximum;
        uint64_t unsignedMaximum;
    } cases[] = {
        {8, -128, 127, 255},
        {16, -32768, 32767, 65535},
        {32, INT32_MIN, INT32_MAX, UINT32_MAX},
        {64, INT64_MIN, INT64_MAX, UINT64_MAX},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bits);
        // Joins the signed minimum with the unsigned maximum, so a byte field takes both -128 and
        // 255, whereas SignedRange stops at 127.
        const IntegerRange_ST both = SignedOrUnsignedRange(c.bits);
        const IntegerRange_ST signedOnly = SignedRange(c.bits);
        EXPECT_EQ(c.bits, both.bits);
        EXPECT_EQ(c.minimum, both.minimum);
        EXPECT_EQ(c.unsignedMaximum, both.maximum);
        EXPECT_EQ(c.minimum, signedOnly.minimum);
        EXPECT_EQ(c.signedMaximum, signedOnly.maximum);
    }
}

TEST(IntegerRange, ReadsWholeNumbersAndRefusesThoseBeyondTheRange)
{
    const IntegerRange_ST byte = SignedOrUnsignedRange(8);
    const IntegerRange_ST word64 = SignedOrUnsignedRange(64);
    // Addresses use the signed range, so FFFFFFFFFFFFFFFF is out of range here and not another way
    // to write -1.
    const IntegerRange_ST address = SignedRange(64);
    // Values come back widened to 64 bits whatever the width of the range: -128 in the byte range
    // gives 0xFFFFFFFFFFFFFF80 and not 0x80. A negative number must be checked by its size before
    // it is negated: -18446744073709551615 has digits that fit 64 bits, yet negating them would
    // wrap to 1, which looks like a number in range.
    const ReadCase cases[] = {
        {L"255", false, L"+-", byte, NUMBER_READ, 0xFF},
        {L"+255", false, L"+-", byte, NUMBER_READ, 0xFF},
        {L"256", false, L"+-", byte, NUMBER_OUT_OF_RANGE, UNTOUCHED},
        {L"-128", false, L"+-", byte, NUMBER_READ, 0xFFFFFFFFFFFFFF80ull},
        {L"-129", false, L"+-", byte, NUMBER_OUT_OF_RANGE, UNTOUCHED},
        {L"-0", false, L"+-", byte, NUMBER_READ, 0},
        // Leading zeros are no part of the size.
        {L"000000000000000000000000000255", false, L"+-", byte, NUMBER_READ, 0xFF},
        {L"18446744073709551615", false, L"+-", word64, NUMBER_READ, UINT64_MAX},
        {L"18446744073709551616", false, L"+-", word64, NUMBER_OUT_OF_RANGE, UNTOUCHED},
        // Past 64 bits the digits would wrap to a small number: 2^64 * 5 + 4.
        {L"92233720368547758084", false, L"+-", word64, NUMBER_OUT_OF_RANGE, UNTOUCHED},
        {L"99999999999999999999999", false, L"+-", word64, NUMBER_OUT_OF_RANGE, UNTOUCHED},
        {L"-9223372036854775808", false, L"+-", word64, NUMBER_READ, 0x8000000000000000ull},
        {L"-9223372036854775809", false, L"+-", word64, NUMBER_OUT_OF_RANGE, UNTOUCHED},
        {L"-18446744073709551615", false, L"+-", word64, NUMBER_OUT_OF_RANGE, UNTOUCHED},
        {L"7FFFFFFFFFFFFFFF", true, L"-", address, NUMBER_READ, INT64_MAX},
        {L"7fffffffffffffff", true, L"-", address, NUMBER_READ, INT64_MAX},
        {L"8000000000000000", true, L"-", address, NUMBER_OUT_OF_RANGE, UNTOUCHED},
        {L"FFFFFFFFFFFFFFFF", true, L"-", address, NUMBER_OUT_OF_RANGE, UNTOUCHED},
        {L"10000000000000000", true, L"-", address, NUMBER_OUT_OF_RANGE, UNTOUCHED},
        {L"FFFFFFFFFFFFFFFFFFFF", true, L"-", address, NUMBER_OUT_OF_RANGE, UNTOUCHED},
        {L"-8000000000000000", true, L"-", address, NUMBER_READ, 0x8000000000000000ull},
        {L"-8000000000000001", true, L"-", address, NUMBER_OUT_OF_RANGE, UNTOUCHED},
        // Only whole numbers of the radix with one of the signs allowed are numbers.
        {L"", false, L"+-", byte, NUMBER_NOT_DIGITS, UNTOUCHED},
        {L"-", false, L"+-", byte, NUMBER_NOT_DIGITS, UNTOUCHED},
        {L"+1", true, L"-", address, NUMBER_NOT_DIGITS, UNTOUCHED},
        {L"1A", false, L"+-", byte, NUMBER_NOT_DIGITS, UNTOUCHED},
        {L"--1", false, L"+-", byte, NUMBER_NOT_DIGITS, UNTOUCHED},
        {L"1 2", false, L"+-", byte, NUMBER_NOT_DIGITS, UNTOUCHED},
        {L"0x10", true, L"-", address, NUMBER_NOT_DIGITS, UNTOUCHED},
        // Garbage after digits too long for any range is still garbage first.
        {L"99999999999999999999999x", false, L"+-", word64, NUMBER_NOT_DIGITS, UNTOUCHED},
    };
    for (const ReadCase& c : cases)
    {
        // Names the text, radix and width in a failure, as the same digits may appear with
        // different ranges.
        SCOPED_TRACE(WideToUtf8(c.text) + (c.hex ? " hex" : " decimal") + " in " + std::to_string(c.range.bits) +
                     " bits");
        // Set anew for each case, so a number read earlier cannot pass for the result of this one.
        uint64_t value = UNTOUCHED;
        EXPECT_EQ(c.reading, ReadNumberInRange(c.text, c.hex, c.signs, c.range, &value));
        // Compared after refusals too: both kinds of refusal must leave the caller's variable as
        // it was.
        EXPECT_EQ(c.value, value);
    }
}

TEST(IntegerRange, TheRefusalNamesTheRangeInTheRadix)
{
    EXPECT_EQ(L"検索データが8bitの範囲(-128～255)を超えています。",
              OutOfRangeText(L"検索データ", SignedOrUnsignedRange(8), false));
    // The two bounds need different treatment: the lower is printed as a signed number and the
    // upper as an unsigned one, or 18446744073709551615 would appear as -1.
    EXPECT_EQ(L"検索データが64bitの範囲(-9223372036854775808～18446744073709551615)を超えています。",
              OutOfRangeText(L"検索データ", SignedOrUnsignedRange(64), false));
    // In hexadecimal the lower bound is written as a minus sign and its size, the form
    // ReadNumberInRange accepts, with capital digits and no 0x prefix.
    EXPECT_EQ(L"アドレスが64bitの範囲(-8000000000000000～7FFFFFFFFFFFFFFF)を超えています。",
              OutOfRangeText(L"アドレス", SignedRange(64), true));
    // The same range as before with the radix flag cleared: the flag changes how the bounds are
    // written, not the bounds.
    EXPECT_EQ(L"アドレスが64bitの範囲(-9223372036854775808～9223372036854775807)を超えています。",
              OutOfRangeText(L"アドレス", SignedRange(64), false));
}
}
