#pragma once
// UTF-7 text for display; typed text is encoded as UTF-8, as the UTF8 encoder does.
#include "editor/core/encoders/HexToString.h"

class MakeHexStringUTF7_CL final : public HexToString_CL::MakeHexString_IF
{
public:
    MakeHexStringUTF7_CL(HexToString_CL* owner, const wchar_t* name) : MakeHexString_IF(owner, name) {}
    void DecodeRange(int64_t start, uint32_t count) override;
    std::string EncodeText(std::wstring text) override;
};
