#pragma once
// UTF-16 units, little-endian ("UCS2" and "UTF16(LE)"); the base of the big-endian encoder.
#include "editor/core/encoders/HexToString.h"

class MakeHexStringUCS2_CL : public HexToString_CL::MakeHexString_IF
{
public:
    MakeHexStringUCS2_CL(HexToString_CL* owner, const wchar_t* name) : MakeHexStringUCS2_CL(owner, name, false) {}
    void DecodeRange(int64_t start, uint32_t count) override;
    std::string EncodeText(std::wstring text) override;

protected:
    MakeHexStringUCS2_CL(HexToString_CL* owner, const wchar_t* name, bool bigEndian)
        : MakeHexString_IF(owner, name), bigEndian_(bigEndian) {}

private:
    bool bigEndian_;
};
