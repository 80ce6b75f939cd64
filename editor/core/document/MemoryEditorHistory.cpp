/*
 * Turns each change to the document into a record of how to reverse it and appends it to the undo
 * or redo list. Every record, group markers included, goes through Push, so the recording mode and
 * the failure count apply to all of them alike. The document switches the mode around an undo,
 * which lets the same insert and delete code fill the redo list.
 */
#include "editor/core/document/MemoryEditorHistory.h"

#include <new>

#include "editor/core/document/MemoryEditor.h"

MemoryEditorHistory_CL::MemoryEditorHistory_CL(MemoryEditor_CL* owner)
    : m_recordingMode(RECORD_TO_UNDO), m_owner(owner)
{
}

MemoryEditorHistory_CL::~MemoryEditorHistory_CL() = default;

void MemoryEditorHistory_CL::Push(const HistoryBlock_CL& record)
{
    // Tested before the failure count, so taking a change back neither uses up the count nor fails
    // because of it.
    if (m_recordingMode == RECORD_NOTHING)
        return;
    // With a count of 2, two records go in and the third throws here, before either list is
    // touched.
    if (m_recordsUntilFailure == 0)
        throw std::bad_alloc();
    (m_recordingMode == RECORD_TO_UNDO ? m_undoList : m_redoList)
        .PushBack(record, record.kind == HISTORY_DELETED_FILE_RANGE);
    if (m_recordsUntilFailure > 0)
        --m_recordsUntilFailure;
}

// During an undo the mode is RECORD_TO_REDO, so the marker joins the redo list and nothing is
// cleared.
void MemoryEditorHistory_CL::PushGroupMarker(int64_t caret)
{
    // A redo replays its groups through here too and must not lose the groups still to redo.
    if (m_recordingMode == RECORD_TO_UNDO && !m_owner->IsRedoing())
        ClearList(m_redoList);
    HistoryBlock_CL marker;
    marker.kind = HISTORY_GROUP_MARKER;
    marker.offset = caret;
    Push(marker);
}

void MemoryEditorHistory_CL::RecordDeletedBytes(int64_t offset, const void* bytes, int64_t length)
{
    HistoryBlock_CL record;
    record.kind = HISTORY_DELETED_BYTES;
    record.offset = offset;
    record.length = length;
    // DeleteRange calls this before it moves or frees the bytes, which must still be intact here.
    record.data = static_cast<const uint8_t*>(bytes);
    Push(record);
}

void MemoryEditorHistory_CL::RecordDeletedFileRange(int64_t offset, int64_t fileOffset, int64_t length)
{
    HistoryBlock_CL record;
    record.kind = HISTORY_DELETED_FILE_RANGE;
    record.offset = offset;
    record.length = length;
    // Only the position in the source is kept, so an undo links the same range back in without
    // copying its bytes.
    record.fileOffset = fileOffset;
    Push(record);
}

void MemoryEditorHistory_CL::ClearList(RecordList& list)
{
    list.Clear();
}

void MemoryEditorHistory_CL::SetRecordingMode(int32_t mode)
{
    m_recordingMode = mode;
}

int32_t MemoryEditorHistory_CL::GetRecordingMode() const
{
    return m_recordingMode;
}

MemoryEditorHistory_CL::RecordList& MemoryEditorHistory_CL::GetUndoList()
{
    return m_undoList;
}

MemoryEditorHistory_CL::RecordList& MemoryEditorHistory_CL::GetRedoList()
{
    return m_redoList;
}

int64_t MemoryEditorHistory_CL::GetUndoCount() const
{
    return m_undoList.Count();
}

int64_t MemoryEditorHistory_CL::GetRedoCount() const
{
    return m_redoList.Count();
}

int64_t MemoryEditorHistory_CL::GetHeldBytes() const
{
    return m_undoList.HeldBytes() + m_redoList.HeldBytes();
}

void MemoryEditorHistory_CL::FailRecordsAfter(int64_t records)
{
    m_recordsUntilFailure = records;
}
