#include "editor/core/document/MemoryEditor.h"

#include <algorithm>
#include <cstring>
#include <new>

using HistoryBlock_CL = MemoryEditorHistory_CL::HistoryBlock_CL;
using RecordList = MemoryEditorHistory_CL::RecordList;

MemoryEditor_CL::Block_CL::Block_CL(uint8_t kind, int64_t length, int64_t fileOffset)
    : prev(nullptr), next(nullptr), length(length), kind(kind), fileOffset(fileOffset), start(0)
{
}

MemoryEditor_CL::Block_CL::~Block_CL() = default;

std::unique_ptr<uint8_t[]> MemoryEditor_CL::Block_CL::CopyBytes(const void* bytes, int64_t n)
{
    // On a 32-bit build a 64-bit length must not wrap into a small allocation.
    if (n < 0 || static_cast<uint64_t>(n) > static_cast<uint64_t>(PTRDIFF_MAX))
        throw std::bad_alloc();
    std::unique_ptr<uint8_t[]> copy(new uint8_t[static_cast<size_t>(n)]);
    if (n > 0)
        std::memcpy(copy.get(), bytes, static_cast<size_t>(n));
    return copy;
}

std::unique_ptr<MemoryEditor_CL::Block_CL> MemoryEditor_CL::Block_CL::Split(int64_t at)
{
    auto tail = std::make_unique<Block_CL>(kind, length - at, kind == BLOCK_FILE_RANGE ? fileOffset + at : 0);
    if (kind == BLOCK_MEMORY)
    {
        // Both halves get buffers of their own size so that the old buffer can go.
        auto head = CopyBytes(data.get(), at);
        tail->data = CopyBytes(data.get() + at, length - at);
        data = std::move(head);
    }
    length = at;
    return tail;
}

MemoryEditor_CL::MemoryEditor_CL() : m_history(this), m_size(0), m_head(nullptr), m_redoing(0), m_modified(0)
{
}

MemoryEditor_CL::~MemoryEditor_CL()
{
    FreeBlocks();
}

HRESULT MemoryEditor_CL::Open(const std::wstring& sourcePath, const std::wstring& workCopyPath, bool direct)
{
    FreeBlocks();
    auto piece = std::make_unique<Block_CL>(BLOCK_MEMORY, 0, 0);
    const HRESULT hr = m_source.Open(sourcePath, workCopyPath, direct, false);
    if (hr == S_OK)
    {
        m_size = m_source.GetSize();
        piece->kind = BLOCK_FILE_RANGE;
        piece->length = m_size;
    }
    m_head = piece.release();
    return hr;
}

void MemoryEditor_CL::Close()
{
    m_source.Close();
    FreeBlocks();
    m_history.ClearList(m_history.GetUndoList());
    m_history.ClearList(m_history.GetRedoList());
}

HRESULT MemoryEditor_CL::ReattachAfterSave(const std::wstring& newPath, bool reload)
{
    m_source.CloseMain();
    HRESULT hr = m_source.Reopen(newPath);
    // Without a work copy the pieces name ranges of the file that was just overwritten, so the
    // chain and its history cannot survive.
    if (reload && m_source.IsLocked())
    {
        const std::wstring path = newPath;
        Close();
        hr = Open(path, std::wstring(), true);
    }
    return hr;
}

MemoryEditor_CL::Block_CL* MemoryEditor_CL::FindBlock(int64_t offset)
{
    // Edits and reads that move on through the document (replace-all, scans, a save) would
    // walk the whole chain from the head each time; they start from the last piece found.
    // Its start stays right because every change begins at the piece a lookup found and
    // touches only that piece and the ones after it. (An insertion at a piece's start leaves
    // that piece empty; it still starts where the pieces after it start.)
    int64_t start = 0;
    Block_CL* piece = m_head;
    const bool fromFinger = m_finger && offset >= m_fingerStart;
    if (fromFinger)
    {
        piece = m_finger;
        start = m_fingerStart;
    }
    Block_CL* last = nullptr;
    while (piece)
    {
        if (offset < start + piece->length)
        {
            piece->start = start;
            m_finger = piece;
            m_fingerStart = start;
            return piece;
        }
        Block_CL* next = piece->next;
        if (piece->length == 0 && piece != m_head)
        {
            RemoveBlock(piece);
        }
        else
        {
            start += piece->length;
            last = piece;
        }
        piece = next;
    }
    if (m_size > 0 && !last && fromFinger)
    {
        // Nothing but empty pieces after the finger: the last piece with bytes lies before it.
        m_finger = nullptr;
        return FindBlock(offset);
    }
    if (m_size > 0)
    {
        last->start = m_size - last->length;
        m_finger = last;
        m_fingerStart = last->start;
        return last;
    }
    if (!m_head)
        m_head = new Block_CL(BLOCK_MEMORY, 0, 0);
    m_head->start = 0;
    return m_head;
}

void MemoryEditor_CL::UnlinkEmptyBlock(Block_CL* piece)
{
    if (piece->length == 0)
        RemoveBlock(piece);
}

void MemoryEditor_CL::InsertBytes(int64_t offset, const void* bytes, int64_t length)
{
    auto piece = std::make_unique<Block_CL>(BLOCK_MEMORY, length, 0);
    piece->data = Block_CL::CopyBytes(bytes, length);
    LinkAtOffset(offset, std::move(piece), true);
}

void MemoryEditor_CL::InsertFileRange(int64_t offset, int64_t fileOffset, int64_t length)
{
    LinkAtOffset(offset, std::make_unique<Block_CL>(BLOCK_FILE_RANGE, length, fileOffset), false);
}

void MemoryEditor_CL::LinkAtOffset(int64_t offset, std::unique_ptr<Block_CL> newPiece, bool freshBuffers)
{
    HistoryBlock_CL record;
    record.kind = MemoryEditorHistory_CL::HISTORY_INSERTED_RANGE;
    record.offset = offset;
    record.length = newPiece->length;
    Block_CL* piece = FindBlock(offset);
    const int64_t local = offset - piece->start;
    std::unique_ptr<Block_CL> tail;
    if (freshBuffers || piece->kind == BLOCK_FILE_RANGE)
    {
        tail = piece->Split(local);
    }
    else
    {
        // Putting back a file range: a memory piece keeps its buffer, only the tail is copied.
        tail = std::make_unique<Block_CL>(BLOCK_MEMORY, piece->length - local, 0);
        tail->data = Block_CL::CopyBytes(piece->data.get() + local, piece->length - local);
        piece->length = local;
    }
    LinkAfter(piece, tail.release());
    // Only a split has happened yet, which keeps every byte in place if recording fails.
    m_history.Push(record);
    m_size += newPiece->length;
    LinkAfter(piece, newPiece.release());
}

void MemoryEditor_CL::DeleteRange(int64_t offset, int64_t length)
{
    // The size follows each piece's cut so that an out-of-memory failure while recording
    // leaves a smaller deletion that is consistent and fully recorded.
    Block_CL* piece = FindBlock(offset);
    const int64_t local = offset - piece->start;
    const int64_t avail = piece->length - local;
    if (avail < length)
    {
        Block_CL* next = piece->next;
        RecordDeletion(piece, local, avail, offset);
        piece->length = local;
        m_size -= avail;
        UnlinkEmptyBlock(piece);
        // Every record carries the deletion's offset: what follows has moved down to it.
        int64_t rest = length - avail;
        while (next && rest > 0)
        {
            piece = next;
            next = piece->next;
            const int64_t cut = std::min(rest, piece->length);
            RecordDeletion(piece, 0, cut, offset);
            if (piece->kind == BLOCK_MEMORY && piece->length > cut)
                std::memmove(piece->data.get(), piece->data.get() + cut, static_cast<size_t>(piece->length - cut));
            else
                piece->fileOffset += cut;
            piece->length -= cut;
            m_size -= cut;
            rest -= cut;
            UnlinkEmptyBlock(piece);
        }
    }
    else if (piece->kind == BLOCK_MEMORY)
    {
        RecordDeletion(piece, local, length, offset);
        uint8_t* at = piece->data.get() + local;
        std::memmove(at, at + length, static_cast<size_t>(avail - length));
        piece->length -= length;
        m_size -= length;
    }
    else
    {
        LinkAfter(piece, piece->Split(local + length).release());
        RecordDeletion(piece, local, length, offset);
        piece->length = local;
        m_size -= length;
        UnlinkEmptyBlock(piece);
    }
}

int64_t MemoryEditor_CL::Read(void* buffer, int64_t offset, int64_t length)
{
    if (length <= 0 || offset < 0 || offset >= m_size)
        return 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    Block_CL* piece = FindBlock(offset);
    int64_t local = offset - piece->start;
    int64_t remaining = length;
    for (; piece && remaining > 0; piece = piece->next, local = 0)
    {
        const int64_t take = std::min(piece->length - local, remaining);
        if (take <= 0)
            continue;
        if (piece->kind == BLOCK_MEMORY)
        {
            std::memcpy(out, piece->data.get() + local, static_cast<size_t>(take));
        }
        else
        {
            // Bytes the source did not deliver are not data: stop and report only what arrived.
            const int64_t got = ReadSource(out, piece->fileOffset + local, take);
            if (got < take)
                return length - remaining + got;
        }
        out += take;
        remaining -= take;
    }
    return length - remaining;
}

void MemoryEditor_CL::BeginGroup(int64_t caret)
{
    m_modified = 1;
    m_history.PushGroupMarker(caret);
}

int64_t MemoryEditor_CL::Undo(int64_t caret, std::vector<ChangeRange_ST>& changes)
{
    changes.clear();
    RecordList& undo = m_history.GetUndoList();
    if (undo.Empty())
        return -1;
    int64_t result = 0;
    // Room for every change first: a record is removed only once it has been applied and
    // its change noted.
    changes.reserve(static_cast<size_t>(undo.CountAfterNewest(MemoryEditorHistory_CL::HISTORY_GROUP_MARKER, &result)));
    m_modified = 1;
    // The reversals record themselves into the redo list; later edits must go to the undo
    // list again even when a reversal runs out of memory.
    m_history.SetRecordingMode(MemoryEditorHistory_CL::RECORD_TO_REDO);
    try
    {
        m_history.PushGroupMarker(caret);
        ReplayHistory(undo, &changes);
    }
    catch (...)
    {
        m_history.SetRecordingMode(MemoryEditorHistory_CL::RECORD_TO_UNDO);
        throw;
    }
    m_history.SetRecordingMode(MemoryEditorHistory_CL::RECORD_TO_UNDO);
    return result;
}

int64_t MemoryEditor_CL::Redo(int64_t caret, std::vector<ChangeRange_ST>& changes)
{
    changes.clear();
    RecordList& redo = m_history.GetRedoList();
    if (redo.Empty())
        return -1;
    int64_t result = 0;
    changes.reserve(static_cast<size_t>(redo.CountAfterNewest(MemoryEditorHistory_CL::HISTORY_GROUP_MARKER, &result)));
    m_modified = 1;
    m_redoing = 1;
    try
    {
        m_history.PushGroupMarker(caret);
        ReplayHistory(redo, &changes);
    }
    catch (...)
    {
        m_redoing = 0;
        throw;
    }
    m_redoing = 0;
    return result;
}

void MemoryEditor_CL::ReplayHistory(RecordList& list, std::vector<ChangeRange_ST>* changes)
{
    // The reversals record into another list than the one read (or nowhere), so the record
    // read, its bytes included, stays where it is until it is removed.
    HistoryBlock_CL record;
    while (list.Back(&record) && record.kind != MemoryEditorHistory_CL::HISTORY_GROUP_MARKER)
    {
        int32_t removed = -1;
        switch (record.kind)
        {
        case MemoryEditorHistory_CL::HISTORY_DELETED_FILE_RANGE:
            InsertFileRange(record.offset, record.fileOffset, record.length);
            removed = 0;
            break;
        case MemoryEditorHistory_CL::HISTORY_DELETED_BYTES:
            InsertBytes(record.offset, record.data, record.length);
            removed = 0;
            break;
        case MemoryEditorHistory_CL::HISTORY_INSERTED_RANGE:
            DeleteRange(record.offset, record.length);
            removed = 1;
            break;
        default:
            break;
        }
        if (changes && removed >= 0)
            changes->push_back({removed, record.offset, record.length});
        list.PopBack();
    }
    // The marker, when the group has one.
    list.PopBack();
}

void MemoryEditor_CL::DiscardGroup()
{
    const int32_t mode = m_history.GetRecordingMode();
    m_history.SetRecordingMode(MemoryEditorHistory_CL::RECORD_NOTHING);
    try
    {
        ReplayHistory(m_history.GetUndoList(), nullptr);
    }
    catch (...)
    {
        m_history.SetRecordingMode(mode);
        throw;
    }
    m_history.SetRecordingMode(mode);
}

int64_t MemoryEditor_CL::GetSize() const
{
    return m_size;
}

bool MemoryEditor_CL::IsModified() const
{
    return m_modified != 0;
}

void MemoryEditor_CL::ClearModified()
{
    m_modified = 0;
}

bool MemoryEditor_CL::IsRedoing() const
{
    return m_redoing != 0;
}

FileRead_CL& MemoryEditor_CL::GetSource()
{
    return m_source;
}

MemoryEditorHistory_CL& MemoryEditor_CL::GetHistory()
{
    return m_history;
}

void MemoryEditor_CL::FreeBlocks()
{
    m_finger = nullptr;
    while (m_head)
    {
        Block_CL* next = m_head->next;
        delete m_head;
        m_head = next;
    }
    m_size = 0;
}

void MemoryEditor_CL::RemoveBlock(Block_CL* piece)
{
    if (piece == m_finger)
        m_finger = nullptr;
    if (piece == m_head)
        m_head = piece->next;
    if (piece->prev)
        piece->prev->next = piece->next;
    if (piece->next)
        piece->next->prev = piece->prev;
    delete piece;
}

void MemoryEditor_CL::LinkAfter(Block_CL* piece, Block_CL* newPiece)
{
    newPiece->prev = piece;
    newPiece->next = piece->next;
    if (piece->next)
        piece->next->prev = newPiece;
    piece->next = newPiece;
}

void MemoryEditor_CL::RecordDeletion(const Block_CL* piece, int64_t local, int64_t count, int64_t offset)
{
    if (piece->kind == BLOCK_MEMORY)
        m_history.RecordDeletedBytes(offset, piece->data.get() + local, count);
    else
        m_history.RecordDeletedFileRange(offset, piece->fileOffset + local, count);
}

int64_t MemoryEditor_CL::ReadSource(uint8_t* buffer, int64_t fileOffset, int64_t count)
{
    // The source reads at most a 32-bit count at a time.
    const int64_t chunk = 1 << 30;
    int64_t delivered = 0;
    while (delivered < count)
    {
        const uint32_t want = static_cast<uint32_t>(std::min(chunk, count - delivered));
        uint32_t got = 0;
        if (m_source.Read(buffer + delivered, fileOffset + delivered, want, &got) != S_OK)
            return delivered;
        delivered += got;
        if (got < want)
            return delivered;
    }
    return delivered;
}
