#pragma once
// ISO-2022-JP (JIS) text with its escape sequences, decoded and encoded through code page 932.
#include "editor/core/encoders/HexToString.h"

class MakeHexStringJis_CL final : public HexToString_CL::MakeHexString_IF
{
public:
    MakeHexStringJis_CL(HexToString_CL* owner, const wchar_t* name) : MakeHexString_IF(owner, name) {}
    void DecodeRange(int64_t start, uint32_t count) override;
    std::string EncodeText(std::wstring text) override;
};
