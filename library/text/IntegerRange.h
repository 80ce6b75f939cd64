#pragma once
// Whole numbers typed as text that must fit a field of so many bits: read whole, never cut,
// and refused with a text that names the range when they do not fit.
#include <cstdint>
#include <string>

// The numbers a field holds, from minimum to maximum.
struct IntegerRange_ST
{
    int bits;
    int64_t minimum;
    uint64_t maximum;
};

// A signed field of 1 to 64 bits: -2^(bits-1) to 2^(bits-1) - 1.
IntegerRange_ST SignedRange(int bits);
// A field of 1 to 64 bits read as signed for a negative number and as unsigned otherwise:
// -2^(bits-1) to 2^bits - 1.
IntegerRange_ST SignedOrUnsignedRange(int bits);

enum NumberReading : int
{
    NUMBER_READ = 0,
    NUMBER_NOT_DIGITS = 1,    // not one optional sign followed by digits of the radix
    NUMBER_OUT_OF_RANGE = 2,  // a number, but not one of the range
};

// Reads text made of one optional leading sign (a character of signs; '-' makes the number
// negative) and at least one digit of the radix, and nothing else, however many digits.
// NUMBER_READ puts the number into *value in 64-bit two's complement, so that its low bits
// are the field's bits; otherwise *value is left as it was.
NumberReading ReadNumberInRange(const std::wstring& text, bool hex, const wchar_t* signs, const IntegerRange_ST& range,
                                uint64_t* value);

// "<subject>が<bits>bitの範囲(<minimum>～<maximum>)を超えています。", the bounds written in the
// radix the number was typed in.
std::wstring OutOfRangeText(const wchar_t* subject, const IntegerRange_ST& range, bool hex);
