#include "editor/core/cache/BinDumpCache.h"

#include <algorithm>
#include <cstring>

#include "editor/core/executor/BinDumpActionIF.h"

BinDumpCache_CL::BinDumpCache_CL(BinDumpAction_IF* owner)
    : m_pOwner(owner), m_Buffer(new uint8_t[BUFFER_SIZE]())
{
}

BinDumpCache_CL::~BinDumpCache_CL() = default;

// Makes sure the block holding offset is in the buffer and answers the offset's
// position inside it.
int32_t BinDumpCache_CL::Load(int64_t offset)
{
    // The block size is the constant, so that a 32-bit build divides by shifting instead of
    // calling the runtime's 64-bit division for every byte.
    const int64_t block = offset / BLOCK_SIZE;
    const int32_t position = static_cast<int32_t>(offset % BLOCK_SIZE);
    if (block != m_BlockIndex)
    {
        m_BlockIndex = block;
        int64_t start = block * m_BlockSize;
        int64_t size = m_pOwner->GetSize();
        int64_t length = m_BlockSize + m_Overlap;
        if (start + length >= size)
            length = size - start;
        // A block at or past the end reads nothing; the buffer keeps older bytes.
        m_LoadedLength = length > 0 ? static_cast<int32_t>(length) : 0;
        if (m_LoadedLength > 0)
        {
            const int32_t delivered = std::max(0, m_pOwner->ReadRange(m_Buffer.get(), start, m_LoadedLength));
            if (delivered < m_LoadedLength)
            {
                // Bytes the document could not deliver are not data: they read as 0 rather
                // than as what an older block left, and the block is read again next time.
                std::memset(m_Buffer.get() + delivered, 0, static_cast<size_t>(m_LoadedLength - delivered));
                m_LoadedLength = delivered;
                m_BlockIndex = -1;
            }
        }
    }
    return position;
}

uint8_t BinDumpCache_CL::GetByte(int64_t offset)
{
    if (offset < 0)
        return 0;
    return m_Buffer[Load(offset)];
}

const uint8_t* BinDumpCache_CL::GetPointer(int64_t offset)
{
    if (offset < 0)
        return nullptr;
    return m_Buffer.get() + Load(offset);
}

int32_t BinDumpCache_CL::InPlaceBytes(int64_t offset) const
{
    if (offset < 0 || m_BlockIndex < 0 || offset / m_BlockSize != m_BlockIndex)
        return 0;
    int32_t position = static_cast<int32_t>(offset % m_BlockSize);
    return m_LoadedLength > position ? m_LoadedLength - position : 0;
}
