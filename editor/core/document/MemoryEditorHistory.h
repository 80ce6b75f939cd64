#pragma once
// The document's undo and redo lists: every change is recorded as the step that reverses it,
// grouped per editing command behind a marker that remembers the caret.
#include <cstdint>
#include <list>
#include <memory>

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

    // One record: a group marker or one reversible change.
    class HistoryBlock_CL
    {
    public:
        HistoryBlock_CL(uint8_t kind, int64_t offset, int64_t length, int64_t fileOffset);
        virtual ~HistoryBlock_CL();

        uint8_t kind;
        int64_t offset;      // caret of a marker; where the change happened otherwise
        int64_t length;
        int64_t fileOffset;  // HISTORY_DELETED_FILE_RANGE only
        std::unique_ptr<uint8_t[]> data;  // HISTORY_DELETED_BYTES only, length bytes
    };

    // Oldest record first.
    using RecordList = std::list<std::unique_ptr<HistoryBlock_CL>>;

    explicit MemoryEditorHistory_CL(MemoryEditor_CL* owner);
    virtual ~MemoryEditorHistory_CL();
    MemoryEditorHistory_CL(const MemoryEditorHistory_CL&) = delete;
    MemoryEditorHistory_CL& operator=(const MemoryEditorHistory_CL&) = delete;

    // Appends to the undo list in recording mode 0, to the redo list in mode 1.
    void Push(std::unique_ptr<HistoryBlock_CL> record);
    // Starts a group; a new edit (mode 0, not redoing) first throws the redo list away.
    void PushGroupMarker(int64_t caret);
    void RecordDeletedBytes(int64_t offset, const void* bytes, int64_t length);
    void RecordDeletedFileRange(int64_t offset, int64_t fileOffset, int64_t length);
    void ClearList(RecordList& list);

    // Moves the newest group's records from list into batch, newest first, and destroys its
    // marker; returns the marker's caret (0 when the list held no marker).
    int64_t TakeLastGroup(RecordList& list, RecordList& batch);

    void SetRecordingMode(int32_t mode);
    int32_t GetRecordingMode() const;
    RecordList& GetUndoList();
    RecordList& GetRedoList();
    // Numbers of records (markers included), not of groups.
    int64_t GetUndoCount() const;
    int64_t GetRedoCount() const;

private:
    int32_t m_recordingMode;
    RecordList m_undoList;
    RecordList m_redoList;
    MemoryEditor_CL* m_owner;
};
