#pragma once
// Shift_JIS (code page 932) text: double-byte characters and half-width katakana.
#include "editor/core/encoders/HexToString.h"

class MakeHexStringSjis_CL final : public HexToString_CL::MakeHexString_IF
{
public:
    MakeHexStringSjis_CL(HexToString_CL* owner, const wchar_t* name) : MakeHexString_IF(owner, name) {}
    void DecodeRange(int64_t start, uint32_t count) override;
    std::string EncodeText(std::wstring text) override;
};
