#pragma once
// The set of twelve text encoders: turns document bytes into display cells for the text
// column, printed pages and dump images, and turns typed or pasted text into bytes.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Positions in the encoder list. The position is what settings store, so the order is fixed.
enum : int32_t
{
    TEXT_ENCODING_ASCII = 0,
    TEXT_ENCODING_EUC = 1,
    TEXT_ENCODING_JIS = 2,
    TEXT_ENCODING_SJIS = 3,
    TEXT_ENCODING_UCS2 = 4,
    TEXT_ENCODING_UCS4 = 5,
    TEXT_ENCODING_UTF7 = 6,
    TEXT_ENCODING_UTF8 = 7,
    TEXT_ENCODING_UTF16LE = 8,
    TEXT_ENCODING_UTF16BE = 9,
    TEXT_ENCODING_UTF32LE = 10,
    TEXT_ENCODING_UTF32BE = 11,
    TEXT_ENCODING_COUNT = 12
};

// One decoded byte: the bytes of the character that begins here (0 for further bytes of a
// character and for bytes that show nothing) and the zero-terminated text shown for it.
struct DisplayCell_ST
{
    int32_t byteCount;
    wchar_t text[12];
};
static_assert(sizeof(wchar_t) == 2, "cell texts are UTF-16");

class HexToString_CL
{
public:
    // Where the decoders read bytes from.
    class DataRead_IF
    {
    public:
        // The byte at the offset (0 to 255), or -1 before the start or at or after the end.
        virtual int ReadByte(int64_t offset) = 0;
        // Copies the bytes of [offset, offset + count) (offset >= 0) and answers how many there
        // were: fewer only where the data ends. The decoders read through this a window at a
        // time; the default asks ReadByte for each byte.
        virtual uint32_t ReadBytes(int64_t offset, uint8_t* bytes, uint32_t count);

    protected:
        ~DataRead_IF() = default;
    };

    class MakeHexString_IF
    {
    public:
        // Fills the owner's cells of [start, start + count); may read bytes on either side.
        virtual void DecodeRange(int64_t start, uint32_t count) = 0;
        // The text in this encoding; never fails (characters the encoding lacks become a
        // default character).
        virtual std::string EncodeText(std::wstring text) = 0;

        const wchar_t* Name() const { return name_; }

    protected:
        MakeHexString_IF(HexToString_CL* owner, const wchar_t* name) : owner_(owner), name_(name) {}
        // The set owns and destroys its encoders; nobody deletes them through this interface.
        ~MakeHexString_IF() = default;

        // The cells of one DecodeRange call. Characters that begin outside the range, or
        // outside the owner's decoded range, are not written.
        // Put is called for every byte decoded, so it is inline and finds its cell with one
        // subtraction and one comparison.
        class CellSink
        {
        public:
            CellSink(HexToString_CL* owner, int64_t start, uint32_t count);
            int64_t End() const { return end_; }
            void Put(int64_t offset, int32_t byteCount, wchar_t unit0, wchar_t unit1 = 0)
            {
                DisplayCell_ST* cell = At(offset);
                if (!cell)
                    return;
                cell->byteCount = byteCount;
                cell->text[0] = unit0;
                if (unit0)
                    cell->text[1] = unit1;
            }
            void PutText(int64_t offset, int32_t byteCount, const wchar_t* units, int unitCount);

        private:
            DisplayCell_ST* At(int64_t offset) const
            {
                const uint64_t index = static_cast<uint64_t>(offset - start_);
                return index < span_ ? first_ + static_cast<size_t>(index) : nullptr;
            }

            DisplayCell_ST* first_ = nullptr;  // the cell of start_
            int64_t start_ = 0;
            int64_t end_ = 0;
            uint32_t span_ = 0;  // end_ - start_
        };

        // The byte at offset, from the set's window of the source; -1 outside the data.
        int ReadByte(int64_t offset) const
        {
            const uint64_t at = static_cast<uint64_t>(offset - owner_->windowStart_);
            if (at < owner_->windowLength_)
                return owner_->window_[static_cast<size_t>(at)];
            return owner_->FetchByte(offset);
        }

        // A look-back class: the bytes first to last, or all other bytes when !inRange.
        static constexpr std::array<bool, 256> ByteClass(unsigned first, unsigned last, bool inRange = true)
        {
            std::array<bool, 256> table{};
            for (unsigned b = 0; b < 256; ++b)
                table[b] = (b >= first && b <= last) == inRange;
            return table;
        }
        // Steps back from `from`, examining at most `limit` bytes and none below `lowest`,
        // over bytes whose inClass entry is set; returns the nearest examined byte that is
        // not in the class, or -1 when none was found.
        int64_t FindOutsideClass(int64_t from, int limit, int64_t lowest, const bool* inClass) const;
        // Where the Japanese decoders begin: the nearest of the start and the 255 bytes before
        // it that lies outside the class, or the start itself when there is none.
        int64_t JapaneseDecodeStart(int64_t start, const bool* inClass) const;

        // The three below are asked for every byte or pair decoded, so they are inline.
        // How a byte shows by itself: printable ASCII as itself, 0xA1-0xDF as half-width
        // katakana, everything else as ".".
        static wchar_t ByteDisplayChar(unsigned value)
        {
            value &= 0xFF;
            if (value - 0x20 <= 0x7E - 0x20)
                return static_cast<wchar_t>(value);
            return value - 0xA1 <= 0xDF - 0xA1 ? static_cast<wchar_t>(value + 0xFEC0) : L'.';
        }
        // Code page 932 lead bytes (0x81-0x9F, 0xE0-0xFC).
        static bool IsSjisLeadByte(unsigned value) { return value - 0x81 <= 0x9F - 0x81 || value - 0xE0 <= 0xFC - 0xE0; }
        static const bool* SjisLeadOrTrailClass();
        // A code page 932 byte pair as exactly one UTF-16 unit; 0 when the code page does
        // not turn the pair into exactly one unit.
        wchar_t Cp932PairToUnit(uint8_t lead, uint8_t trail) const { return owner_->pairUnits_[lead * 256u + trail]; }
        static std::string WideToCp932(const std::wstring& text);
        static std::string WideToUtf8(const std::wstring& text);
        // The text in code page 932, handed over a piece at a time (whole characters), so
        // that a long text needs no second buffer of its size.
        static void WideToCp932Pieces(const std::wstring& text, const std::function<void(const char*, int)>& piece);
        // The same pieces turned back into UTF-16: the text as code page 932 can hold it.
        static void NarrowedByCp932Pieces(const std::wstring& text,
                                          const std::function<void(const wchar_t*, int)>& piece);

        HexToString_CL* owner_;
        const wchar_t* name_;
    };

    // A set without a source can only encode.
    explicit HexToString_CL(DataRead_IF* source = nullptr);
    ~HexToString_CL();
    HexToString_CL(const HexToString_CL&) = delete;
    HexToString_CL& operator=(const HexToString_CL&) = delete;

    // Replaces the cells by `count` cells decoded from `start` with the current encoder.
    // Throws std::bad_alloc when the cells cannot be had; the set then holds no cells.
    // The cell memory is kept for the next decode of a similar size.
    void Decode(int64_t start, uint32_t count);

    // Selects the encoder at `index`; an index outside the list leaves the selection as it is
    // and returns false.
    bool SelectEncoding(int32_t index);
    int32_t CurrentIndex() const { return currentIndex_; }
    MakeHexString_IF* CurrentEncoder() const { return current_; }

    // Entry `index` of the list in stored order, or nullptr outside it.
    MakeHexString_IF* Encoder(int32_t index) const;

    DataRead_IF* Source() const { return source_; }
    const DisplayCell_ST* Cells() const { return cellCount_ ? cells_.get() : nullptr; }
    uint32_t CellCount() const { return cellCount_; }
    int64_t RangeStart() const { return rangeStart_; }
    int64_t RangeEnd() const { return rangeEnd_; }

private:
    struct EncoderStore;

    // Reads the window that holds offset (or answers -1 outside the data) and the byte there.
    int FetchByte(int64_t offset);

    DataRead_IF* source_;
    MakeHexString_IF* current_ = nullptr;
    int64_t rangeStart_ = 0;
    int64_t rangeEnd_ = 0;
    uint32_t cellCount_ = 0;
    int32_t currentIndex_ = TEXT_ENCODING_UTF8;
    std::unique_ptr<DisplayCell_ST[]> cells_;
    uint32_t cellCapacity_ = 0;
    std::unique_ptr<EncoderStore> store_;
    MakeHexString_IF* list_[TEXT_ENCODING_COUNT] = {};
    // The decoders read the source through this window instead of one virtual call per byte;
    // it lives for one Decode, so a changed source is never served from an older window.
    std::unique_ptr<uint8_t[]> window_;
    int64_t windowStart_ = 0;
    uint32_t windowLength_ = 0;
    int64_t dataEnd_ = 0;  // the first offset known to lie past the data
    int64_t readLow_ = 0;  // windows stay inside [readLow_, readHigh_)
    int64_t readHigh_ = 0;
    // Code page 932 pairs as single units, asked of the system once per process; set by the
    // first decode.
    const wchar_t* pairUnits_ = nullptr;
};
