#pragma once
// The byte source through which the dump view's text decoder reads the document.
#include <cstdint>

#include "editor/core/encoders/HexToString.h"

class BinDumpModel_CL;

class HexDataReadToString_CL : public HexToString_CL::DataRead_IF
{
public:
    explicit HexDataReadToString_CL(BinDumpModel_CL* view) : m_pView(view) {}
    virtual ~HexDataReadToString_CL() = default;

    // -1 before the start and at or past the view's document size.
    int ReadByte(int64_t offset) override;

private:
    BinDumpModel_CL* m_pView;
};
