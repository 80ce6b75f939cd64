#include "editor/core/encoders/MakeHexStringJis.h"

namespace
{
constexpr uint8_t kEsc = 0x1B;

// Shift_JIS bytes to ISO-2022-JP, fed a piece at a time: ESC $ B before each run of
// double-byte characters, ESC ( B after it and at the end, CR LF as LF.
class ShiftJisToJis
{
public:
    ShiftJisToJis(std::string& out, bool (*isLead)(unsigned)) : out_(out), isLead_(isLead) {}

    void Feed(const char* sjis, int length)
    {
        for (int i = 0; i < length; ++i)
        {
            const uint8_t s1 = static_cast<uint8_t>(sjis[i]);
            if (pendingCr_)
            {
                pendingCr_ = false;
                if (s1 != '\n')
                    out_ += '\r';
            }
            if (isLead_(s1))
            {
                if (i + 1 >= length)
                    break;  // never read past the input for a missing trail byte
                const uint8_t s2 = static_cast<uint8_t>(sjis[++i]);
                SetDoubleByte(true);
                out_ += static_cast<char>(2 * s1 - 96 - (s1 < 0xA0 ? 128 : 0) - (s2 < 0x9F ? 1 : 0));
                out_ += static_cast<char>(s2 <= 0x7E ? s2 - 31 : s2 < 0x9F ? s2 - 32 : s2 - 126);
                continue;
            }
            SetDoubleByte(false);
            // A CR is held back until the next byte shows whether it pairs with an LF.
            if (s1 == '\r')
                pendingCr_ = true;
            else
                out_ += static_cast<char>(s1);
        }
    }

    void Finish()
    {
        if (pendingCr_)
            out_ += '\r';
        pendingCr_ = false;
        SetDoubleByte(false);
    }

private:
    void SetDoubleByte(bool on)
    {
        if (on == doubleByte_)
            return;
        out_ += on ? "\x1B$B" : "\x1B(B";
        doubleByte_ = on;
    }

    std::string& out_;
    bool (*isLead_)(unsigned);
    bool doubleByte_ = false;
    bool pendingCr_ = false;
};
} // namespace

void MakeHexStringJis_CL::DecodeRange(int64_t start, uint32_t count)
{
    CellSink cells(owner_, start, count);
    // The look-back stops at the nearest byte that cannot belong to a run, which is the
    // escape sequence's ESC when the run began close enough.
    static constexpr std::array<bool, 256> kJisBytes = ByteClass(0x21, 0x7E);
    int64_t at = JapaneseDecodeStart(start, kJisBytes.data());
    bool doubleByte = false;
    while (at < cells.End())
    {
        const int c = ReadByte(at);
        if (c < 0)
            break;
        if (c == kEsc)
        {
            const int designation = ReadByte(at + 1);
            if (designation == '$')
                doubleByte = true;
            else if (designation == '(')
                doubleByte = false;
            at += 3;
            continue;
        }
        if (!doubleByte)
        {
            cells.Put(at, 1, ByteDisplayChar(c));
            ++at;
            continue;
        }
        // Control bytes are paired too: in this mode every byte is half a character.
        int t = ReadByte(at + 1);
        if (t < 0)
            t = 0xFF;
        const uint8_t s1 = static_cast<uint8_t>(((c + 1) >> 1) + (c < 0x5F ? 0x70 : 0xB0));
        const uint8_t s2 = static_cast<uint8_t>((c & 1) ? (t > 0x5F ? t + 0x20 : t + 0x1F) : t + 0x7E);
        cells.Put(at, 2, Cp932PairToUnit(s1, s2));
        at += 2;
    }
}

std::string MakeHexStringJis_CL::EncodeText(std::wstring text)
{
    std::string bytes;
    bytes.reserve(text.size() * 2 + 6);
    ShiftJisToJis jis(bytes, IsSjisLeadByte);
    WideToCp932Pieces(text, [&jis](const char* sjis, int length) { jis.Feed(sjis, length); });
    jis.Finish();
    return bytes;
}
