#pragma once
// The dump view: the child window of the editor's main window that shows and edits the
// document. It owns the command executor (with the document), its painter and its text
// encoders, runs commands and reports them to its parent, blinks its caret, scrolls and
// selects with the mouse, and draws itself through a render context into a back buffer.
//
// The class is large, so its sources are split by concern: BinDump.cpp (window, mouse,
// scrolling, settings, commands), BinDumpPaint.cpp (rendering), BinDumpKeys.cpp (keys).
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/drawing/BackBuffer.h"
#include "editor/core/drawing/DumpFrameCache.h"
#include "editor/core/drawing/HexChipAtlas.h"
#include "editor/core/drawing/IBinDumpPainter.h"
#include "editor/core/drawing/IBinDumpRenderContext.h"
#include "editor/core/files/BinDumpFile.h"
#include "editor/core/keys/KeyChordState.h"
#include "editor/core/keys/KeyCommandConverter.h"
#include "editor/core/view/DocumentGateIF.h"
#include "editor/core/viewmodel/BinDumpModel.h"
#include "library/settings/Inifile.h"
#include "library/windows/MainWindowBase.h"

class BinDumpAction_CL;
class BinDumpPainterD2D_CL;
class ThemeHelper_CL;

class BinDump_CL : public MainWindowBase_CL, public BinDumpModel_CL
{
public:
    static constexpr UINT_PTR TIMER_CARET_BLINK = 0x11223344;
    static constexpr UINT_PTR TIMER_KEY_CHORD = 0x11223345;
    static constexpr UINT CARET_BLINK_MS = 500;
    static constexpr UINT KEY_CHORD_MS = 5000;
    // Scroll positions are 32-bit: the vertical bar works on this scaled range.
    static constexpr int32_t SCROLL_RANGE = 0x7FFFFFFE;

    BinDump_CL();
    ~BinDump_CL() override;

    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
    void OnCreate(CREATESTRUCTW* create) override;
    void OnSize(UINT sizeType, int width, int height) override;
    void OnPaint() override;
    // Fills the client area with the data background: what the system shows of the view
    // before its first paint (or of a part a resize exposed).
    void EraseBackground(HDC dc);
    // Typed text, while the last click landed in the text column.
    virtual void OnChar(wchar_t character);
    // Key strokes (also with Alt, which does nothing).
    virtual void OnKeyDown(UINT virtualKey);
    // Stores the parent, the control identifier and the theme object (may be null) and
    // creates the window.
    virtual HWND CreateView(HWND parent, int32_t controlId, ThemeHelper_CL* theme);

    // The key map's command for a stroke; false when the stroke is not the map's.
    bool TranslateKey(UINT virtualKey, int* commandId);
    // Runs a command through the executor and reports it to the parent; the executor's result.
    int ExecuteCommand(int commandId);
    // Takes the process-wide settings file and loads the display settings from it.
    void SetSettingsFile(Inifile_CL* settings);
    void LoadDisplaySettings();
    // Gives the style the dump font the settings name ([DISP_INFO] face, size, weight and
    // italic, or the system's default face), measured.
    static void LoadDisplayFont(const Inifile_CL& settings, DumpStyle_ST& style);
    // Chooses the drawing back end from the settings: Direct2D when asked for, present, and
    // its probe page is drawn in time.
    void CreatePainter();
    // Draws with this Direct2D painter when its probe page is drawn in time; otherwise with
    // GDI+, the log and DrawingEngineText saying why.
    void UseDirect2DIfItDraws(std::unique_ptr<BinDumpPainterD2D_CL> painter);
    // The engine the view draws with, and why not with Direct2D when that was chosen.
    std::wstring DrawingEngineText() const;
    // Takes the colours and metrics of a style and drops everything drawn with the old one.
    void SetDumpStyle(const DumpStyle_ST& style);
    void SetStatusWindow(HWND window) { m_StatusWindow = window; }
    // Installs a new key map; a first stroke that waited is dropped.
    void SetKeyConverter(const KeyCommandConverter_CL& converter);
    const KeyCommandConverter_CL& GetKeyConverter() const { return m_KeyConverter; }
    void SetToolbarImageList(HIMAGELIST images) { m_ToolbarImages = images; }
    HIMAGELIST GetToolbarImageList() const { return m_ToolbarImages; }
    // Asks whether to reopen a file another program changed; 1 when it had changed.
    int32_t CheckExternalChange();
    // Before a save over the document's file: when another program changed the file since
    // the editor last read or wrote it (now, or at a click whose question kept the edits),
    // asks the click's question. Yes reopens the file instead of saving; No asks whether to
    // overwrite the other program's change: Yes lets the save go on, No writes nothing and
    // keeps the edits, and the next save asks again.
    enum SaveOverChange_EN
    {
        SAVE_GOES_ON,
        SAVE_DROPPED_FOR_REOPEN,
        SAVE_CANCELLED,
    };
    SaveOverChange_EN CheckExternalChangeBeforeSave();

    // The file side (open through a work copy or directly, save with backups).
    HRESULT OpenFile(const std::wstring& path);
    HRESULT SaveFile(const std::wstring& path);
    void ReadData(void* buffer, int64_t offset, int32_t length);
    const std::wstring& GetFilePath() const { return m_File.GetFilePath(); }
    BinDumpFile_CL& GetFileSide() { return m_File; }
    BinDumpAction_CL* GetExecutor() const { return m_pExecutor; }

    void OnVScroll(int code);
    void OnHScroll(int code);

    // Painting (BinDumpPaint.cpp).
    void Render(IBinDumpRenderContext& context, int32_t kind);
    void Redraw() override;
    // Rows with the chip atlas when that is allowed and can be had, else as text.
    void DrawRows(IBinDumpRenderContext& context, int32_t first, int32_t count);
    void DrawRowRange(IBinDumpRenderContext& context, int32_t first, int32_t count, bool useChips);
    void DrawColumnHeader(IBinDumpRenderContext& context);
    // Draws the background bitmap, made first when the layout or style dropped it.
    void RenderBackground(IBinDumpRenderContext& context);
    // Drops the background bitmap (also its Direct2D copy): the next render makes it again.
    void ReleaseBackground();
    // The content of the background bitmap, drawn with no horizontal scroll.
    void DrawBackground(IBinDumpRenderContext& context);
    // The background bitmap's part under the client's columns x to x + width.
    void DrawBackgroundColumns(IBinDumpRenderContext& context, int32_t x, int32_t width);
    void RedrawColumns(IBinDumpRenderContext& context, int32_t x, int32_t width);
    void RedrawScrolledRows(IBinDumpRenderContext& context, int32_t rowDelta, int32_t exposedRows);
    void ShiftSnapshot(int32_t rowDelta, int32_t first, int32_t count);
    void SnapshotCells();
    void UpdateCaretRect(bool invalidate);
    void UpdateScrollBars();
    void PaintGdiplus();
    // Renders only the rows whose keys changed; false when the caller must render in full.
    bool RedrawChangedRows();
    // Stores the keys of the frame as it is now; the range of rows whose keys changed
    // (first -1 when none did).
    void StoreChangedKeys(int32_t* firstChanged, int32_t* lastChanged);
    // Whether the back buffer shows the frame as it is now.
    bool IsFrameUnchanged();
    void DrawThemeLayer(IBinDumpRenderContext& context, const Gdiplus::RectF* clip);
    // A theme picture lies behind the data: the rows are neither moved nor drawn as chips.
    bool ShowsThemePicture() const;
    void ReleaseThemeLayer();
    uint32_t CellKey(int32_t row, int32_t column) const;
    uint32_t RowKey(int32_t row) const;
    // Drops what was made on a Direct2D target that is gone (the chip atlas).
    void OnDrawingTargetLost();
    bool IsCaretRowVisible() const;

    // The window side of the model.
    HWND GetViewWindow() const override { return m_window; }
    void Relayout() override;

    IBinDumpPainter* GetPainter() const { return m_pPainter.get(); }
    // Replaces the painter (tests wrap one to watch what it is asked for).
    void SetPainter(std::unique_ptr<IBinDumpPainter> painter);
    BackBuffer_CL& GetBackBuffer() { return m_BackBuffer; }
    Gdiplus::Bitmap* GetBackgroundBitmap() const { return m_Background.GetBitmap(); }
    ThemeHelper_CL* GetTheme() const { return m_pTheme; }
    int32_t GetClientWidth() const { return m_ClientRect.right - m_ClientRect.left; }
    int32_t GetClientHeight() const { return m_ClientRect.bottom - m_ClientRect.top; }
    // True while a job uses the document: a long command on the editing worker, an open or a
    // save, the compare search, or a print (its worker holds the job slot).
    bool IsWorkerRunning() const { return m_WorkerRunning != 0 || m_pJobThread != nullptr; }
    // The editor's gate, asked before input is taken; none (null) answers from the view's
    // own job.
    void SetDocumentGate(DocumentGate_IF* gate) { m_pGate = gate; }
    // Input and the view's own changes (typed text) may run now.
    bool MayChangeDocument() const;
    // Runs a job that reads or changes the document on a worker thread (a file procedure, a
    // compare search) with the worker flag set.
    HRESULT RunFileJob(const std::function<HRESULT()>& job);
    // Waits until the worker thread of the job that runs now has finished, dispatching every
    // message of this thread meanwhile (the job's progress dialog stays drawn and its cancel
    // button works); returns at once when none runs.
    void WaitForJobThread();
    // Keys, clicks and scrolling are taken only while the gate lets input run and the
    // top-level window is enabled: what arrives otherwise comes from another program (a
    // disabled window gets no input from the user), and is not taken.
    bool TakesInput() const;

    HWND m_ParentWindow = nullptr;
    int32_t m_ControlId = 0;
    Inifile_CL* m_pSettings = nullptr;
    int32_t m_Dragging = 0;
    int32_t m_HexChip = 1;                // draw hexadecimal cells from the chip atlas
    std::vector<uint32_t> m_MarkColours;  // watch-point colours 0-15, 0x00BBGGRR
    wchar_t m_HexTexts[256][4];           // "00" to "FF"
    HexChipAtlas_ST m_ChipAtlas;
    DumpFrameCache_ST m_FrameCache;
    CellRect_ST m_HexCaretRect = {};
    CellRect_ST m_TextCaretRect = {};
    CellRect_ST m_AppliedHexCaret = {-1, -1, 0, 0};
    CellRect_ST m_AppliedTextCaret = {-1, -1, 0, 0};
    KeyCommandConverter_CL m_KeyConverter;
    KeyChordState_ST m_ChordState;
    HWND m_StatusWindow = nullptr;
    UINT_PTR m_ChordTimer = 0;
    int32_t m_FlushCountdown = 0;  // caret ticks until the typed text is inserted

protected:
    RECT GetClientRectangle() override;
    POINT GetCursorClientPosition() override;
    void OnLayoutResize(const RECT& client) override;

    // The dialog that asks about a file another program changed.
    virtual int AskReopen();
    // The question whether a save may write over a file another program changed.
    virtual int AskOverwrite();
    // Drops the edits and opens the document's file again, caret at its start.
    void ReopenChangedFile();

private:
    void Notify(WPARAM wParam, LPARAM lParam);
    void OnCaretTimer();
    void OnMouse(UINT message, WPARAM wParam, LPARAM lParam);
    void OnDpiChanged(WPARAM wParam, LPARAM lParam);
    // The view's own keys (BinDumpKeys.cpp).
    void FlushTypedText();
    void OnChordTimer();
    void StopChordWait();
    void SendChordStatus(const wchar_t* text);
    // Whether the stroke (with the current Ctrl and Shift) has a command in the key map.
    bool HasKeyCommand(UINT virtualKey);

    // Painting helpers (BinDumpPaint.cpp).
    // The header on a surface of the given width (the client, or the whole row for the
    // background bitmap).
    // withCaret: the caret's column emphasised and the text column's highlight.
    void DrawColumnHeaderAt(IBinDumpRenderContext& context, int32_t scroll, int32_t surfaceWidth, bool withCaret);
    // What the drawn header depends on beyond the layout.
    uint32_t HeaderKey() const;
    bool EnsureChipAtlas(IBinDumpRenderContext& context);
    // Sets a scroll bar unless it holds these values already.
    void SetScrollBarIfChanged(int bar, const SCROLLINFO& wanted);
    // Replaces the painter by a GDI+ one.
    void UseGdiplusPainter();
    // Replaces the painter, releasing what the old one made; the style measures for the new one.
    void TakePainter(std::unique_ptr<IBinDumpPainter> painter);
    // Stores the keys of a screen row in the frame cache.
    void StoreFrameKeys(int32_t row);
    // The theme's background picture over the data area of a client of the given size.
    void DrawThemePicture(IBinDumpRenderContext& context, const Gdiplus::RectF& area);
    Gdiplus::Bitmap* BuildThemeLayer();

    ThemeHelper_CL* m_pTheme = nullptr;  // not owned
    HIMAGELIST m_ToolbarImages = nullptr;
    // In the screen's own depth: copying a frame to the window is then a plain copy, where
    // 5-6-5 pixels had to be converted one by one (four times slower under Wine).
    BackBuffer_CL m_BackBuffer{PixelFormat32bppRGB};
    std::unique_ptr<IBinDumpPainter> m_pPainter;
    UINT_PTR m_CaretTimer = 0;
    BinDumpAction_CL* m_pExecutor = nullptr;  // owned by the model
    BinDumpFile_CL m_File;
    BackBuffer_CL m_Background{PixelFormat32bppRGB};
    std::unique_ptr<Gdiplus::Bitmap> m_pThemeLayer;
    int32_t m_ThemeLayerWidth = 0;
    int32_t m_ThemeLayerHeight = 0;
    int32_t m_ThemeLayerScroll = static_cast<int32_t>(0x80000000);
    std::wstring m_Direct2DRefusal;  // why GDI+ draws although Direct2D was chosen
    int32_t m_WorkerRunning = 0;
    DocumentGate_IF* m_pGate = nullptr;  // not owned
    int32_t m_AskingReopen = 0;
    // An outside change the user has been told of but neither took nor saved over: a save
    // must still ask first.
    int32_t m_OutsideChangeKept = 0;
};
