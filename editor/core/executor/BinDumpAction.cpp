/*
 * Carries out the editor's commands on one open document: byte edits, clipboard, searches,
 * replace-all, caret moves and watch marks. ExecuteCommand takes one clamped snapshot of the
 * selection, Dispatch picks the handler, and running out of memory is reported in one place. An
 * editing handler checks RefuseEdit, begins an undo step, changes m_Document, brings m_Marks into
 * line and only then lets the view in m_pOwner refresh from the new bytes. Long commands put their
 * input and result in an EngineJob_CL and run through the job runner when one is set, otherwise
 * directly. Caret, selection, patterns and mode flags live in the view, so engines and handlers
 * share them there.
 */
#include "editor/core/executor/BinDumpAction.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "editor/core/viewmodel/BinDumpModel.h"
#include "editor/core/worker/BinDumpProgress.h"
#include "editor/core/executor/CommandIds.h"
#include "editor/core/dumpimage/WriteDumpImage.h"
#include "editor/core/engines/EngineJob.h"
#include "editor/core/engines/ReplaceEngine.h"
#include "editor/core/viewmodel/ScreenCell.h"
#include "editor/core/engines/SearchEngine.h"
#include "library/log/LogFile.h"
#include "library/system/GlobalMemory.h"
#include "library/text/PathHelpers.h"
#include "library/text/StringHelpers.h"
#include "library/windows/UserMessage.h"

namespace
{
// From this size on an offset can need more than eight hex digits: the position behind the last
// byte is then at least 0x100000000. ExecuteCommand compares the document size with it to decide
// on a relayout.
const int64_t FOUR_GIB = int64_t(1) << 32;
const wchar_t* const CAPTION_NOTICE = L"お知らせ";
// The text form of a copy is built from the document a chunk at a time.
constexpr int32_t CLIPBOARD_TEXT_CHUNK = 64 * 1024;

// Hands the block to the clipboard as format; the clipboard owns it only on success.
bool SetClipboardBlock(HWND window, bool empty, UINT format, GlobalMemory_CL& block)
{
    // Opening fails while another program holds the clipboard open. The block then stays with the
    // caller's wrapper, as it does when setting the data fails.
    if (!OpenClipboard(window))
        return false;
    // Emptying drops every format already there, so only the first form of a copy asks for it. The
    // text form is added with empty false and joins the private form.
    if (empty)
        EmptyClipboard();
    const bool set = SetClipboardData(format, block.Get()) != nullptr;
    CloseClipboard();
    // After a successful SetClipboardData the system frees the memory, so the wrapper has to let
    // go of it or it would be freed twice.
    if (set)
        block.Release();
    return set;
}

// Copies a clipboard block's bytes from skip on, while the clipboard is open.
bool CopyClipboardBlock(UINT format, size_t skip, std::vector<uint8_t>* bytes)
{
    // The handle stays the clipboard's property: it is locked and read here but never freed, and
    // it must not be used after the clipboard is closed.
    HANDLE handle = GetClipboardData(format);
    if (!handle)
        return false;
    const SIZE_T size = GlobalSize(handle);
    const uint8_t* data = static_cast<const uint8_t*>(GlobalLock(handle));
    if (!data)
        return false;
    // A block no longer than skip leaves *bytes as it was and still counts as success, so callers
    // have to look at the bytes to tell whether there was anything.
    if (size > skip)
        bytes->assign(data + skip, data + size);
    GlobalUnlock(handle);
    return true;
}

// The clipboard's Unicode text up to its terminating NUL.
std::wstring ReadClipboardText(HWND window)
{
    std::vector<uint8_t> raw;
    if (!OpenClipboard(window))
        return std::wstring();
    CopyClipboardBlock(CF_UNICODETEXT, 0, &raw);
    CloseClipboard();
    // The division drops an odd trailing byte. If the clipboard could not be read, raw is empty
    // and so is the text.
    std::wstring text(raw.size() / sizeof(wchar_t), L'\0');
    if (!text.empty())
        std::memcpy(&text[0], raw.data(), text.size() * sizeof(wchar_t));
    // The memory block can be larger than the text in it, so everything from the first NUL on is
    // cut off. Without a NUL the whole block counts as text.
    const size_t end = text.find(L'\0');
    if (end != std::wstring::npos)
        text.resize(end);
    return text;
}

bool IsHexSeparator(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}
}

BinDumpAction_CL::BinDumpAction_CL(BinDumpModel_CL* owner) : m_pOwner(owner), m_Cache(this) {}

BinDumpAction_CL::~BinDumpAction_CL()
{
    Close();
}

bool BinDumpAction_CL::IsOpen()
{
    return m_Document.GetSource().IsOpen();
}

std::wstring BinDumpAction_CL::GetFileName()
{
    return m_FileName;
}

// The file name and the view change only after a successful open; on failure the HRESULT goes back
// to the caller and both stay as they were.
HRESULT BinDumpAction_CL::Open(const std::wstring& sourcePath, const std::wstring& workCopyPath, bool direct)
{
    const HRESULT hr = m_Document.Open(sourcePath, workCopyPath, direct);
    if (SUCCEEDED(hr))
    {
        m_FileName = sourcePath;
        m_pOwner->RefreshAfterEdit(0, false);
    }
    return hr;
}

// Does nothing when no source is open, so the destructor may call it after an explicit close. The
// cache is dropped along with the document, or ReadByte could go on serving bytes of the closed
// file.
void BinDumpAction_CL::Close()
{
    if (!IsOpen())
        return;
    m_Document.Close();
    InvalidateCache();
    m_FileName.clear();
}

int64_t BinDumpAction_CL::GetSize()
{
    return m_Document.GetSize();
}

// Returns how many bytes were delivered, which can be fewer than length. A caller that needs the
// whole range has to compare, as CopyToClipboard does.
int32_t BinDumpAction_CL::ReadRange(void* buffer, int64_t offset, int32_t length)
{
    if (length <= 0)
        return 0;
    return static_cast<int32_t>(m_Document.Read(buffer, offset, length));
}

// An offset outside the document gives 0, which cannot be told from a real zero byte; callers who
// care must check the range themselves.
uint8_t BinDumpAction_CL::ReadByte(int64_t offset)
{
    if (offset < 0 || offset >= GetSize())
        return 0;
    return m_Cache.GetByte(offset);
}

void BinDumpAction_CL::BeginEditGroup(int64_t caret)
{
    m_Document.BeginGroup(caret);
}

BinDumpMark_CL& BinDumpAction_CL::GetMarks()
{
    return m_Marks;
}

// Cells behind the end of the document come out as 0. With size 100, offset 96 and count 16, only
// min(16, 4) = 4 bytes are read and the other twelve keep the zeros of the buffer. A negative
// offset reads nothing at all. The marks are applied last, because the loop before overwrites each
// cell completely.
void BinDumpAction_CL::ReadCells(uint16_t* cells, int64_t offset, int32_t count)
{
    if (count <= 0)
        return;
    std::vector<uint8_t> bytes(static_cast<size_t>(count), 0);
    if (offset >= 0)
        m_Document.Read(bytes.data(), offset, std::min<int64_t>(count, std::max<int64_t>(0, GetSize() - offset)));
    for (int32_t i = 0; i < count; ++i)
        cells[i] = bytes[static_cast<size_t>(i)];
    m_Marks.MarkCells(cells, offset, count);
}

int64_t BinDumpAction_CL::GetUndoCount()
{
    return m_Document.GetHistory().GetUndoCount();
}

int64_t BinDumpAction_CL::GetRedoCount()
{
    return m_Document.GetHistory().GetRedoCount();
}

void BinDumpAction_CL::ClearHistory(bool force)
{
    FileRead_CL& source = m_Document.GetSource();
    // Without force only in the direct mode, where a save has just rewritten the source.
    if (!force && !(source.IsOpen() && !source.HasWorkCopy()))
        return;
    MemoryEditorHistory_CL& history = m_Document.GetHistory();
    history.ClearList(history.GetUndoList());
    history.ClearList(history.GetRedoList());
}

// The private block carries four leading bytes that are not data, so a reported size of 20 means
// 16 bytes. When the format is absent, the clipboard is held by another program or the block has
// no data, the length of the last successful copy is returned instead.
int64_t BinDumpAction_CL::GetClipboardDataSize()
{
    const UINT format = m_pOwner->m_ClipboardFormat;
    if (format == 0 || !IsClipboardFormatAvailable(format) || !OpenClipboard(ViewWindow()))
        return m_LastCopySize;
    int64_t size = 0;
    if (HANDLE handle = GetClipboardData(format))
        size = static_cast<int64_t>(GlobalSize(handle));
    CloseClipboard();
    return size > 4 ? size - 4 : m_LastCopySize;
}

bool BinDumpAction_CL::IsModified()
{
    return m_Document.IsModified();
}

void BinDumpAction_CL::ClearModified()
{
    m_Document.ClearModified();
}

int BinDumpAction_CL::HasFileChangedOnDisk()
{
    return m_Document.GetSource().HasChangedOnDisk() ? 1 : 0;
}

// ReadByte goes through the cache while ReadRange and ReadCells read the document itself.
// InsertBytes and DeleteRange do not invalidate it, so whoever edits through them must do it,
// which BeginEdit does for most handlers.
void BinDumpAction_CL::InvalidateCache()
{
    m_Cache.Invalidate();
}

// Changes the document only: the undo step, the cache and the watch marks are the caller's
// business. A count of 0 is ignored, so an empty replacement can be passed without a test.
void BinDumpAction_CL::InsertBytes(int64_t offset, const void* bytes, int64_t n)
{
    if (n > 0)
        m_Document.InsertBytes(offset, bytes, n);
}

// Leaves the watch marks where they are. Use it when a later MoveMarks accounts for the deleted
// bytes, and DeleteWithMarks when nothing else will.
void BinDumpAction_CL::DeleteRange(int64_t offset, int64_t n)
{
    if (n > 0)
        m_Document.DeleteRange(offset, n);
}

// Takes back the edits made since the last BeginEditGroup. It may be called only when that call
// succeeded; ReplaceHit keeps a flag for exactly this.
void BinDumpAction_CL::DiscardEditGroup()
{
    m_Document.DiscardGroup();
}

void BinDumpAction_CL::ShiftMarksAfterUndo(const std::vector<ChangeRange_ST>& changes)
{
    m_Marks.ShiftAfterUndo(changes);
}

HWND BinDumpAction_CL::ViewWindow() const
{
    return m_pOwner->GetViewWindow();
}

void BinDumpAction_CL::FocusView()
{
    if (HWND window = ViewWindow())
        SetFocus(window);
}

void BinDumpAction_CL::StateChanged()
{
    m_pOwner->m_StateChanged = 1;
}

// Called from the bad_alloc handlers of ExecuteCommand, InsertAtCaret and ReplaceAndFindNext, so
// no further bad_alloc from the refresh may leave it.
void BinDumpAction_CL::ShowOutOfMemory()
{
    ShowMessageBox(ViewWindow(),
                   L"メモリ不足が発生しました。データの整合性が保たれない可能性がありますので、データの保存は行わないでください。",
                   CAPTION_NOTICE, MB_OK | MB_ICONWARNING);
    // The command stopped part-way: the view shows the document as it now is, never bytes
    // that are gone. Without memory for that the old picture stays until the next refresh.
    InvalidateCache();
    try
    {
        const int64_t size = GetSize();
        const int64_t caret = m_pOwner->m_Caret;
        // A caret behind the new end is pulled back and the selection collapsed: caret 150 in a
        // document of 100 bytes becomes 100. A caret still inside keeps its selection.
        m_pOwner->RefreshAfterEdit(std::min(caret, size), caret > size);
    }
    catch (const std::bad_alloc&)
    {
    }
}

// An unknown command returns at once, without a relayout. When memory runs out, Dispatch never
// delivers its value, so the result stays COMMAND_HANDLED and the caller does not pass the command
// on to someone else.
int BinDumpAction_CL::ExecuteCommand(int commandId)
{
    const int32_t wideAddress = m_pOwner->m_WideAddress;
    // One snapshot of the selection for the whole command.
    const Selection_ST selection = GetSelection();
    int result = COMMAND_HANDLED;
    try
    {
        result = Dispatch(commandId, selection);
        if (result == COMMAND_NOT_HANDLED)
            return result;
    }
    catch (const std::bad_alloc&)
    {
        // The document keeps the partial change; the user is told not to save it.
        ShowOutOfMemory();
    }
    // Compares the address width from before the command with the one the size now asks for. A
    // document growing from 4 GiB - 1 to 4 GiB turns 0 into 1 and is laid out again; shrinking
    // back does the same the other way.
    if (wideAddress != (GetSize() >= FOUR_GIB ? 1 : 0))
        m_pOwner->Relayout();
    return result;
}

// Returns a range that lies within the document, whatever the view holds. With size 100, a
// selection at 90 of length 30 becomes {90, 10}, and one at 120 of length 5 becomes {100, 0}, an
// empty selection at the end.
BinDumpAction_CL::Selection_ST BinDumpAction_CL::GetSelection()
{
    // The view's ends are plain numbers that an edit elsewhere may have left behind the end.
    int64_t start = 0;
    int64_t length = 0;
    m_pOwner->GetSelection(&start, &length);
    const int64_t size = GetSize();
    // The end is worked out before start is clamped, since it depends on the raw value. Start -5
    // with length 10 ends at 5; clamping start first would wrongly move the end to 10.
    const int64_t end = std::max<int64_t>(0, std::min(start + length, size));
    start = std::max<int64_t>(0, std::min(start, size));
    return {start, std::max<int64_t>(0, end - start)};
}

// Only cut and copy can report failure. A command refused because editing is prohibited, or one
// with nothing to do, still counts as handled.
int BinDumpAction_CL::Dispatch(int commandId, const Selection_ST& selection)
{
    switch (commandId)
    {
    // Accepted without any action here, so that it does not come back as COMMAND_NOT_HANDLED.
    case CMD_FILE_COPY_TO_TEMP:
        break;
    case CMD_EDIT_UNDO:
        Undo(false);
        break;
    case CMD_EDIT_REDO:
        Undo(true);
        break;
    case CMD_EDIT_CUT:
        return Cut(selection) ? COMMAND_HANDLED : COMMAND_FAILED;
    case CMD_EDIT_COPY:
        return Copy(selection) ? COMMAND_HANDLED : COMMAND_FAILED;
    case CMD_EDIT_PASTE:
        // The paste may ask about the clipboard's text first: it takes the selection after
        // the answer, not from before the question.
        Paste();
        break;
    case CMD_EDIT_SELECT_ALL:
        SelectAll();
        break;
    case CMD_EDIT_READ_ONLY:
        m_pOwner->m_EditProhibited = m_pOwner->m_EditProhibited ? 0 : 1;
        break;
    case CMD_EDIT_TYPE_BYTE:
        TypeByte(selection);
        break;
    case CMD_EDIT_DELETE:
        DeleteKey(selection, false);
        break;
    case CMD_EDIT_BACKSPACE:
        DeleteKey(selection, true);
        break;
    case CMD_EDIT_TOGGLE_OVERWRITE:
        m_pOwner->m_Overwrite = m_pOwner->m_Overwrite ? 0 : 1;
        m_pOwner->Redraw();
        break;
    case CMD_EDIT_TYPE_TEXT:
        TypeText(selection);
        break;
    case CMD_SEARCH_PREV:
        RunSearch(commandId, L"後方検索中");
        break;
    case CMD_SEARCH_NEXT:
        RunSearch(commandId, L"前方検索中");
        break;
    case CMD_MISMATCH_PREV:
        RunSearch(commandId, L"不一致検索中（後方）");
        break;
    case CMD_MISMATCH_NEXT:
        RunSearch(commandId, L"不一致検索中（前方）");
        break;
    case CMD_GREP:
        StartGrep();
        break;
    case CMD_REPLACE:
        if (!RefuseEdit() && GetSize() > 0)
            RunDialog(commandId);
        break;
    case CMD_REPLACE_ALL:
        RunReplaceAll();
        break;
    case CMD_EDIT_FILL_RUN:
        RunFill();
        break;
    case CMD_DUMP_IMAGE_WRITE:
        RunDumpImage();
        break;
    case CMD_MOVE_FILE_TOP:
    case CMD_MOVE_FILE_END:
    case CMD_MOVE_PAGE_UP:
    case CMD_MOVE_PAGE_DOWN:
    case CMD_MOVE_HALF_PAGE_UP:
    case CMD_MOVE_HALF_PAGE_DOWN:
    case CMD_MOVE_LINE_START:
    case CMD_MOVE_LINE_END:
        MoveCaret(commandId);
        break;
    case CMD_MOVE_GOTO_ADDRESS:
    case CMD_MOVE_GOTO_RELATIVE:
        RunDialog(commandId);
        break;
    case CMD_WATCH_ADD:
        AddWatch(selection);
        break;
    case CMD_WATCH_PREV:
        GoToWatch(selection, true);
        break;
    case CMD_WATCH_NEXT:
        GoToWatch(selection, false);
        break;
    default:
        return COMMAND_NOT_HANDLED;
    }
    return COMMAND_HANDLED;
}

// True means the edit must not happen, and the user has already heard the beep. Handlers ask
// before BeginEdit, so a refused command leaves no undo step behind.
bool BinDumpAction_CL::RefuseEdit()
{
    if (!m_pOwner->m_EditProhibited)
        return false;
    MessageBeep(0);
    return true;
}

// Records the caret from before the edit with the undo step, so it has to run before the view's
// caret changes. The cache is dropped ahead of the edits: reading through ReadByte between here
// and the last edit could bring old bytes back into it.
void BinDumpAction_CL::BeginEdit()
{
    BeginEditGroup(m_pOwner->m_Caret);
    InvalidateCache();
}

// Moves the marks once by the net change of a replacement. Five bytes replaced by three give delta
// -2, handled as a deletion of two bytes at offset. Bytes already removed through DeleteWithMarks
// must not be counted in delta again.
void BinDumpAction_CL::MoveMarks(int64_t offset, int64_t delta)
{
    if (delta >= 0)
        m_Marks.ShiftAfterInsert(offset, delta);
    else
        m_Marks.AdjustAfterDelete(offset, -delta);
}

// For deletions that no later MoveMarks accounts for. Combining both for the same bytes would move
// the marks twice.
void BinDumpAction_CL::DeleteWithMarks(int64_t offset, int64_t n)
{
    m_Marks.AdjustAfterDelete(offset, n);
    DeleteRange(offset, n);
}

void BinDumpAction_CL::Undo(bool redo)
{
    InvalidateCache();
    std::vector<ChangeRange_ST> changes;
    const int64_t caret = redo ? m_Document.Redo(m_pOwner->m_Caret, changes) : m_Document.Undo(m_pOwner->m_Caret, changes);
    // The document returns -1 when there is no step to take back or repeat; marks, view and state
    // flag then stay untouched.
    if (caret == -1)
        return;
    // The ranges collected by the document let the marks follow the step's changes. This comes
    // before the refresh, which may draw them.
    ShiftMarksAfterUndo(changes);
    m_pOwner->RefreshAfterEdit(caret, true);
    StateChanged();
}

// Puts two forms on the clipboard: the private one that a paste here reads back, then hex text for
// other programs. Only the private form decides the return value; every failure of it has been
// shown to the user before false is returned.
bool BinDumpAction_CL::CopyToClipboard(int64_t offset, int64_t length)
{
    // The private form: a 32-bit 0 and the bytes; its count is the block's size less 4.
    GlobalMemory_CL block(length <= CLIPBOARD_MAX_COPY ? GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(length + 4))
                                                       : nullptr);
    // A null block means either that the length exceeds CLIPBOARD_MAX_COPY or that the allocation
    // failed; both end in the same message.
    uint8_t* data = block.Get() ? static_cast<uint8_t*>(GlobalLock(block.Get())) : nullptr;
    if (!data)
    {
        ShowMessageBox(ViewWindow(), L"メモリ不足の為クリップボードにコピーできませんでした。", CAPTION_NOTICE, MB_OK);
        return false;
    }
    std::memset(data, 0, 4);
    const int32_t delivered = ReadRange(data + 4, offset, static_cast<int32_t>(length));
    GlobalUnlock(block.Get());
    // Bytes the document could not deliver would reach the clipboard as whatever the block held.
    if (delivered != length)
    {
        WriteLog(g_LogFile, L"クリップボードへのコピー: 読み込み失敗 offset = %lld length = %lld", offset, length);
        ShowMessageBox(ViewWindow(), L"データを読み込めなかった為クリップボードにコピーできませんでした。", CAPTION_NOTICE,
                       MB_OK | MB_ICONWARNING);
        return false;
    }
    // Another program may hold the clipboard open; a later paste would then insert its old bytes.
    if (!SetClipboardBlock(ViewWindow(), true, m_pOwner->m_ClipboardFormat, block))
    {
        WriteLog(g_LogFile, L"クリップボードへのコピー: クリップボードを使用できません (%lu)", GetLastError());
        ShowMessageBox(ViewWindow(), L"クリップボードを使用できなかった為コピーできませんでした。", CAPTION_NOTICE,
                       MB_OK | MB_ICONWARNING);
        return false;
    }
    // Comes after the private form because that one empties the clipboard. A bad_alloc from here
    // leaves the private form in place and passes through Cut before its delete, so the document
    // is still unchanged.
    PutHexTextOnClipboard(offset, length);
    return true;
}

// Writes each byte as a space and two digits, so the bytes 0A FF become " 0A FF": 2 * 3 + 1 = 7
// characters including the NUL. The ParseHexPairs of a later paste accepts this text again.
void BinDumpAction_CL::PutHexTextOnClipboard(int64_t offset, int64_t length)
{
    static const wchar_t digits[] = L"0123456789ABCDEF";
    const uint64_t characters = static_cast<uint64_t>(length) * 3 + 1;
    // Where SIZE_T has 32 bits, the cast below would cut off a large product and the loop would
    // write past a block that is too small.
    if (characters * sizeof(wchar_t) > static_cast<uint64_t>(SIZE_MAX))
        throw std::bad_alloc();
    GlobalMemory_CL block(GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<SIZE_T>(characters * sizeof(wchar_t))));
    wchar_t* text = block.Get() ? static_cast<wchar_t*>(GlobalLock(block.Get())) : nullptr;
    if (!text)
        throw std::bad_alloc();
    std::vector<uint8_t> chunk(static_cast<size_t>(std::min<int64_t>(length, CLIPBOARD_TEXT_CHUNK)));
    for (int64_t done = 0; done < length;)
    {
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(length - done, CLIPBOARD_TEXT_CHUNK));
        ReadRange(chunk.data(), offset + done, n);
        for (int32_t i = 0; i < n; ++i)
        {
            *text++ = L' ';
            *text++ = digits[chunk[static_cast<size_t>(i)] >> 4];
            *text++ = digits[chunk[static_cast<size_t>(i)] & 15];
        }
        done += n;
    }
    *text = L'\0';
    GlobalUnlock(block.Get());
    // The clipboard must not be emptied here, or the private form just placed would be lost. If
    // the text cannot be set, the wrapper keeps the block and the copy still counts as done.
    SetClipboardBlock(nullptr, false, CF_UNICODETEXT, block);
}

bool BinDumpAction_CL::Cut(const Selection_ST& selection)
{
    if (RefuseEdit() || selection.length == 0)
        return true;
    // Bytes that did not reach the clipboard are not deleted.
    if (!CopyToClipboard(selection.start, selection.length))
        return false;
    // Kept as the fallback answer of GetClipboardDataSize, and therefore set only once the copy
    // has succeeded.
    m_LastCopySize = selection.length;
    BeginEdit();
    DeleteWithMarks(selection.start, selection.length);
    m_pOwner->RefreshAfterEdit(selection.start, true);
    StateChanged();
    return true;
}

bool BinDumpAction_CL::Copy(const Selection_ST& selection)
{
    if (selection.length == 0)
        return true;
    const bool copied = CopyToClipboard(selection.start, selection.length);
    if (copied)
        m_LastCopySize = selection.length;
    StateChanged();
    return copied;
}

// In overwrite mode as many bytes are removed as are there to be covered, and the rest extends the
// document: five bytes at offset 8 of a 10-byte document remove two and leave 13. The marks have
// then followed the deletion only; shifting them for the inserted bytes is left to the caller.
int64_t BinDumpAction_CL::InsertOverwriting(int64_t offset, const uint8_t* bytes, int64_t n)
{
    const int64_t size = GetSize();
    if (m_pOwner->m_Overwrite && offset < size)
        DeleteWithMarks(offset, std::min(n, size - offset));
    InsertBytes(offset, bytes, n);
    return n;
}

// Without a current encoder the result is empty, which the callers treat as nothing to insert.
std::string BinDumpAction_CL::EncodeText(const std::wstring& text)
{
    HexToString_CL::MakeHexString_IF* encoder = m_pOwner->m_TextDecoder.CurrentEncoder();
    return encoder ? encoder->EncodeText(text) : std::string();
}

// Accepts hex digits in pairs, with separators allowed between pairs but not inside one. "0A ff"
// and "0Aff" both give two bytes, while "0 A", "0AF" and any other character give an empty vector.
// Empty therefore means that the text is not hex data, or holds no digits at all.
std::vector<uint8_t> BinDumpAction_CL::ParseHexPairs(const std::wstring& text)
{
    std::vector<uint8_t> bytes;
    int high = -1;
    for (wchar_t c : text)
    {
        if (IsHexSeparator(c))
        {
            // A separator after a single digit would split a pair, so the whole text is rejected
            // rather than guessing which digits belong together.
            if (high >= 0)
                return std::vector<uint8_t>();
            continue;
        }
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return std::vector<uint8_t>();
        if (high < 0)
        {
            high = digit;
        }
        else
        {
            // The first digit is the upper half of the byte: A followed by 5 gives 0xA5.
            bytes.push_back(static_cast<uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    if (high >= 0)
        return std::vector<uint8_t>();
    return bytes;
}

// The private form has priority and text is only looked at when it is absent. If the private form
// is there but the clipboard cannot be opened, the result is empty; the text is not tried in its
// place.
std::vector<uint8_t> BinDumpAction_CL::ReadClipboardBytes()
{
    std::vector<uint8_t> bytes;
    const UINT format = m_pOwner->m_ClipboardFormat;
    if (format != 0 && IsClipboardFormatAvailable(format))
    {
        if (OpenClipboard(ViewWindow()))
        {
            // Skips the four zero bytes CopyToClipboard puts in front of the data.
            CopyClipboardBlock(format, 4, &bytes);
            CloseClipboard();
        }
        return bytes;
    }
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT))
        return bytes;
    // The question is asked with the clipboard closed, so that no other program waits on it.
    const std::wstring text = ReadClipboardText(ViewWindow());
    std::vector<uint8_t> pairs = ParseHexPairs(text);
    if (!pairs.empty())
    {
        MessageBeep(MB_ICONEXCLAMATION);
        // Owned by the window the paste came from (the main window through the view, or an
        // editing dialog), which stays disabled for as long as the question stands.
        HWND owner = m_pOwner->m_DialogOwner ? m_pOwner->m_DialogOwner : ViewWindow();
        // The message box disables just the window it is given, so the top-level window is needed
        // to block everything inside it.
        if (owner)
            owner = GetAncestor(owner, GA_ROOT);
        if (ShowMessageBox(owner, L"クリップボードの文字列がHEXデータに変換が可能です。HEXデータとして貼り付けますか？",
                           L"ユーザ－確認 - Corvelnaut", MB_YESNO | MB_ICONQUESTION) == IDYES)
            return pairs;
    }
    // Reached when the text is not hex data or the user answered no: its characters are then
    // inserted in the view's current encoding.
    const std::string encoded = EncodeText(text);
    bytes.assign(encoded.begin(), encoded.end());
    return bytes;
}

int64_t BinDumpAction_CL::PasteFromClipboard(int64_t offset, int64_t replacing, int64_t* count)
{
    // The bytes are taken before anything changes: with nothing to insert, nothing changes and
    // no undo step is begun.
    return InsertPasted(offset, replacing, ReadClipboardBytes(), count);
}

// Edits the document but neither refreshes the view nor finishes the marks: the caller still has
// to apply MoveMarks with count less replacing, as Paste does. *count is set even when there is
// nothing to insert, and the return value is the offset behind the pasted bytes.
int64_t BinDumpAction_CL::InsertPasted(int64_t offset, int64_t replacing, const std::vector<uint8_t>& bytes,
                                       int64_t* count)
{
    *count = static_cast<int64_t>(bytes.size());
    if (bytes.empty())
        return offset;
    BeginEdit();
    if (replacing > 0)
    {
        // A selection is replaced, also in overwrite mode: the bytes after it stay.
        DeleteRange(offset, replacing);
        InsertBytes(offset, bytes.data(), *count);
    }
    else
    {
        InsertOverwriting(offset, bytes.data(), *count);
    }
    return offset + *count;
}

void BinDumpAction_CL::Paste()
{
    if (RefuseEdit())
        return;
    const std::vector<uint8_t> bytes = ReadClipboardBytes();
    const Selection_ST selection = GetSelection();
    int64_t count = 0;
    InsertPasted(selection.start, selection.length, bytes, &count);
    if (count == 0)
        return;
    // Ten bytes over a selection of four move the marks by 6. Without a selection in overwrite
    // mode, InsertOverwriting has already taken the covered bytes out of the marks, so adding the
    // full count balances: three over three gives -3, then +3.
    MoveMarks(selection.start, count - selection.length);
    m_pOwner->RefreshAfterEdit(selection.start + count, true);
    StateChanged();
}

void BinDumpAction_CL::TypeByte(const Selection_ST& selection)
{
    if (RefuseEdit())
    {
        // A refused byte also drops the half-entered digit, so that it cannot become part of a
        // byte typed later.
        m_pOwner->m_NibblePending = 0;
        m_pOwner->m_TypedByte = 0;
        m_pOwner->RefreshAfterEdit(selection.start, true);
        return;
    }
    BeginEdit();
    // Plain DeleteRange, because the MoveMarks below already subtracts the selection's length.
    // With no selection the length is 0 and nothing is deleted.
    DeleteRange(selection.start, selection.length);
    // Over a selection the byte replaces the selection only, also in overwrite mode.
    if (m_pOwner->m_Overwrite && selection.length == 0 && selection.start < GetSize())
        DeleteWithMarks(selection.start, 1);
    const uint8_t value = m_pOwner->m_TypedByte;
    InsertBytes(selection.start, &value, 1);
    MoveMarks(selection.start, 1 - selection.length);
    m_pOwner->RefreshAfterEdit(selection.start + 1, true);
    StateChanged();
}

void BinDumpAction_CL::TypeText(const Selection_ST& selection)
{
    if (RefuseEdit() || m_pOwner->m_TypedText.empty())
        return;
    BeginEdit();
    DeleteRange(selection.start, selection.length);
    // When the text cannot be encoded, n is 0 and the selection is still removed; MoveMarks then
    // gets -selection.length, a pure deletion.
    const std::string bytes = EncodeText(m_pOwner->m_TypedText);
    const int64_t n = static_cast<int64_t>(bytes.size());
    if (n > 0)
    {
        const int64_t size = GetSize();
        if (selection.length == 0 && m_pOwner->m_Overwrite && selection.start < size)
            DeleteWithMarks(selection.start, std::min(n, size - selection.start));
        InsertBytes(selection.start, bytes.data(), n);
    }
    MoveMarks(selection.start, n - selection.length);
    m_pOwner->RefreshAfterEdit(selection.start + n, true);
    StateChanged();
}

void BinDumpAction_CL::DeleteKey(const Selection_ST& selection, bool backspace)
{
    if (RefuseEdit())
        return;
    BeginEdit();
    if (selection.length > 0)
    {
        DeleteWithMarks(selection.start, selection.length);
        m_pOwner->RefreshAfterEdit(selection.start, true);
    }
    else if (!backspace && selection.start + 1 <= GetSize())
    {
        // The condition above keeps this away from the end of the document, where there is no byte
        // to delete. The caret stays and the following bytes move up to it.
        DeleteWithMarks(selection.start, 1);
        m_pOwner->RefreshAfterEdit(selection.start, false);
    }
    else if (backspace && selection.start > 0)
    {
        // Backspace removes the byte before the caret and steps onto its place: at offset 5, byte
        // 4 goes and the caret ends at 4.
        DeleteWithMarks(selection.start - 1, 1);
        m_pOwner->RefreshAfterEdit(selection.start - 1, true);
    }
    StateChanged();
}

// Inserts bytes at the caret for callers outside ExecuteCommand, hence its own handling of
// bad_alloc. Returns the view's caret, which is unchanged when count is not positive.
int64_t BinDumpAction_CL::InsertAtCaret(const uint8_t* bytes, int64_t count)
{
    BinDumpModel_CL& view = *m_pOwner;
    if (count <= 0)
        return view.m_Caret;
    try
    {
        BeginEdit();
        const Selection_ST selection = GetSelection();
        const int64_t start = selection.start;
        const int64_t length = selection.length;
        int64_t caret = std::max<int64_t>(0, std::min(view.m_Caret, GetSize()));
        if (length > 0)
        {
            DeleteWithMarks(start, length);
            // A caret at the end of the deleted selection falls back to its start: start 10,
            // length 4 and caret 14 give 10. A caret at the start stays.
            if (caret > start)
                caret -= length;
        }
        const int64_t remaining = GetSize() - caret;
        if (view.m_Overwrite && remaining > 0)
            DeleteWithMarks(caret, std::min(count, remaining));
        InsertBytes(caret, bytes, count);
        // The full count is right here, since both deletions above went through DeleteWithMarks
        // and are already reflected in the marks.
        m_Marks.ShiftAfterInsert(caret, count);
        view.RefreshAfterEdit(caret + count, true);
        StateChanged();
    }
    catch (const std::bad_alloc&)
    {
        ShowOutOfMemory();
    }
    return view.m_Caret;
}

// The first SetCaret places the fixed end at 0 and the second extends to the end of the document.
// The refresh must not collapse the selection, hence its false.
void BinDumpAction_CL::SelectAll()
{
    const int64_t size = GetSize();
    m_pOwner->m_DocumentSize = size;
    m_pOwner->SetCaret(0, false);
    m_pOwner->SetCaret(size, true);
    m_pOwner->RefreshAfterEdit(size, false);
}

// With Shift down the selection is extended, otherwise it collapses at the new caret. Each target
// is kept within 0 and size, where size itself is the position behind the last byte. m_BytesPerRow
// must not be 0, as the line moves divide by it.
void BinDumpAction_CL::MoveCaret(int commandId)
{
    BinDumpModel_CL& view = *m_pOwner;
    const int64_t size = GetSize();
    const bool collapse = !view.IsShiftDown();
    const int64_t old = std::max<int64_t>(0, std::min(view.m_Caret, size));
    const int64_t row = view.m_BytesPerRow;
    const int64_t page = static_cast<int64_t>(view.m_VisibleRows) * row;
    // The rows are halved before the multiplication, so the move is a whole number of rows and the
    // column is kept: 21 rows of 16 bytes give 10 * 16 = 160.
    const int64_t halfPage = static_cast<int64_t>(view.m_VisibleRows / 2) * row;
    int64_t caret = old;
    switch (commandId)
    {
    case CMD_MOVE_FILE_TOP:
    case CMD_MOVE_FILE_END:
        view.m_Caret = commandId == CMD_MOVE_FILE_TOP ? 0 : size;
        view.RefreshAfterEdit(view.m_Caret, collapse);
        return;
    case CMD_MOVE_PAGE_UP:
        caret = std::max<int64_t>(0, old - page);
        break;
    case CMD_MOVE_PAGE_DOWN:
        caret = std::min(size, old + page);
        break;
    case CMD_MOVE_HALF_PAGE_UP:
        caret = std::max<int64_t>(0, old - halfPage);
        break;
    case CMD_MOVE_HALF_PAGE_DOWN:
        caret = std::min(size, old + halfPage);
        break;
    case CMD_MOVE_LINE_START:
        caret = old - old % row;
        break;
    case CMD_MOVE_LINE_END:
        // At 37 with 16 bytes per row the row starts at 32 and ends at 47. A shorter last row
        // stops at size instead.
        caret = std::min(size, old - old % row + row - 1);
        break;
    default:
        return;
    }
    view.m_Caret = caret;
    view.MoveCaretKeepRow(old, caret, collapse);
}

// Works as a toggle: if the range touches existing watch points, those are removed and no new one
// is added. Without a selection it covers the single byte at the caret.
void BinDumpAction_CL::AddWatch(const Selection_ST& selection)
{
    BinDumpModel_CL& view = *m_pOwner;
    // The position behind the last byte has no byte to watch.
    if (selection.start == GetSize())
        return;
    const int64_t length = selection.length > 0 ? selection.length : 1;
    if (!m_Marks.RemoveOverlapping(selection.start, length))
    {
        WatchEntry_ST entry;
        entry.flags = WATCH_FOLLOW_EDITS;
        entry.colour = static_cast<uint8_t>(view.m_NextWatchColour & 15);
        entry.size = length;
        entry.address = selection.start;
        m_Marks.Add(entry);
        // Colours run from 0 to 15 and start over, and one is used up only when a watch point is
        // really added.
        view.m_NextWatchColour = (view.m_NextWatchColour + 1) % 16;
        view.SetCaret(view.m_Caret, false);
    }
    view.RefreshAfterEdit(selection.start, false);
    StateChanged();
}

void BinDumpAction_CL::GoToWatch(const Selection_ST& selection, bool backward)
{
    const int index = m_Marks.FindNeighbour(selection.start, backward);
    // A negative index means there is no watch point in that direction, and the caret stays.
    if (index >= 0)
        m_pOwner->GoToOffset(m_Marks.GetEntries()[static_cast<size_t>(index)].address);
}

// Starts a separate program from the folder of this module without handing it the document or a
// pattern. The command does not wait for it.
void BinDumpAction_CL::StartGrep()
{
    const std::wstring program = GetModuleFolder() + L"\\Siltmorran.exe";
    ShellExecuteW(nullptr, L"open", program.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void BinDumpAction_CL::SetJobRunner(JobRunner runner)
{
    m_JobRunner = std::move(runner);
}

void BinDumpAction_CL::SetDialogRunner(DialogRunner runner)
{
    m_DialogRunner = std::move(runner);
}

void BinDumpAction_CL::RunDialog(int commandId)
{
    if (m_DialogRunner)
        m_DialogRunner(commandId);
    FocusView();
}

// The callers own the job on their stack and read its result right after this returns, so a job
// runner must not come back before the work is finished. Without a runner the engine runs on the
// calling thread.
void BinDumpAction_CL::RunLongCommand(int commandId, const wchar_t* title, EngineJob_CL& job)
{
    if (m_JobRunner)
        m_JobRunner(commandId, title, job);
    else
        RunEngine(commandId, job);
}

void BinDumpAction_CL::RunEngine(int commandId, EngineJob_CL& job)
{
    // A negative job.from means that no start was given and the selection's start is used. A given
    // one is limited to the size.
    const int64_t start = job.from >= 0 ? std::min(job.from, GetSize()) : GetSelection().start;
    switch (commandId)
    {
    case CMD_SEARCH_PREV:
        FindBackward(*this, job, start);
        break;
    case CMD_SEARCH_NEXT:
        FindForward(*this, job, start);
        break;
    case CMD_MISMATCH_PREV:
        FindMismatchBackward(*this, job, start);
        break;
    case CMD_MISMATCH_NEXT:
        FindMismatchForward(*this, job, start);
        break;
    case CMD_REPLACE_ALL_BACKWARD:
        ReplaceAllBackward(*this, job, start);
        break;
    case CMD_REPLACE_ALL_FORWARD:
        ReplaceAllForward(*this, job, start);
        break;
    case CMD_EDIT_FILL_RUN:
        BinDumpProgress_CL::Fill(*this, job);
        break;
    default:
        break;
    }
}

void BinDumpAction_CL::RunSearch(int commandId, const wchar_t* title)
{
    EngineJob_CL job;
    job.from = m_NextSearchFrom;
    job.end = m_NextSearchEnd;
    // The start and end left by ReplaceAndFindNext apply to one search only. They are cleared even
    // before the check for an empty document, so an ordinary search later starts from the
    // selection again.
    m_NextSearchFrom = m_NextSearchEnd = -1;
    if (GetSize() <= 0)
        return;
    RunLongCommand(commandId, title, job);
    BinDumpModel_CL& view = *m_pOwner;
    if (job.IsCancelled())
    {
        ShowMessageBox(ViewWindow(), L"キャンセルしました。", CAPTION_NOTICE, MB_OK | MB_ICONWARNING);
    }
    else if (job.found)
    {
        // The engine selected the hit; the refresh scrolls it into view.
        view.RefreshAfterEdit(job.hitOffset, false);
    }
    else
    {
        // A miss collapses the selection at the start, which is also its hit offset.
        view.RefreshAfterEdit(job.start, true);
        ShowMessageBox(view.m_DialogOwner, L"見つかりませんでした。", CAPTION_NOTICE, MB_OK | MB_ICONINFORMATION);
    }
    FocusView();
}

void BinDumpAction_CL::RunFill()
{
    if (RefuseEdit())
        return;
    EngineJob_CL job;
    RunLongCommand(CMD_EDIT_FILL_RUN, L"敷き詰め中", job);
    if (job.IsCancelled())
        ShowMessageBox(ViewWindow(), L"キャンセルしました。", CAPTION_NOTICE, MB_OK | MB_ICONWARNING);
    else
        // The fill moves neither caret nor selection; the view re-reads the size and the bytes.
        m_pOwner->RefreshAfterEdit(m_pOwner->m_Caret, false);
    FocusView();
}

void BinDumpAction_CL::RunDumpImage()
{
    if (GetSize() <= 0)
        return;
    // The range, file and encoding are the view's dump-image parameters; a write that fails
    // says so itself.
    EngineJob_CL job;
    RunLongCommand(CMD_DUMP_IMAGE_WRITE, L"ダンプイメージ出力中", job);
    // A cancel that came after the last row no longer stopped the image: it is whole and in
    // place. One before it left the target as it was.
    if (job.IsCancelled() && !job.completed)
    {
        const std::wstring text = L"キャンセルしました。\r\n" + DumpImageUntouchedNote(m_pOwner->m_DumpImagePath);
        ShowMessageBox(ViewWindow(), text.c_str(), CAPTION_NOTICE, MB_OK | MB_ICONWARNING);
    }
    FocusView();
}

void BinDumpAction_CL::RunReplaceAll()
{
    if (RefuseEdit())
        return;
    EngineJob_CL job;
    // Direction 0 runs backward. Only the backward engine sets job.caretAfter, which is how the
    // refresh below tells the two apart.
    RunLongCommand(m_pOwner->m_Direction == 0 ? CMD_REPLACE_ALL_BACKWARD : CMD_REPLACE_ALL_FORWARD, L"置き換え中", job);
    // The document's size may have changed: read it again before the refill. A backward
    // replace-all leaves the caret at its last replacement.
    if (job.caretAfter >= 0)
        m_pOwner->RefreshAfterEdit(job.caretAfter, true);
    else
        m_pOwner->RefreshAfterEdit(m_pOwner->m_Caret, false);
    if (job.outOfMemory)
    {
        // The replacement that ran out of memory was taken back, so the document holds whole
        // replacements only, each its own undo step: the user learns how far it got.
        const std::wstring text = L"メモリ不足のため置き換えを中断しました。中断するまでに" +
                                  std::to_wstring(m_pOwner->m_ReplaceCount) + L"件のデータを置き換えました。";
        ShowMessageBox(m_pOwner->m_DialogOwner, text.c_str(), CAPTION_NOTICE, MB_OK | MB_ICONWARNING);
        // Tells the view that the run ended early; the next replace-all clears it in BeginReplace.
        m_pOwner->m_ReplaceStopped = 1;
    }
    FocusView();
}

// Replaces whatever is selected, without comparing it to the pattern, and then looks for the next
// hit. With no selection it only searches. The return value is that of the search command.
int BinDumpAction_CL::ReplaceAndFindNext()
{
    BinDumpModel_CL& view = *m_pOwner;
    view.m_ReplaceFromStart = 0;
    const Selection_ST selection = GetSelection();
    const int64_t start = selection.start;
    const int64_t length = selection.length;
    if (length > 0)
    {
        const std::vector<uint8_t>& replacement = view.m_Replacement;
        const int64_t m = static_cast<int64_t>(replacement.size());
        try
        {
            // The group is begun directly instead of through BeginEdit, so the cache has to be
            // dropped separately below, before the search and the refresh.
            BeginEditGroup(view.m_Caret);
            DeleteRange(start, length);
            InsertBytes(start, replacement.data(), m);
            // A selection of five bytes replaced by two gives -3. DeleteRange above left the marks
            // alone, so this single call covers both edits.
            MoveMarks(start, m - length);
            InvalidateCache();
            StateChanged();
        }
        catch (const std::bad_alloc&)
        {
            ShowOutOfMemory();
            return 1;
        }
        // The search goes on beside the replacement, never inside it: forward from its end,
        // backward only to hits that end before it.
        view.m_SearchContinue = 0;
        if (view.m_Direction != 0)
        {
            // With start 100 and a replacement of 3 bytes the search begins at 103. The cleared
            // continuation flag matters here: while it is set the engine starts one byte further
            // and would miss a hit directly behind the replacement.
            m_NextSearchFrom = start + m;
        }
        else
        {
            // Both values are needed: from is where the search starts and end limits where a hit
            // may finish. With start 100 and a 4-byte pattern the first position tested is 96,
            // whose last byte is 99, so no hit reaches into the replacement.
            m_NextSearchFrom = start;
            m_NextSearchEnd = start;
        }
    }
    // Going through ExecuteCommand takes a new selection snapshot after the edit and also checks
    // whether the changed size needs another address width.
    return ExecuteCommand(view.m_Direction != 0 ? CMD_SEARCH_NEXT : CMD_SEARCH_PREV);
}
