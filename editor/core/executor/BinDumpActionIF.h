#pragma once
// The one interface through which the dump view, and through it the rest of the
// editor, reaches the document. The slot order is fixed; the command executor
// implements it.
#include <windows.h>

#include <cstdint>
#include <string>

class BinDumpMark_CL;

// What ExecuteCommand answers.
constexpr int COMMAND_NOT_HANDLED = 0;
constexpr int COMMAND_HANDLED = 1;
// Handled, but it failed and the user has been told so; nothing may suggest it worked.
constexpr int COMMAND_FAILED = 2;

class BinDumpAction_IF
{
public:
    virtual ~BinDumpAction_IF() = default;                                                   // 0
    virtual bool IsOpen() = 0;                                                               // 1
    virtual std::wstring GetFileName() = 0;                                                  // 2
    // workCopyPath is empty for none.
    virtual HRESULT Open(const std::wstring& sourcePath, const std::wstring& workCopyPath,
                         bool direct) = 0;                                                   // 3
    virtual void Close() = 0;                                                                // 4
    virtual int64_t GetSize() = 0;                                                           // 5
    // Callers keep [offset, offset + length) inside the document. Answers how many bytes
    // were delivered: fewer when the source could not deliver them.
    virtual int32_t ReadRange(void* buffer, int64_t offset, int32_t length) = 0;             // 6
    // The byte at offset, through the read cache.
    virtual uint8_t ReadByte(int64_t offset) = 0;                                            // 7
    // Begins one undo step; caret is restored when it is undone.
    virtual void BeginEditGroup(int64_t caret) = 0;                                          // 8
    virtual BinDumpMark_CL& GetMarks() = 0;                                                  // 9
    // The bytes of [offset, offset + count) as screen cells with the watch-point bits.
    virtual void ReadCells(uint16_t* cells, int64_t offset, int32_t count) = 0;              // 10
    // COMMAND_HANDLED, COMMAND_FAILED or COMMAND_NOT_HANDLED.
    virtual int ExecuteCommand(int commandId) = 0;                                           // 11
    virtual int64_t GetUndoCount() = 0;                                                      // 12
    virtual int64_t GetRedoCount() = 0;                                                      // 13
    virtual void ClearHistory(bool force) = 0;                                               // 14
    // Bytes of the editor's own format on the clipboard.
    virtual int64_t GetClipboardDataSize() = 0;                                              // 15
    // Inserts count bytes at the caret as one undo step; returns the new caret.
    virtual int64_t InsertAtCaret(const uint8_t* bytes, int64_t count) = 0;                  // 16
    virtual bool IsModified() = 0;                                                           // 17
    virtual void ClearModified() = 0;                                                        // 18
    // 1 when another program changed the open file since it was last seen.
    virtual int HasFileChangedOnDisk() = 0;                                                  // 19
    // Replaces the current hit and searches on; the search's result (1 handled).
    virtual int ReplaceAndFindNext() = 0;                                                    // 20
};
