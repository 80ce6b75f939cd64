#pragma once
// 32-bit code points, big-endian; typed text passes through code page 932 first.
#include "editor/core/encoders/MakeHexStringUCS4.h"

class MakeHexStringUTF32BE_CL final : public MakeHexStringUCS4_CL
{
public:
    MakeHexStringUTF32BE_CL(HexToString_CL* owner, const wchar_t* name) : MakeHexStringUCS4_CL(owner, name, true) {}
};
