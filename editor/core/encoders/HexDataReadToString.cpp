#include "editor/core/encoders/HexDataReadToString.h"

#include "editor/core/executor/BinDumpActionIF.h"
#include "editor/core/viewmodel/BinDumpModel.h"

int HexDataReadToString_CL::ReadByte(int64_t offset)
{
    BinDumpAction_IF* action = m_pView->GetAction();
    if (!action || offset < 0 || offset >= m_pView->m_DocumentSize)
        return -1;
    return action->ReadByte(offset) & 0xFF;
}
