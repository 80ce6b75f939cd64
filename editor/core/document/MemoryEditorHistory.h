#pragma once
// The document's undo and redo lists: every change is recorded as the step that reverses it,
// grouped per editing command behind a marker that remembers the caret.
#include <cstdint>

#include "editor/core/document/HistoryRecordList.h"

class MemoryEditor_CL;

// One range that an undo or redo step changed, handed to the watch points.
struct ChangeRange_ST
{
    int32_t removed;  // 1 = the step deleted this range, 0 = it inserted it
    int64_t offset;
    int64_t length;
};

class MemoryEditorHistory_CL
{
public:
    static constexpr uint8_t HISTORY_GROUP_MARKER = 0;
    static constexpr uint8_t HISTORY_DELETED_FILE_RANGE = 1;
    static constexpr uint8_t HISTORY_DELETED_BYTES = 2;
    static constexpr uint8_t HISTORY_INSERTED_RANGE = 3;

    // Where new records go.
    static constexpr int32_t RECORD_TO_UNDO = 0;
    static constexpr int32_t RECORD_TO_REDO = 1;
    // Taking back a change that is not to be undone or redone.
    static constexpr int32_t RECORD_NOTHING = 2;

    // One record: a group marker (offset = caret) or one reversible change; fileOffset for
    // HISTORY_DELETED_FILE_RANGE, data (length bytes) for HISTORY_DELETED_BYTES.
    using HistoryBlock_CL = HistoryRecord_ST;
    // Oldest record first.
    using RecordList = HistoryRecordList_CL;

    explicit MemoryEditorHistory_CL(MemoryEditor_CL* owner);
    virtual ~MemoryEditorHistory_CL();
    MemoryEditorHistory_CL(const MemoryEditorHistory_CL&) = delete;
    MemoryEditorHistory_CL& operator=(const MemoryEditorHistory_CL&) = delete;

    // Appends a copy of the record to the list the recording mode names. Out of memory
    // arrives as std::bad_alloc; nothing is recorded then.
    void Push(const HistoryBlock_CL& record);
    // Starts a group; a new edit (mode 0, not redoing) first throws the redo list away.
    void PushGroupMarker(int64_t caret);
    void RecordDeletedBytes(int64_t offset, const void* bytes, int64_t length);
    void RecordDeletedFileRange(int64_t offset, int64_t fileOffset, int64_t length);
    void ClearList(RecordList& list);

    void SetRecordingMode(int32_t mode);
    int32_t GetRecordingMode() const;
    RecordList& GetUndoList();
    RecordList& GetRedoList();
    // Numbers of records (markers included), not of groups.
    int64_t GetUndoCount() const;
    int64_t GetRedoCount() const;
    // Bytes both lists hold.
    int64_t GetHeldBytes() const;

    // For tests: after records more records have been recorded, every further one fails as
    // if memory had run out; -1 (the default) never.
    void FailRecordsAfter(int64_t records);

private:
    int32_t m_recordingMode;
    RecordList m_undoList;
    RecordList m_redoList;
    MemoryEditor_CL* m_owner;
    int64_t m_recordsUntilFailure = -1;
};
