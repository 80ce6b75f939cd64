#pragma once
// Byte-by-byte access to the document without a chain lookup per byte: one block
// of 4096 bytes plus 512 bytes of the next, so that a pattern starting near the
// end of a block can still be compared in place.
#include <cstdint>
#include <memory>

class BinDumpAction_IF;

class BinDumpCache_CL
{
public:
    static constexpr int32_t BLOCK_SIZE = 4096;
    static constexpr int32_t OVERLAP = 512;
    static constexpr int32_t BUFFER_SIZE = BLOCK_SIZE + OVERLAP;

    // owner answers GetSize and ReadRange; it is not owned.
    explicit BinDumpCache_CL(BinDumpAction_IF* owner);
    virtual ~BinDumpCache_CL();
    BinDumpCache_CL(const BinDumpCache_CL&) = delete;
    BinDumpCache_CL& operator=(const BinDumpCache_CL&) = delete;

    // The byte at a document offset (0 <= offset < size).
    uint8_t GetByte(int64_t offset);
    // The byte at offset inside the buffer; the bytes after it up to the end of the
    // loaded range (InPlaceBytes) may be read in place until another block is loaded.
    const uint8_t* GetPointer(int64_t offset);
    // How many bytes from offset the buffer holds in place after GetPointer(offset).
    int32_t InPlaceBytes(int64_t offset) const;
    // Forgets the loaded block; the next access reads the document again.
    void Invalidate() { m_BlockIndex = -1; }

private:
    int32_t Load(int64_t offset);

    BinDumpAction_IF* m_pOwner;
    int64_t m_BlockIndex = -1;
    int32_t m_BlockSize = BLOCK_SIZE;
    std::unique_ptr<uint8_t[]> m_Buffer;
    int32_t m_Overlap = OVERLAP;
    int32_t m_LoadedLength = 0;
};
