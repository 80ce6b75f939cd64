/*
 * Computes the bounds of a bit field, reads typed numbers against them and words the refusal.
 * Magnitudes are handled as unsigned 64-bit values with the sign kept apart, so that the full
 * 64-bit range works without signed overflow.
 */
#include "library/text/IntegerRange.h"

#include <limits>

#include "library/text/StringHelpers.h"

namespace
{
constexpr uint64_t kAllBits = std::numeric_limits<uint64_t>::max();

int ClampBits(int bits)
{
    // Keeps the shifts that use the result between 0 and 63; a shift by 64 would be undefined.
    return bits < 1 ? 1 : (bits > 64 ? 64 : bits);
}

// 2^(bits-1), the magnitude of the least signed number of the field.
uint64_t SignBit(int bits)
{
    return uint64_t(1) << (ClampBits(bits) - 1);
}

std::wstring Digits(uint64_t magnitude, bool hex)
{
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    const uint64_t radix = hex ? 16 : 10;
    std::wstring reversed;
    // The test comes last so that 0 still gives one digit.
    do
    {
        reversed += kDigits[magnitude % radix];
        magnitude /= radix;
    } while (magnitude != 0);
    return std::wstring(reversed.rbegin(), reversed.rend());
}
}

IntegerRange_ST SignedRange(int bits)
{
    const uint64_t sign = SignBit(bits);
    // For 8 bits the sign bit is 128: the minimum is -128 and the maximum 127.
    return {ClampBits(bits), static_cast<int64_t>(0 - sign), sign - 1};
}

IntegerRange_ST SignedOrUnsignedRange(int bits)
{
    IntegerRange_ST range = SignedRange(bits);
    // For 8 bits, all ones shifted right by 56 leave 255. The shift uses the clamped count from
    // the range.
    range.maximum = kAllBits >> (64 - range.bits);
    return range;
}

NumberReading ReadNumberInRange(const std::wstring& text, bool hex, const wchar_t* signs, const IntegerRange_ST& range,
                                uint64_t* value)
{
    if (!IsSignedDigits(text, hex, signs))
        return NUMBER_NOT_DIGITS;
    // Past the check the first character is a sign or a digit, and no digit is a sign.
    const bool negative = text[0] == L'-';
    const size_t first = negative || text[0] == L'+' ? 1 : 0;
    const uint64_t radix = hex ? 16 : 10;
    uint64_t magnitude = 0;
    for (size_t i = first; i < text.size(); ++i)
    {
        const uint64_t digit = static_cast<uint64_t>(HexDigitValue(text[i]));
        // Tested before multiplying, which could wrap. In decimal, 1844674407370955161 may still
        // take a final 5, giving the largest 64-bit number, but not a 6.
        if (magnitude > (kAllBits - digit) / radix)
            return NUMBER_OUT_OF_RANGE;
        magnitude = magnitude * radix + digit;
    }
    // The minimum is made unsigned before it is negated, since the lowest int64_t has no positive
    // counterpart. For 8 bits a negative number may reach 128, so -128 passes and -129 does not.
    const uint64_t limit = !negative ? range.maximum : range.minimum < 0 ? 0 - static_cast<uint64_t>(range.minimum) : 0;
    if (magnitude > limit)
        return NUMBER_OUT_OF_RANGE;
    *value = negative ? 0 - magnitude : magnitude;
    return NUMBER_READ;
}

std::wstring OutOfRangeText(const wchar_t* subject, const IntegerRange_ST& range, bool hex)
{
    const std::wstring minimum = range.minimum < 0 ? L"-" + Digits(0 - static_cast<uint64_t>(range.minimum), hex)
                                                   : Digits(static_cast<uint64_t>(range.minimum), hex);
    return std::wstring(subject) + L"が" + std::to_wstring(range.bits) + L"bitの範囲(" + minimum + L"～" +
           Digits(range.maximum, hex) + L")を超えています。";
}
