#include "editor/core/encoders/HexToString.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "editor/core/encoders/MakeHexStringAscii.h"
#include "editor/core/encoders/MakeHexStringEUC.h"
#include "editor/core/encoders/MakeHexStringJis.h"
#include "editor/core/encoders/MakeHexStringSjis.h"
#include "editor/core/encoders/MakeHexStringUCS2.h"
#include "editor/core/encoders/MakeHexStringUCS4.h"
#include "editor/core/encoders/MakeHexStringUTF16BE.h"
#include "editor/core/encoders/MakeHexStringUTF32BE.h"
#include "editor/core/encoders/MakeHexStringUTF7.h"
#include "editor/core/encoders/MakeHexStringUTF8.h"

namespace
{
// Shift_JIS is code page 932 whatever the locale of the machine.
constexpr UINT kShiftJisCodePage = 932;
// How far the Japanese decoders look for a character boundary before the range.
constexpr int kJapaneseLookBack = 256;

// Every pair the decoders meet goes through the code page; asking the system once per pair
// would dominate decoding, so the answers for all lead bytes are asked once and kept.
struct Cp932PairTable
{
    std::array<wchar_t, 65536> units{};

    Cp932PairTable()
    {
        for (unsigned lead = 0; lead < 256; ++lead)
        {
            // A pair that begins with a single-byte character is two characters, never one unit.
            if (!IsDBCSLeadByteEx(kShiftJisCodePage, static_cast<BYTE>(lead)))
                continue;
            for (unsigned trail = 0; trail < 256; ++trail)
            {
                const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                wchar_t unit = 0;
                if (MultiByteToWideChar(kShiftJisCodePage, 0, pair, 2, &unit, 1) == 1)
                    units[lead * 256 + trail] = unit;
            }
        }
    }
};

// Measured first, so that no more memory is touched than the result takes.
std::string WideToBytes(UINT codePage, const std::wstring& text)
{
    if (text.empty())
        return std::string();
    const int length = static_cast<int>(text.size());
    const int n = WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return std::string();
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), length, &bytes[0], n, nullptr, nullptr);
    return bytes;
}

// UTF-16 units per piece of a piecewise conversion.
constexpr size_t kPieceUnits = 4096;

// The decoders' window of the source, and how much of it lies before the byte that made it
// be read: enough for the Japanese decoders' look-back from a range start.
constexpr uint32_t kWindowBytes = 16384;
constexpr int64_t kWindowBefore = 512;
// No decoder reads further before a range than the UTF-7 look-back, nor further after it than
// a UTF-7 run; windows stay inside these bounds, so a small decode reads little.
constexpr int64_t kReadBefore = 1024;
constexpr int64_t kReadAfter = 1026;

const Cp932PairTable& PairTable()
{
    static const Cp932PairTable table;
    return table;
}
} // namespace

// ---- the set ----

struct HexToString_CL::EncoderStore
{
    explicit EncoderStore(HexToString_CL* owner)
        : ascii(owner, L"ASCII"), euc(owner, L"EUC"), jis(owner, L"JIS"), sjis(owner, L"SHIFT_JIS"),
          ucs2(owner, L"UCS2"), ucs4(owner, L"UCS4"), utf7(owner, L"UTF7"), utf8(owner, L"UTF8"),
          utf16le(owner, L"UTF16(LE)"), utf16be(owner, L"UTF16(BE)"), utf32le(owner, L"UTF32(LE)"),
          utf32be(owner, L"UTF32(BE)")
    {
    }

    // Declared in list order, so they are created in that order.
    MakeHexStringAscii_CL ascii;
    MakeHexStringEUC_CL euc;
    MakeHexStringJis_CL jis;
    MakeHexStringSjis_CL sjis;
    MakeHexStringUCS2_CL ucs2;
    MakeHexStringUCS4_CL ucs4;
    MakeHexStringUTF7_CL utf7;
    MakeHexStringUTF8_CL utf8;
    MakeHexStringUCS2_CL utf16le;
    MakeHexStringUTF16BE_CL utf16be;
    MakeHexStringUCS4_CL utf32le;
    MakeHexStringUTF32BE_CL utf32be;
};

HexToString_CL::HexToString_CL(DataRead_IF* source)
    : source_(source), store_(new EncoderStore(this))
{
    EncoderStore& s = *store_;
    MakeHexString_IF* list[TEXT_ENCODING_COUNT] = {&s.ascii, &s.euc,  &s.jis,     &s.sjis,    &s.ucs2,    &s.ucs4,
                                                   &s.utf7,  &s.utf8, &s.utf16le, &s.utf16be, &s.utf32le, &s.utf32be};
    for (int i = 0; i < TEXT_ENCODING_COUNT; ++i)
        list_[i] = list[i];
    current_ = list_[currentIndex_];
}

HexToString_CL::~HexToString_CL() = default;

void HexToString_CL::Decode(int64_t start, uint32_t count)
{
    cellCount_ = 0;
    rangeStart_ = start;
    rangeEnd_ = start + count;
    // The text column is decoded on every refresh. Fresh memory for each decode cost far more
    // than the decoding itself, so the cells are reused while the size stays alike.
    if (count == 0 || count > cellCapacity_ || count < cellCapacity_ / 4)
    {
        cells_.reset();
        cellCapacity_ = 0;
        if (count == 0)
            return;
        cells_.reset(new DisplayCell_ST[count]);
        cellCapacity_ = count;
    }
    memset(cells_.get(), 0, sizeof(DisplayCell_ST) * count);
    cellCount_ = count;
    // Without a source there is nothing to read: the cells stay empty.
    if (!source_)
        return;
    if (!window_)
        window_.reset(new uint8_t[kWindowBytes]);
    if (!pairUnits_)
        pairUnits_ = PairTable().units.data();
    windowLength_ = 0;
    dataEnd_ = INT64_MAX;
    readLow_ = start > kReadBefore ? start - kReadBefore : 0;
    readHigh_ = rangeEnd_ + kReadAfter;
    current_->DecodeRange(start, count);
}

int HexToString_CL::FetchByte(int64_t offset)
{
    if (offset < 0 || offset >= dataEnd_ || !source_ || !window_)
        return -1;
    if (offset < readLow_ || offset >= readHigh_)
        return source_->ReadByte(offset);
    // Reading forward, the window begins a little before the byte; stepping back (the
    // look-backs), it ends just after it.
    int64_t start = offset - kWindowBefore;
    if (windowLength_ > 0 && offset < windowStart_)
        start = offset + 1 - static_cast<int64_t>(kWindowBytes) + 64;
    start = std::max(start, readLow_);
    const uint32_t wanted = static_cast<uint32_t>(std::min<int64_t>(kWindowBytes, readHigh_ - start));
    windowStart_ = start;
    windowLength_ = source_->ReadBytes(start, window_.get(), wanted);
    if (windowLength_ > wanted)
        windowLength_ = 0;
    else if (windowLength_ < wanted)
        dataEnd_ = start + windowLength_;
    const uint64_t at = static_cast<uint64_t>(offset - start);
    return at < windowLength_ ? window_[static_cast<size_t>(at)] : -1;
}

uint32_t HexToString_CL::DataRead_IF::ReadBytes(int64_t offset, uint8_t* bytes, uint32_t count)
{
    uint32_t n = 0;
    for (; n < count; ++n)
    {
        const int b = ReadByte(offset + n);
        if (b < 0)
            break;
        bytes[n] = static_cast<uint8_t>(b);
    }
    return n;
}

bool HexToString_CL::SelectEncoding(int32_t index)
{
    if (index < 0 || index >= TEXT_ENCODING_COUNT)
        return false;
    currentIndex_ = index;
    current_ = list_[index];
    return true;
}

HexToString_CL::MakeHexString_IF* HexToString_CL::Encoder(int32_t index) const
{
    if (index < 0 || index >= TEXT_ENCODING_COUNT)
        return nullptr;
    return list_[index];
}

// ---- what every encoder shares ----

HexToString_CL::MakeHexString_IF::CellSink::CellSink(HexToString_CL* owner, int64_t start, uint32_t count)
    : start_(start), end_(start + count)
{
    // Never write outside the cells the owner holds, whatever range the caller named.
    if (start_ < owner->rangeStart_)
        start_ = owner->rangeStart_;
    if (end_ > owner->rangeStart_ + owner->cellCount_)
        end_ = owner->rangeStart_ + owner->cellCount_;
    if (!owner->cells_ || end_ < start_)
        end_ = start_;
    span_ = static_cast<uint32_t>(end_ - start_);
    first_ = span_ ? owner->cells_.get() + (start_ - owner->rangeStart_) : nullptr;
}

void HexToString_CL::MakeHexString_IF::CellSink::PutText(int64_t offset, int32_t byteCount, const wchar_t* units,
                                                         int unitCount)
{
    DisplayCell_ST* cell = At(offset);
    if (!cell)
        return;
    cell->byteCount = byteCount;
    const int room = static_cast<int>(sizeof(cell->text) / sizeof(cell->text[0])) - 1;
    int i = 0;
    for (; i < unitCount && i < room && units[i]; ++i)
        cell->text[i] = units[i];
    cell->text[i] = 0;
}

int64_t HexToString_CL::MakeHexString_IF::FindOutsideClass(int64_t from, int limit, int64_t lowest,
                                                           const bool* inClass) const
{
    for (int examined = 0; examined < limit; ++examined)
    {
        const int64_t at = from - examined;
        if (at < lowest)
            return -1;
        const int b = ReadByte(at);
        if (b < 0)
            return -1;
        if (!inClass[b])
            return at;
    }
    return -1;
}

int64_t HexToString_CL::MakeHexString_IF::JapaneseDecodeStart(int64_t start, const bool* inClass) const
{
    const int64_t found = FindOutsideClass(start, kJapaneseLookBack, 0, inClass);
    return found >= 0 ? found : start;
}

const bool* HexToString_CL::MakeHexString_IF::SjisLeadOrTrailClass()
{
    // Lead bytes lie among the trail bytes (0x40-0x7E, 0x80-0xFC).
    static constexpr std::array<bool, 256> kLeadOrTrail = [] {
        std::array<bool, 256> table = ByteClass(0x40, 0xFC);
        table[0x7F] = false;
        return table;
    }();
    return kLeadOrTrail.data();
}

std::string HexToString_CL::MakeHexString_IF::WideToCp932(const std::wstring& text)
{
    return WideToBytes(kShiftJisCodePage, text);
}

std::string HexToString_CL::MakeHexString_IF::WideToUtf8(const std::wstring& text)
{
    return WideToBytes(CP_UTF8, text);
}

void HexToString_CL::MakeHexString_IF::WideToCp932Pieces(const std::wstring& text,
                                                          const std::function<void(const char*, int)>& piece)
{
    char bytes[2 * kPieceUnits];  // no unit gives more than two bytes
    for (size_t at = 0; at < text.size();)
    {
        size_t n = std::min(text.size() - at, kPieceUnits);
        // A surrogate pair stays in one piece: the code page sees it as one character.
        const wchar_t last = text[at + n - 1];
        if (at + n < text.size() && n > 1 && last >= 0xD800 && last <= 0xDBFF)
            --n;
        const int converted = WideCharToMultiByte(kShiftJisCodePage, 0, text.data() + at, static_cast<int>(n), bytes,
                                                  static_cast<int>(sizeof bytes), nullptr, nullptr);
        if (converted > 0)
            piece(bytes, converted);
        at += n;
    }
}

void HexToString_CL::MakeHexString_IF::NarrowedByCp932Pieces(const std::wstring& text,
                                                              const std::function<void(const wchar_t*, int)>& piece)
{
    wchar_t units[2 * kPieceUnits];  // each byte or pair gives one unit at most
    WideToCp932Pieces(text, [&](const char* bytes, int length) {
        const int converted = MultiByteToWideChar(kShiftJisCodePage, 0, bytes, length, units,
                                                  static_cast<int>(sizeof units / sizeof units[0]));
        if (converted > 0)
            piece(units, converted);
    });
}
