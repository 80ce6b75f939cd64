#include "editor/core/document/MemoryEditorHistory.h"

#include <iterator>

#include "editor/core/document/MemoryEditor.h"

MemoryEditorHistory_CL::HistoryBlock_CL::HistoryBlock_CL(uint8_t kind, int64_t offset, int64_t length,
                                                         int64_t fileOffset)
    : kind(kind), offset(offset), length(length), fileOffset(fileOffset)
{
}

MemoryEditorHistory_CL::HistoryBlock_CL::~HistoryBlock_CL() = default;

MemoryEditorHistory_CL::MemoryEditorHistory_CL(MemoryEditor_CL* owner) : m_recordingMode(0), m_owner(owner)
{
}

MemoryEditorHistory_CL::~MemoryEditorHistory_CL() = default;

void MemoryEditorHistory_CL::Push(std::unique_ptr<HistoryBlock_CL> record)
{
    (m_recordingMode == 0 ? m_undoList : m_redoList).push_back(std::move(record));
}

void MemoryEditorHistory_CL::PushGroupMarker(int64_t caret)
{
    auto marker = std::make_unique<HistoryBlock_CL>(HISTORY_GROUP_MARKER, caret, 0, 0);
    // A redo replays its groups through here too and must not lose the groups still to redo.
    if (m_recordingMode == 0 && !m_owner->IsRedoing())
        ClearList(m_redoList);
    Push(std::move(marker));
}

void MemoryEditorHistory_CL::RecordDeletedBytes(int64_t offset, const void* bytes, int64_t length)
{
    auto record = std::make_unique<HistoryBlock_CL>(HISTORY_DELETED_BYTES, offset, length, 0);
    record->data = MemoryEditor_CL::Block_CL::CopyBytes(bytes, length);
    Push(std::move(record));
}

void MemoryEditorHistory_CL::RecordDeletedFileRange(int64_t offset, int64_t fileOffset, int64_t length)
{
    Push(std::make_unique<HistoryBlock_CL>(HISTORY_DELETED_FILE_RANGE, offset, length, fileOffset));
}

void MemoryEditorHistory_CL::ClearList(RecordList& list)
{
    list.clear();
}

int64_t MemoryEditorHistory_CL::TakeLastGroup(RecordList& list, RecordList& batch)
{
    while (!list.empty() && list.back()->kind != HISTORY_GROUP_MARKER)
        batch.splice(batch.end(), list, std::prev(list.end()));
    if (list.empty())
        return 0;
    const int64_t caret = list.back()->offset;
    list.pop_back();
    return caret;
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
    return static_cast<int64_t>(m_undoList.size());
}

int64_t MemoryEditorHistory_CL::GetRedoCount() const
{
    return static_cast<int64_t>(m_redoList.size());
}
