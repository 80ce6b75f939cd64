/*
 * Hands document bytes to the decoders singly or in blocks, asking the view for its action and
 * size on every call, so no copy of either can go stale here.
 */
#include "editor/core/encoders/HexDataReadToString.h"

#include <algorithm>

#include "editor/core/executor/BinDumpActionIF.h"
#include "editor/core/viewmodel/BinDumpModel.h"

int HexDataReadToString_CL::ReadByte(int64_t offset)
{
    BinDumpAction_IF* action = m_pView->GetAction();
    if (!action || offset < 0 || offset >= m_pView->m_DocumentSize)
        return -1;
    return action->ReadByte(offset) & 0xFF;
}

uint32_t HexDataReadToString_CL::ReadBytes(int64_t offset, uint8_t* bytes, uint32_t count)
{
    BinDumpAction_IF* action = m_pView->GetAction();
    if (!action || offset < 0 || offset >= m_pView->m_DocumentSize)
        return 0;
    // Cut to what is left, then to what the int32_t parameter holds: size 100, offset 90 and count
    // 16384 ask for 10.
    const int64_t wanted = std::min<int64_t>(std::min<int64_t>(count, m_pView->m_DocumentSize - offset), INT32_MAX);
    const int32_t delivered = action->ReadRange(bytes, offset, static_cast<int32_t>(wanted));
    return delivered > 0 ? static_cast<uint32_t>(delivered) : 0;
}
