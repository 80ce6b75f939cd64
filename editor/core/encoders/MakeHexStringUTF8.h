/*
 * Declares the encoder that fills display cells from UTF-8 bytes and turns typed text back into
 * UTF-8 bytes.
 */
#pragma once
// UTF-8 text, showing malformed sequences as U+FFFD.
#include "editor/core/encoders/HexToString.h"

class MakeHexStringUTF8_CL final : public HexToString_CL::MakeHexString_IF
{
public:
    MakeHexStringUTF8_CL(HexToString_CL* owner, const wchar_t* name) : MakeHexString_IF(owner, name) {}
    void DecodeRange(int64_t start, uint32_t count) override;
    std::string EncodeText(std::wstring text) override;
};
