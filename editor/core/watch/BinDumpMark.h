#pragma once
// The document's watch points, kept in address order: they move with edits, mark
// the screen cells and are stored in watch-data files.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "editor/core/document/MemoryEditorHistory.h"
#include "editor/core/watch/WatchEntry.h"
#include "library/serialize/SerializeFile.h"

// Watch-data file: this header, then the entries; little-endian, no padding.
#pragma pack(push, 1)
struct WatchFileHeader_ST
{
    wchar_t magic[16];  // "Corvelnaut" and six spaces, no terminator
    uint32_t version;
    uint32_t count;
};
#pragma pack(pop)
static_assert(sizeof(WatchFileHeader_ST) == 40, "watch-data header is 40 bytes");

class BinDumpMark_CL : public SerializeFile_CL
{
public:
    static constexpr uint32_t WATCH_FILE_VERSION = 0x20000;
    // Load states after a read.
    static constexpr int32_t LOAD_OK = 0;
    static constexpr int32_t LOAD_NEWER_VERSION = -1;
    static constexpr int32_t LOAD_NOT_WATCH_DATA = -2;

    BinDumpMark_CL();
    ~BinDumpMark_CL() override;

    // Writes the file format to the open stream; throws the failing write's HRESULT.
    void Serialize() override;
    // Reads a whole file from the open stream and appends its entries, all or none;
    // throws an HRESULT when the file cannot be read or is damaged.
    void UnSerialize() override;

    // Replaces the watch points by those of a watch-data file. On any failure the
    // current watch points stay as they were; opened tells whether the file could be
    // opened at all (the load state tells a wrong or newer file apart).
    HRESULT LoadFile(const std::wstring& path, bool* opened);
    // Writes the watch points to a temporary file beside path and puts it in the
    // place of path only when the whole write succeeded. opened tells whether the
    // temporary file could be created.
    HRESULT SaveFile(const std::wstring& path, bool* opened);

    // Appends a copy and sorts by address.
    void Add(const WatchEntry_ST& entry);
    // 1 when at least one watch point touching [offset, offset + length) was erased.
    int RemoveOverlapping(int64_t offset, int64_t length);
    // Watch points that follow edits at or after offset move up by n.
    void ShiftAfterInsert(int64_t offset, int64_t n);
    // Watch points that follow edits at or after offset move down by n; those whose
    // first byte lay in [offset, offset + n) are erased.
    void AdjustAfterDelete(int64_t offset, int64_t n);
    // Applies an undo's or redo's changed ranges in their order; a removal followed by an
    // insertion of the same range is a replacement in place and changes nothing.
    void ShiftAfterUndo(const std::vector<ChangeRange_ST>& changes);
    // Forward: first watch point whose address > offset; backward: last whose
    // address < offset. -1 when there is none.
    int FindNeighbour(int64_t offset, bool backward) const;
    // Sets the watch-point bits on cells that already hold the bytes of
    // [offset, offset + count); the compare bit is left alone.
    void MarkCells(uint16_t* cells, int64_t offset, int32_t count) const;

    // The watch list edits entries in place; Sort restores the address order.
    std::vector<WatchEntry_ST>& GetEntries() { return m_Entries; }
    const std::vector<WatchEntry_ST>& GetEntries() const { return m_Entries; }
    void Sort();
    void Clear() { m_Entries.clear(); }
    int32_t GetLoadState() const { return m_LoadState; }

private:
    WatchEntry_ST ReadEntry();

    int32_t m_LoadState = LOAD_OK;
    std::vector<WatchEntry_ST> m_Entries;
};
