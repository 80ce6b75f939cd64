#include "editor/core/encoders/MakeHexStringUTF16BE.h"

std::string MakeHexStringUTF16BE_CL::EncodeText(std::wstring text)
{
    // Typed text is narrowed to what code page 932 holds before it is written.
    std::string bytes;
    bytes.reserve(text.size() * 2);
    NarrowedByCp932Pieces(text, [&bytes](const wchar_t* units, int count) {
        for (int i = 0; i < count; ++i)
        {
            bytes += static_cast<char>(units[i] >> 8);
            bytes += static_cast<char>(units[i] & 0xFF);
        }
    });
    return bytes;
}
