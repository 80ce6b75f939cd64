#include "editor/core/MakeHexStringUTF16BE.h"

std::string MakeHexStringUTF16BE_CL::EncodeText(std::wstring text)
{
    // Typed text is narrowed to what code page 932 holds before it is written.
    const std::wstring units = Cp932ToWide(WideToCp932(text));
    std::string bytes(units.size() * 2, '\0');
    for (size_t i = 0; i < units.size(); ++i)
    {
        bytes[2 * i] = static_cast<char>(units[i] >> 8);
        bytes[2 * i + 1] = static_cast<char>(units[i] & 0xFF);
    }
    return bytes;
}
