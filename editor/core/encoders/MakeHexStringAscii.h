#pragma once
// Shows bytes as printable ASCII only; encodes each UTF-16 unit as its low byte.
#include "editor/core/encoders/HexToString.h"

class MakeHexStringAscii_CL final : public HexToString_CL::MakeHexString_IF
{
public:
    MakeHexStringAscii_CL(HexToString_CL* owner, const wchar_t* name) : MakeHexString_IF(owner, name) {}
    void DecodeRange(int64_t start, uint32_t count) override;
    std::string EncodeText(std::wstring text) override;
};
