#pragma once
// The dump view's model: caret, selection, top row, bytes per row, the geometry of
// the columns, the mapping between offsets, rows and pixels, and the screen cells
// that painting draws. The view window derives from it and supplies the window
// side through the hooks at the end (client size, cursor, redraw).
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/executor/BinDumpActionIF.h"
#include "editor/core/style/DumpStyle.h"
#include "editor/core/encoders/HexDataReadToString.h"
#include "editor/core/encoders/HexToString.h"

class EasyThreadBase_CL;

class BinDumpModel_CL
{
public:
    // Told about every refill; may set CELL_DIFFERS in the cells.
    class UpdateHexDumpListener_IF
    {
    public:
        virtual void OnUpdate(uint16_t* cells, int64_t firstOffset, int32_t count) = 0;

    protected:
        ~UpdateHexDumpListener_IF() = default;
    };

    // A text-column character as the last paint placed it (x without the horizontal scroll).
    struct GlyphBox_ST
    {
        float x, y, width, height;
        int64_t offset;
    };

    struct CellRect_ST
    {
        float x, y, width, height;
    };

    // The plain values a layout is computed from: the client rectangle and what the
    // style measured. Layout measures them; tests give them directly.
    struct LayoutMetrics_ST
    {
        RECT client;
        int32_t charWidth;
        int32_t lineHeight;
        int32_t rowPitch;
        int32_t hexCellWidth;
        int32_t width00;       // measured width of "00"
        int32_t addressWidth;  // width of the address digits
    };

    BinDumpModel_CL();
    virtual ~BinDumpModel_CL();
    BinDumpModel_CL(const BinDumpModel_CL&) = delete;
    BinDumpModel_CL& operator=(const BinDumpModel_CL&) = delete;

    // The view owns its executor for its whole life.
    void SetAction(std::unique_ptr<BinDumpAction_IF> action);
    BinDumpAction_IF* GetAction() const { return m_pAction.get(); }

    // start = the lower end, length = the distance of the two ends; 0 is no selection.
    void GetSelection(int64_t* start, int64_t* length) const;
    // Moves the caret (at most to the size); extend moves only the active end.
    void SetCaret(int64_t offset, bool extend);
    // The offset's row, and 1 when it lies in the visible band.
    int32_t GetOffsetRow(int64_t offset, int64_t* row) const;
    void ScrollIntoView(int64_t offset);
    // Re-reads the size after an edit or open, optionally moves the caret, scrolls,
    // refills and redraws.
    void RefreshAfterEdit(int64_t offset, bool setCaret);
    // Moves the caret, extending the selection while Shift is held.
    void GoToOffset(int64_t offset);
    // Page moves that keep the caret's screen row.
    void MoveCaretKeepRow(int64_t oldOffset, int64_t newOffset, bool setCaret);
    // Clamps to [0, size], moves the caret there and answers the offset used.
    int64_t JumpToAddress(int64_t offset);
    void Refresh();
    // Selects the text column's encoder (0-11) and refreshes; answers the encoder in use.
    HexToString_CL::MakeHexString_IF* SetTextEncoding(int32_t index);
    uint8_t GetByte(int64_t offset);
    // Replaces length bytes at offset as one undo step (the watch list's value edit); bytes
    // past the end are appended. The caller refreshes.
    void OverwriteBytes(int64_t offset, const uint8_t* bytes, int32_t length);
    // Client pixel to offset; sets the text-column flag for clicks in the text column.
    int64_t HitTest(int x, int y);
    // One step of scrolling while a mouse selection is dragged past the top or bottom.
    void AutoScroll(bool redraw);
    // Reads the visible bytes into the screen cells and decodes the text column.
    void RefillScreen();
    // Decodes the visible bytes for the text column.
    void DecodeVisibleText();
    // Computes bytes per row and the geometry from the client size and the style.
    void Layout();
    void ApplyLayout(const LayoutMetrics_ST& metrics);
    // What the style measures for a layout of that client rectangle and document size.
    static LayoutMetrics_ST MeasureLayout(DumpStyle_ST& style, const RECT& client, int64_t documentSize);
    // The width of a whole row of that many bytes (address, bytes and text) with these metrics.
    static int32_t RowWidthOf(const LayoutMetrics_ST& metrics, int32_t bytesPerRow);
    // Paints the view from the model (the window side); also called by the compare logic
    // after it has set the top row.
    virtual void Redraw() = 0;

    // The full row width: the horizontal scroll range.
    int32_t GetRowWidth() const { return m_AddressColumnWidth + TEXT_COLUMN_GAP + m_HexAreaWidth + m_TextAreaWidth; }

    static constexpr int32_t TEXT_COLUMN_GAP = 8;  // pixels between hexadecimal and text columns
    static constexpr int32_t MIN_BYTES_PER_ROW = 16;  // a narrow view still shows this many

    // Model state, read and written by the window, painting, executor and dialogs.
    std::vector<uint16_t> m_ScreenCells;  // bytes-per-row x visible-rows, row by row
    int64_t m_DocumentSize = 0;           // the executor's size as last read
    int64_t m_Caret = 0;
    int64_t m_PreviousCaret = 0;
    int64_t m_SelectionAnchor = 0;
    int64_t m_SelectionActive = 0;
    int64_t m_RowCount = 1;
    int64_t m_TopRow = 0;
    int32_t m_HorizontalScroll = 0;
    int32_t m_RedrawAll = 1;
    UpdateHexDumpListener_IF* m_pUpdateListener = nullptr;  // not owned
    int32_t m_TextColumn = 0;
    int32_t m_SearchContinue = 0;
    RECT m_ClientRect = {};
    int32_t m_VisibleRows = 0;
    int32_t m_AddressTextWidth = 0;
    int32_t m_AddressColumnWidth = 0;
    int32_t m_HexAreaWidth = 0;
    int32_t m_TextAreaWidth = 0;
    CellRect_ST m_FirstAddressCell = {};
    CellRect_ST m_FirstHexCell = {};
    CellRect_ST m_FirstTextCell = {};
    int32_t m_WideAddress = 0;
    HexDataReadToString_CL m_ByteSource;
    HexToString_CL m_TextDecoder;
    int32_t m_BytesPerRow = 32;
    std::vector<std::vector<GlyphBox_ST>> m_GlyphBoxes;  // one list per visible row, by the last paint
    DumpStyle_ST m_Style;

    // Parameters of the commands and dialogs, kept from one command to the next.
    std::vector<uint8_t> m_SearchPattern;
    int32_t m_NextWatchColour = 0;
    int32_t m_SearchFound = 0;
    std::vector<uint8_t> m_ReplacePattern;
    std::vector<uint8_t> m_Replacement;
    int32_t m_Direction = 0;  // 0 backward, 1 forward
    int32_t m_ReplaceFromStart = 0;
    int64_t m_ReplaceCount = 0;
    // The last replace-all ran out of memory and has told the count itself.
    int32_t m_ReplaceStopped = 0;
    std::vector<uint8_t> m_FillPattern;
    int64_t m_FillFirst = 0;
    int64_t m_FillEnd = 0;
    int32_t m_GoToHex = 1;
    int32_t m_RelativeGoToHex = 1;
    int64_t m_DumpImageStart = 0;
    int64_t m_DumpImageEnd = 0;  // exclusive
    int32_t m_DumpImageEncoder = 0;
    std::wstring m_DumpImagePath;

    // Editing state of the window that the command executor reads and writes.
    int32_t m_StateChanged = 0;     // the parent must refresh its command states
    HWND m_DialogOwner = nullptr;   // owner of the executor's message boxes
    int32_t m_Overwrite = 0;        // 1 in overwrite mode
    int32_t m_EditProhibited = 0;
    UINT m_ClipboardFormat = 0;     // the editor's own registered clipboard format
    int32_t m_BackupGenerations = 1;
    std::wstring m_TypedText;       // typed into the text column, not yet inserted
    uint8_t m_TypedByte = 0;        // hexadecimal digits typed so far
    int32_t m_NibblePending = 0;    // 1 after the first of two digits
    // The worker thread of the job that uses the document now (null when none runs), named
    // by the job's progress dialog while it runs (EasyProgress_CL::SetJobSlot).
    EasyThreadBase_CL* m_pJobThread = nullptr;
    // Set when a layout, a refill or a move of the view waited for a job's worker.
    int32_t m_WaitedForJob = 0;

    // True while a job's worker thread uses the document: the view then shows what it read
    // last (its layout, top row, caret and cells stay) and this thread reads nothing of the
    // document, whose parts the job may be rewriting.
    bool IsJobThreadRunning() const { return m_pJobThread != nullptr; }
    // After a job: when something waited for it, the size is read again and the view laid
    // out for its window as it is now, refilled and redrawn.
    void CatchUpAfterJob();

    // The view's own window; none for a model without one.
    virtual HWND GetViewWindow() const { return nullptr; }
    // Lays the view out again after the document's size changed its address width.
    virtual void Relayout()
    {
        Layout();
        RefillScreen();
        Redraw();
    }

protected:
    // The executor redraws the view and reads the Shift key for its caret commands.
    friend class BinDumpAction_CL;

    // The window side.
    virtual RECT GetClientRectangle() = 0;
    virtual POINT GetCursorClientPosition() = 0;
    // Fits the back buffer or the painter to the client size before a layout.
    virtual void OnLayoutResize(const RECT& client) {}
    virtual bool IsShiftDown();

    // True (and noted for CatchUpAfterJob) while a job's worker uses the document: the caller
    // leaves the view as it is.
    bool WaitsForJob();

private:
    // Reads the size from the executor and sets the row count for the refresh operations.
    void ReadSizeAndRowCount();
    // Caret to offset (at most the size) with the selection collapsed onto it.
    void CollapseCaret(int64_t offset);
    // The visible bytes: the first offset and how many there are.
    void GetVisibleRange(int64_t* offset, int64_t* count) const;

    std::unique_ptr<BinDumpAction_IF> m_pAction;
};
