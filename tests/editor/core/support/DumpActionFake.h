#pragma once
// A stand-in for the command executor: a real document (opened over a scratch file) or a
// generated one of any size, the real watch points and read cache, and counters of reads.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/core/executor/BinDumpActionIF.h"
#include "editor/core/cache/BinDumpCache.h"
#include "editor/core/watch/BinDumpMark.h"
#include "editor/core/document/MemoryEditor.h"
#include "editor/core/viewmodel/ScreenCell.h"
#include "tests/support/ScratchFolder.h"

class DumpActionFake : public BinDumpAction_IF
{
public:
    DumpActionFake() : cache(this) {}

    // The document holds these bytes, read from a file in folder (direct mode).
    HRESULT OpenBytes(const ScratchFolder& folder, const std::string& bytes)
    {
        std::wstring path = folder.File(L"document.bin");
        if (!WriteFileBytes(path, bytes))
            return E_FAIL;
        generatedSize = -1;
        return document.Open(path, std::wstring(), true);
    }
    // A document of size bytes that exist only as GeneratedByte(offset).
    void UseGenerated(int64_t size) { generatedSize = size; }
    static uint8_t GeneratedByte(int64_t offset)
    {
        return static_cast<uint8_t>((offset * 31) ^ (offset >> 8) ^ (offset >> 32));
    }
    // The document's bytes read directly, past the cache.
    std::vector<uint8_t> Direct(int64_t offset, int64_t length)
    {
        std::vector<uint8_t> bytes(static_cast<size_t>(length));
        Fill(bytes.data(), offset, length);
        return bytes;
    }

    bool IsOpen() override { return true; }
    std::wstring GetFileName() override { return std::wstring(); }
    HRESULT Open(const std::wstring&, const std::wstring&, bool) override { return E_NOTIMPL; }
    void Close() override {}
    int64_t GetSize() override { return generatedSize >= 0 ? generatedSize : document.GetSize(); }
    int32_t ReadRange(void* buffer, int64_t offset, int32_t length) override
    {
        ++readRangeCalls;
        lastReadOffset = offset;
        lastReadLength = length;
        return static_cast<int32_t>(Fill(static_cast<uint8_t*>(buffer), offset, length));
    }
    uint8_t ReadByte(int64_t offset) override { return cache.GetByte(offset); }
    void BeginEditGroup(int64_t caret) override { document.BeginGroup(caret); }
    BinDumpMark_CL& GetMarks() override { return marks; }
    void ReadCells(uint16_t* cells, int64_t offset, int32_t count) override
    {
        ++readCellsCalls;
        std::vector<uint8_t> bytes = Direct(offset, count);
        for (int32_t i = 0; i < count; ++i)
            cells[i] = bytes[static_cast<size_t>(i)];
        marks.MarkCells(cells, offset, count);
    }
    int ExecuteCommand(int) override { return 0; }
    int64_t GetUndoCount() override { return 0; }
    int64_t GetRedoCount() override { return 0; }
    void ClearHistory(bool) override {}
    int64_t GetClipboardDataSize() override { return 0; }
    int64_t InsertAtCaret(const uint8_t*, int64_t) override { return 0; }
    bool IsModified() override { return document.IsModified(); }
    void ClearModified() override { document.ClearModified(); }
    int HasFileChangedOnDisk() override { return 0; }
    int ReplaceAndFindNext() override { return 0; }

    MemoryEditor_CL document;
    BinDumpMark_CL marks;
    BinDumpCache_CL cache;
    int64_t generatedSize = -1;
    // A generated document whose source stops delivering at this offset; -1 for never.
    int64_t deliverEnd = -1;
    int readRangeCalls = 0;
    int readCellsCalls = 0;
    int64_t lastReadOffset = -1;
    int32_t lastReadLength = -1;

private:
    int64_t Fill(uint8_t* buffer, int64_t offset, int64_t length)
    {
        if (generatedSize >= 0)
        {
            if (deliverEnd >= 0)
                length = std::max<int64_t>(0, std::min(length, deliverEnd - offset));
            for (int64_t i = 0; i < length; ++i)
                buffer[i] = GeneratedByte(offset + i);
            return length;
        }
        return length > 0 ? document.Read(buffer, offset, length) : 0;
    }
};
