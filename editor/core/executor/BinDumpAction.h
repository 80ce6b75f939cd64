#pragma once
// The command executor: owns the document, the watch points and the read cache, and carries
// out every editing, search, jump and watch-point command that reaches the dump view. The
// caret, selection, patterns and modes it works with are fields of the view.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/core/executor/BinDumpActionIF.h"
#include "editor/core/cache/BinDumpCache.h"
#include "editor/core/watch/BinDumpMark.h"
#include "editor/core/document/MemoryEditor.h"

class BinDumpModel_CL;
class EngineJob_CL;

class BinDumpAction_CL : public BinDumpAction_IF
{
public:
    // Runs a long command's engine job (RunEngine) and returns when it has ended. The editing
    // worker installs one that runs the job behind its progress dialog.
    using JobRunner = std::function<void(int commandId, const wchar_t* title, EngineJob_CL& job)>;
    // Runs the modal dialog of a command whose dialog lives with the editor's application
    // (CMD_REPLACE, CMD_MOVE_GOTO_ADDRESS, CMD_MOVE_GOTO_RELATIVE) and returns when it has
    // closed. Without one those commands do nothing.
    using DialogRunner = std::function<void(int commandId)>;

    // owner is the view; it is not owned.
    explicit BinDumpAction_CL(BinDumpModel_CL* owner);
    ~BinDumpAction_CL() override;
    BinDumpAction_CL(const BinDumpAction_CL&) = delete;
    BinDumpAction_CL& operator=(const BinDumpAction_CL&) = delete;

    bool IsOpen() override;
    std::wstring GetFileName() override;
    HRESULT Open(const std::wstring& sourcePath, const std::wstring& workCopyPath, bool direct) override;
    void Close() override;
    int64_t GetSize() override;
    int32_t ReadRange(void* buffer, int64_t offset, int32_t length) override;
    uint8_t ReadByte(int64_t offset) override;
    void BeginEditGroup(int64_t caret) override;
    BinDumpMark_CL& GetMarks() override;
    void ReadCells(uint16_t* cells, int64_t offset, int32_t count) override;
    int ExecuteCommand(int commandId) override;
    int64_t GetUndoCount() override;
    int64_t GetRedoCount() override;
    void ClearHistory(bool force) override;
    int64_t GetClipboardDataSize() override;
    int64_t InsertAtCaret(const uint8_t* bytes, int64_t count) override;
    bool IsModified() override;
    void ClearModified() override;
    int HasFileChangedOnDisk() override;
    int ReplaceAndFindNext() override;
    // Forgets the read cache's block.
    virtual void InvalidateCache();

    // The document's edits; callers keep the ranges inside the document. Virtual so that a
    // test can make them run out of memory.
    virtual void InsertBytes(int64_t offset, const void* bytes, int64_t n);
    virtual void DeleteRange(int64_t offset, int64_t n);
    // Takes the newest edit group back whole, leaving no undo step: for an edit that ran out
    // of memory half way. Out of memory while doing so arrives as std::bad_alloc.
    void DiscardEditGroup();
    // The largest range that can be copied to the clipboard.
    static constexpr int64_t CLIPBOARD_MAX_COPY = 0x3FFFFFFB;

    // Inserts n bytes at offset; in overwrite mode they first replace the bytes there (and
    // the watch points are adjusted for that deletion). Returns n.
    int64_t InsertOverwriting(int64_t offset, const uint8_t* bytes, int64_t n);
    // Puts [offset, offset + length) on the clipboard in two forms: the editor's own format
    // (a 32-bit 0 followed by the bytes) and Unicode text of " XX" pairs for other programs.
    // False when nothing was put there: the user has been told why. Memory running short
    // for the text form arrives as std::bad_alloc, the private form in place.
    bool CopyToClipboard(int64_t offset, int64_t length);
    // Inserts the clipboard's bytes at offset as one undo step, replacing the replacing bytes
    // there (a selection; 0 for none, when overwrite mode replaces as many bytes as it
    // inserts). Takes the editor's own format when present, else Unicode text: as the bytes of
    // its hexadecimal pairs when the user agrees, otherwise encoded by the view's text
    // encoder. *count gets the number inserted; nothing changes when it is 0. Returns
    // offset + count.
    int64_t PasteFromClipboard(int64_t offset, int64_t replacing, int64_t* count);
    // The same with bytes already taken from the clipboard.
    int64_t InsertPasted(int64_t offset, int64_t replacing, const std::vector<uint8_t>& bytes, int64_t* count);
    // The bytes of text made only of hexadecimal pairs with spaces, tabs, CR and LF between
    // them; empty for any other text.
    static std::vector<uint8_t> ParseHexPairs(const std::wstring& text);
    // Moves the watch points by an undo's or redo's changed ranges.
    void ShiftMarksAfterUndo(const std::vector<ChangeRange_ST>& changes);

    // Runs the engine of a long command (searches, mismatch searches, replace-all) with the
    // job's cancel flag and counters; the worker calls this on its own thread.
    void RunEngine(int commandId, EngineJob_CL& job);
    void SetJobRunner(JobRunner runner);
    void SetDialogRunner(DialogRunner runner);

    BinDumpModel_CL* GetOwner() const { return m_pOwner; }
    MemoryEditor_CL& GetDocument() { return m_Document; }
    // The save changes the file name (to the target, or to none when the direct mode lost its file).
    void SetFileName(const std::wstring& fileName) { m_FileName = fileName; }
    int64_t GetLastCopySize() const { return m_LastCopySize; }

private:
    // A command's view of the selection, kept inside the document.
    struct Selection_ST
    {
        int64_t start;
        int64_t length;
    };

    // The view's selection, kept inside the document.
    Selection_ST GetSelection();
    int Dispatch(int commandId, const Selection_ST& selection);
    // True (after a beep) when editing is prohibited.
    bool RefuseEdit();
    void BeginEdit();
    // Watch points move by delta at offset: up when not negative, else down.
    void MoveMarks(int64_t offset, int64_t delta);
    void DeleteWithMarks(int64_t offset, int64_t n);
    void StateChanged();

    void Undo(bool redo);
    // False when the bytes did not reach the clipboard (a cut then deletes nothing).
    bool Cut(const Selection_ST& selection);
    bool Copy(const Selection_ST& selection);
    // Takes the clipboard's bytes (asking first about hexadecimal text), then the selection.
    void Paste();
    void TypeByte(const Selection_ST& selection);
    void TypeText(const Selection_ST& selection);
    void DeleteKey(const Selection_ST& selection, bool backspace);
    void SelectAll();
    void MoveCaret(int commandId);
    void AddWatch(const Selection_ST& selection);
    void GoToWatch(const Selection_ST& selection, bool backward);
    void StartGrep();
    void RunSearch(int commandId, const wchar_t* title);
    void RunFill();
    void RunReplaceAll();
    void RunDumpImage();
    void RunLongCommand(int commandId, const wchar_t* title, EngineJob_CL& job);
    // The command's dialog, then the focus back to the view.
    void RunDialog(int commandId);
    // Text in the view's current text encoding.
    std::string EncodeText(const std::wstring& text);
    // What a paste inserts; asks the user about hexadecimal text.
    std::vector<uint8_t> ReadClipboardBytes();
    // The text form of a copy, after the private form is on the clipboard.
    void PutHexTextOnClipboard(int64_t offset, int64_t length);
    // Tells the user that memory ran out and shows the document as the command left it.
    void ShowOutOfMemory();
    HWND ViewWindow() const;
    void FocusView();

    BinDumpModel_CL* m_pOwner;
    MemoryEditor_CL m_Document;
    std::wstring m_FileName;
    BinDumpMark_CL m_Marks;
    BinDumpCache_CL m_Cache;
    int64_t m_LastCopySize = 0;
    JobRunner m_JobRunner;
    DialogRunner m_DialogRunner;
    // Where the next search starts and ends, set by replace-and-find-next.
    int64_t m_NextSearchFrom = -1;
    int64_t m_NextSearchEnd = -1;
};
