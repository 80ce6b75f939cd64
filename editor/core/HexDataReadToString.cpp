/*
 * Reads single document bytes through the view's action, answering -1 outside the document.
 */
#include "editor/core/HexDataReadToString.h"

#include "editor/core/BinDumpActionIF.h"
#include "editor/core/BinDumpModel.h"

int HexDataReadToString_CL::ReadByte(int64_t offset)
{
    BinDumpAction_IF* action = m_pView->GetAction();
    if (!action || offset < 0 || offset >= m_pView->m_DocumentSize)
        return -1;
    // The mask keeps 0xFF at 255, distinct from -1.
    return action->ReadByte(offset) & 0xFF;
}
