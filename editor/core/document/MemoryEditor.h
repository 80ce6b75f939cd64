#pragma once
// The editor's document: a chain of pieces that name ranges of the read-only source file or
// own bytes put there by editing, with the history that undoes and redoes every change.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/document/FileRead.h"
#include "editor/core/document/MemoryEditorHistory.h"

class MemoryEditor_CL
{
public:
    static constexpr uint8_t BLOCK_FILE_RANGE = 0;
    static constexpr uint8_t BLOCK_MEMORY = 1;

    // One piece of the chain.
    class Block_CL
    {
    public:
        Block_CL(uint8_t kind, int64_t length, int64_t fileOffset);
        virtual ~Block_CL();
        Block_CL(const Block_CL&) = delete;
        Block_CL& operator=(const Block_CL&) = delete;

        // Cuts this piece at local offset at and returns the unlinked piece holding the rest;
        // memory halves get buffers of their own size. Nothing changes when it throws.
        std::unique_ptr<Block_CL> Split(int64_t at);

        // A copy of n bytes; n beyond what the process can address fails as out of memory.
        static std::unique_ptr<uint8_t[]> CopyBytes(const void* bytes, int64_t n);

        Block_CL* prev;
        Block_CL* next;
        std::unique_ptr<uint8_t[]> data;  // BLOCK_MEMORY only; holds at least length bytes
        int64_t length;
        uint8_t kind;
        int64_t fileOffset;  // BLOCK_FILE_RANGE only
        int64_t start;       // document offset, valid only as returned by FindBlock
    };

    MemoryEditor_CL();
    virtual ~MemoryEditor_CL();
    MemoryEditor_CL(const MemoryEditor_CL&) = delete;
    MemoryEditor_CL& operator=(const MemoryEditor_CL&) = delete;

    // Replaces the chain with the whole source (normal mode over a work copy, or direct mode
    // holding the file against writers). On failure the document is empty. The history is
    // left alone.
    HRESULT Open(const std::wstring& sourcePath, const std::wstring& workCopyPath, bool direct);
    // Closes the source (deleting the work copy), frees the pieces and clears the history;
    // the modified flag keeps its value.
    void Close();
    // Points the source at the file just saved; in the direct mode with reload the document is
    // opened again on it without history.
    HRESULT ReattachAfterSave(const std::wstring& newPath, bool reload);

    // The piece holding offset, its start set; the last piece (or an empty one) at the end.
    Block_CL* FindBlock(int64_t offset);
    // Removes the piece when it is empty.
    void UnlinkEmptyBlock(Block_CL* piece);

    // Callers keep ranges inside the document (0 <= offset, offset + length <= size for
    // deletions and reads, offset <= size for insertions). Out of memory arrives as
    // std::bad_alloc; an insertion then has changed nothing.
    void InsertBytes(int64_t offset, const void* bytes, int64_t length);
    void InsertFileRange(int64_t offset, int64_t fileOffset, int64_t length);
    void DeleteRange(int64_t offset, int64_t length);
    // Copies up to length bytes at offset; returns how many were delivered, which is less
    // when the document ends first or the source cannot deliver its bytes.
    int64_t Read(void* buffer, int64_t offset, int64_t length);

    // Starts one undo step at caret and marks the document modified.
    void BeginGroup(int64_t caret);
    // Undoes the newest group; returns the caret from before it and the ranges changed, or -1
    // (and changes nothing) when there is nothing to undo.
    int64_t Undo(int64_t caret, std::vector<ChangeRange_ST>& changes);
    // Redoes the newest undone group; returns the caret of the moment of its undo, or -1.
    int64_t Redo(int64_t caret, std::vector<ChangeRange_ST>& changes);
    // Applies the reversals of the list's newest group, newest first, removing each record
    // once it has been applied and the group's marker at the end; the reversals record
    // themselves as the recording mode says. changes (when given) gets the ranges changed
    // and must have room for them.
    void ReplayHistory(MemoryEditorHistory_CL::RecordList& list, std::vector<ChangeRange_ST>* changes);
    // Takes the newest group of the undo list back without recording anything: for a
    // command that ran out of memory half way and leaves nothing of itself behind. Out of
    // memory while doing so arrives as std::bad_alloc, and the group may then be partly
    // taken back.
    void DiscardGroup();

    int64_t GetSize() const;
    bool IsModified() const;
    void ClearModified();
    bool IsRedoing() const;
    FileRead_CL& GetSource();
    MemoryEditorHistory_CL& GetHistory();

private:
    void FreeBlocks();
    void RemoveBlock(Block_CL* piece);
    void LinkAfter(Block_CL* piece, Block_CL* newPiece);
    void LinkAtOffset(int64_t offset, std::unique_ptr<Block_CL> newPiece, bool freshBuffers);
    void RecordDeletion(const Block_CL* piece, int64_t local, int64_t count, int64_t offset);
    int64_t ReadSource(uint8_t* buffer, int64_t fileOffset, int64_t count);

    FileRead_CL m_source;
    MemoryEditorHistory_CL m_history;
    int64_t m_size;
    Block_CL* m_head;
    int32_t m_redoing;
    int32_t m_modified;
    // The piece the last lookup found and its start, where the next lookup may begin.
    Block_CL* m_finger = nullptr;
    int64_t m_fingerStart = 0;
};
