/*
 * Shows bytes as code page 932 text and encodes typed text into it. Decoding begins where the
 * look-back puts it, then steps one or two bytes at a time depending on the lead-byte test, until
 * the range or the data ends.
 */
#include "editor/core/encoders/MakeHexStringSjis.h"

void MakeHexStringSjis_CL::DecodeRange(int64_t start, uint32_t count)
{
    CellSink cells(owner_, start, count);
    int64_t at = JapaneseDecodeStart(start, SjisLeadOrTrailClass());
    while (at < cells.End())
    {
        const int b = ReadByte(at);
        if (b < 0)
            break;
        if (!IsSjisLeadByte(static_cast<unsigned>(b)))
        {
            cells.Put(at, 1, ByteDisplayChar(b));
            ++at;
            continue;
        }
        const int trail = ReadByte(at + 1);
        if (trail < 0)
        {
            // A lead byte that ends the data has no character to show.
            cells.Put(at, 1, 0xFFFF);
            break;
        }
        // The trail byte's value is not tested here, so whatever follows a lead byte is consumed
        // with it.
        cells.Put(at, 2, Cp932PairToUnit(static_cast<uint8_t>(b), static_cast<uint8_t>(trail)));
        at += 2;
    }
}

std::string MakeHexStringSjis_CL::EncodeText(std::wstring text)
{
    return WideToCp932(text);
}
