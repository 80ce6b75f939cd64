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
    // Straight from the document, up to the view's document size; bytes the document cannot
    // deliver end the data there.
    uint32_t ReadBytes(int64_t offset, uint8_t* bytes, uint32_t count) override;

private:
    BinDumpModel_CL* m_pView;
};
