/*
 * Turns hexadecimal text into bytes, runs them through an encoder set and returns the cells in a
 * form that gtest can compare and print. CheckDecodeCases passes each row to DecodeWith, which
 * decodes the range from a new MemorySource and copies the cells out through CellsOf. Encoding
 * tables go the other way through EncodeWith and are compared as hexadecimal text. DecodeWith and
 * EncodeWith build their own set on each call, so no state passes between rows.
 */
#pragma once
// Byte sources and cell helpers shared by the encoder tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "editor/core/encoders/HexToString.h"

// Bytes in memory that remember which offsets were asked for.
class MemorySource : public HexToString_CL::DataRead_IF
{
public:
    explicit MemorySource(std::string bytes = std::string()) : bytes_(std::move(bytes)) {}

    int ReadByte(int64_t offset) override
    {
        // Requests outside the data are recorded too, before the range check, so the lowest offset
        // can be negative.
        ++reads_;
        if (offset < lowestRead_)
            lowestRead_ = offset;
        if (offset > highestRead_)
            highestRead_ = offset;
        if (offset < 0 || offset >= static_cast<int64_t>(bytes_.size()))
            return -1;
        // The cast keeps FF at 255; as a signed char it would look like the -1 that means no data.
        return static_cast<uint8_t>(bytes_[static_cast<size_t>(offset)]);
    }

    void Reset(std::string bytes)
    {
        bytes_ = std::move(bytes);
        ForgetReads();
    }
    void ForgetReads()
    {
        reads_ = 0;
        // The two limits start crossed, so the first read sets both.
        lowestRead_ = INT64_MAX;
        highestRead_ = INT64_MIN;
    }
    int64_t Reads() const { return reads_; }
    int64_t LowestRead() const { return lowestRead_; }
    int64_t HighestRead() const { return highestRead_; }

private:
    std::string bytes_;
    int64_t reads_ = 0;
    int64_t lowestRead_ = INT64_MAX;
    int64_t highestRead_ = INT64_MIN;
};

// A cell as the tests compare it.
struct Cell
{
    int32_t count;
    std::wstring text;
    bool operator==(const Cell& other) const { return count == other.count && text == other.text; }
};

inline std::string Utf8Of(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
    {
        char buf[16];
        if (c >= 0x20 && c < 0x7F)
            out += static_cast<char>(c);
        else
        {
            snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
            out += buf;
        }
    }
    return out;
}

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Cell.
inline void PrintTo(const Cell& cell, std::ostream* os)
{
    *os << "{" << cell.count << ", \"" << Utf8Of(cell.text) << "\"}";
}

// "82 A0 41" as bytes.
inline std::string Bytes(const char* hex)
{
    std::string out;
    unsigned value = 0;
    int digits = 0;
    for (const char* p = hex; *p; ++p)
    {
        const char c = *p;
        int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
        // Anything but a hexadecimal digit is skipped, even between the two digits of a byte. A
        // single digit left at the end is dropped.
        if (d < 0)
            continue;
        value = value * 16 + static_cast<unsigned>(d);
        if (++digits == 2)
        {
            out += static_cast<char>(value);
            value = 0;
            digits = 0;
        }
    }
    return out;
}

inline std::string Hex(const std::string& bytes)
{
    std::string out;
    char buf[4];
    for (unsigned char c : bytes)
    {
        snprintf(buf, sizeof buf, "%02X ", c);
        out += buf;
    }
    // Without the trailing space the result equals the way the tables write bytes, such as "82
    // A0".
    if (!out.empty())
        out.pop_back();
    return out;
}

// The cells are copied, so the result stays valid after the set decodes again or is destroyed.
inline std::vector<Cell> CellsOf(const HexToString_CL& set)
{
    std::vector<Cell> cells;
    for (uint32_t i = 0; i < set.CellCount(); ++i)
        cells.push_back({set.Cells()[i].byteCount, set.Cells()[i].text});
    return cells;
}

// Decodes [start, start + count) of the bytes with the encoder at `encoding`.
inline std::vector<Cell> DecodeWith(int32_t encoding, const std::string& bytes, int64_t start, uint32_t count)
{
    // Declared before the set, which keeps a pointer to it and so must be destroyed first.
    MemorySource source(bytes);
    HexToString_CL set(&source);
    set.SelectEncoding(encoding);
    set.Decode(start, count);
    return CellsOf(set);
}

inline std::vector<Cell> DecodeAll(int32_t encoding, const std::string& bytes)
{
    return DecodeWith(encoding, bytes, 0, static_cast<uint32_t>(bytes.size()));
}

inline std::string EncodeWith(int32_t encoding, const std::wstring& text)
{
    // Encoding text needs no byte source. The index must be in the list, since the set returns
    // null for others.
    HexToString_CL set;
    return set.Encoder(encoding)->EncodeText(text);
}

// One row of a decoding table.
struct DecodeCase
{
    const char* what;
    int32_t encoding;
    std::string bytes;
    int64_t start;
    uint32_t count;
    // One cell for each byte of the range; the later bytes of a character have count 0 and no
    // text.
    std::vector<Cell> expected;
};

inline void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.what;
}

inline void CheckDecodeCases(const std::vector<DecodeCase>& cases)
{
    for (const DecodeCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecodeWith(c.encoding, c.bytes, c.start, c.count), c.expected) << "bytes " << Hex(c.bytes);
    }
}

// A range covering all of the bytes.
inline DecodeCase Whole(const char* what, int32_t encoding, const char* hex, std::vector<Cell> expected)
{
    const std::string bytes = Bytes(hex);
    return {what, encoding, bytes, 0, static_cast<uint32_t>(bytes.size()), std::move(expected)};
}

// One row of an encoding table: the text and the bytes it must give, as hexadecimal text.
struct EncodeCase
{
    int32_t encoding;
    std::wstring text;
    // Upper-case pairs with single spaces, because the comparison is with the text that Hex
    // returns.
    const char* bytes;
};

inline void CheckEncodeCases(const std::vector<EncodeCase>& cases)
{
    for (const EncodeCase& c : cases)
        EXPECT_EQ(Hex(EncodeWith(c.encoding, c.text)), c.bytes) << "encoding " << c.encoding << ", text " << Utf8Of(c.text);
}
