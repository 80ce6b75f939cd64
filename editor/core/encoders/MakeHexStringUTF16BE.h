#pragma once
// UTF-16 units, big-endian; typed text passes through code page 932 first.
#include "editor/core/encoders/MakeHexStringUCS2.h"

class MakeHexStringUTF16BE_CL final : public MakeHexStringUCS2_CL
{
public:
    MakeHexStringUTF16BE_CL(HexToString_CL* owner, const wchar_t* name) : MakeHexStringUCS2_CL(owner, name, true) {}
    std::string EncodeText(std::wstring text) override;
};
