#pragma once
// 32-bit code points, little-endian ("UCS4" and "UTF32(LE)"); the base of the big-endian
// encoder. Typed text passes through code page 932 first.
#include "editor/core/encoders/HexToString.h"

class MakeHexStringUCS4_CL : public HexToString_CL::MakeHexString_IF
{
public:
    MakeHexStringUCS4_CL(HexToString_CL* owner, const wchar_t* name) : MakeHexStringUCS4_CL(owner, name, false) {}
    void DecodeRange(int64_t start, uint32_t count) override;
    std::string EncodeText(std::wstring text) override;

protected:
    MakeHexStringUCS4_CL(HexToString_CL* owner, const wchar_t* name, bool bigEndian)
        : MakeHexString_IF(owner, name), bigEndian_(bigEndian) {}

private:
    bool bigEndian_;
};
