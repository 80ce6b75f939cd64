#pragma once
// Owns a global memory block (as the clipboard takes them) until it is freed or handed on.
#include <windows.h>

class GlobalMemory_CL
{
public:
    explicit GlobalMemory_CL(HGLOBAL block = nullptr) : m_Block(block) {}
    ~GlobalMemory_CL()
    {
        if (m_Block)
            GlobalFree(m_Block);
    }
    GlobalMemory_CL(const GlobalMemory_CL&) = delete;
    GlobalMemory_CL& operator=(const GlobalMemory_CL&) = delete;

    HGLOBAL Get() const { return m_Block; }
    // Gives up ownership, once the clipboard (or another owner) has taken the block.
    HGLOBAL Release()
    {
        HGLOBAL block = m_Block;
        m_Block = nullptr;
        return block;
    }

private:
    HGLOBAL m_Block;
};
