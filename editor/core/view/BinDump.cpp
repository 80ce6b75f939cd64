#include "editor/core/view/BinDump.h"

#include <windowsx.h>

#include <algorithm>
#include <cwchar>

#include "editor/core/drawing/BinDumpPainterD2D.h"
#include "editor/core/drawing/BinDumpPainterGdiplus.h"
#include "editor/core/drawing/D2DBitmapCache.h"
#include "editor/core/drawing/Direct2DFactory.h"
#include "editor/core/drawing/TextFormatCache.h"
#include "editor/core/executor/BinDumpAction.h"
#include "editor/core/view/BinDumpMessages.h"
#include "editor/core/worker/BinDumpProgress.h"
#include "library/log/LogFile.h"
#include "library/menus/PopupMenu.h"
#include "library/text/StringHelpers.h"
#include "library/text/SystemHelpers.h"
#include "library/threads/EasyThreadBase.h"
#include "library/windows/UserMessage.h"

// The view runs on the user-interface thread only. While a long command runs on the editing
// worker, that thread sits in the progress dialog's modal loop: timers and paints still
// arrive, and must not touch the document (m_WorkerRunning tells them). So do size changes
// (another program resizing, minimising or restoring the main window): while the worker
// thread runs, the view keeps the frame it read last and lays itself out again, with the
// bytes the document holds then, once the job has ended (RunFileJob).

namespace
{
const wchar_t SECTION_DISPLAY[] = L"DISP_INFO";
const wchar_t SECTION_MARK_COLOURS[] = L"WATCH_POINT_COLOR";
const wchar_t CLIPBOARD_FORMAT_NAME[] = L"CorvelnautClipbordFormat";
const wchar_t REOPEN_QUESTION[] =
    L"ファイルが他のアプリケーションによって更新されました。編集内容を破棄してオープンしなおしますか？";
const wchar_t REOPEN_CAPTION[] = L"ユーザー確認";
const wchar_t OVERWRITE_QUESTION[] =
    L"ファイルは他のアプリケーションによって更新されています。他のアプリケーションによる変更を上書きして保存しますか？";
const uint32_t DEFAULT_MARK_COLOURS[16] = {0x71CC2E, 0xDEDE44, 0xC0A6FF, 0x4FC4FD, 0xFFA9D9, 0x3FCF8D,
                                           0xFCB633, 0x6068FF, 0x3C82F8, 0xF85ACD, 0x9CBC1A, 0xDCAE02,
                                           0x4221EB, 0x227EE6, 0xF26AB9, 0x80FFDD};
#ifndef WM_DPICHANGED
const UINT WM_DPICHANGED = 0x02E0;
#endif

// Messages that move the caret, scroll, or run a command.
bool IsInputMessage(UINT message)
{
    switch (message)
    {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_COMMAND:
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_VSCROLL:
    case WM_HSCROLL:
        return true;
    default:
        return false;
    }
}

bool UseDirect2D(const Inifile_CL& settings)
{
    return settings.GetInt(SECTION_DISPLAY, L"render_backend", 0) != 0 && IsDirect2DAvailable();
}
}

BinDump_CL::BinDump_CL() : m_File(this)
{
    m_kind = KIND_DUMPVIEW;
    SetClassName(L"BinDump");
    SetWindowName(L"BinDumpWindow");
    m_style = 0x52010000;
    m_BackupGenerations = 1;
    for (int i = 0; i < 256; ++i)
        FormatHexDigits(static_cast<uint64_t>(i), 2, m_HexTexts[i]);
    m_ClipboardFormat = RegisterClipboardFormatW(CLIPBOARD_FORMAT_NAME);
    auto executor = std::make_unique<BinDumpAction_CL>(this);
    m_pExecutor = executor.get();
    SetAction(std::move(executor));
    // Every long command runs on the editing worker behind the progress dialog, with the
    // worker flag set while it runs.
    const BinDumpAction_CL::JobRunner worker = BinDumpProgress_CL::MakeJobRunner(this);
    m_pExecutor->SetJobRunner([this, worker](int commandId, const wchar_t* title, EngineJob_CL& job) {
        RunFileJob([&]() {
            worker(commandId, title, job);
            return S_OK;
        });
    });
    m_pPainter.reset(new BinDumpPainterGdiplus_CL);
    m_KeyConverter.Table().ResetToDefaults();
    m_ChordState.table = &m_KeyConverter.Table();
    m_Style.SetColorStyle(1);
}

BinDump_CL::~BinDump_CL()
{
    ReleaseBackground();
    ReleaseThemeLayer();
    m_pPainter.reset();
    m_ScreenCells.clear();
    m_Style.font.reset();
    SetAction(nullptr);
    m_ChipAtlas.Release();
    m_BackBuffer.Release();
}

HWND BinDump_CL::CreateView(HWND parent, int32_t controlId, ThemeHelper_CL* theme)
{
    m_ParentWindow = parent;
    m_ControlId = controlId;
    m_pTheme = theme;
    m_parent = parent;
    m_menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId));
    m_id = static_cast<UINT>(controlId);
    return Create();
}

void BinDump_CL::OnCreate(CREATESTRUCTW*)
{
    m_DialogOwner = m_window;
    m_CaretTimer = SetTimer(m_window, TIMER_CARET_BLINK, CARET_BLINK_MS, nullptr);
}

void BinDump_CL::OnDestroy()
{
    if (m_pPainter)
        m_pPainter->ReleaseTargets(*this);
    KillTimer(m_window, TIMER_CARET_BLINK);
    KillTimer(m_window, TIMER_KEY_CHORD);
    m_CaretTimer = 0;
    m_ChordTimer = 0;
}

RECT BinDump_CL::GetClientRectangle()
{
    RECT client = {};
    if (m_window)
        ::GetClientRect(m_window, &client);
    return client;
}

POINT BinDump_CL::GetCursorClientPosition()
{
    POINT cursor = {};
    GetCursorPos(&cursor);
    if (m_window)
        ScreenToClient(m_window, &cursor);
    return cursor;
}

void BinDump_CL::OnLayoutResize(const RECT& client)
{
    ReleaseBackground();
    if (!m_pPainter || !m_pPainter->IsDirect2D())
        m_BackBuffer.Resize(client.right - client.left, client.bottom - client.top);
    if (m_pPainter)
        m_pPainter->OnSize(*this, client.right - client.left, client.bottom - client.top);
}

void BinDump_CL::SetPainter(std::unique_ptr<IBinDumpPainter> painter)
{
    ReleaseBackground();
    m_pPainter = std::move(painter);
}

void BinDump_CL::OnSize(UINT, int, int)
{
    if (WaitsForJob())
        return;
    m_HorizontalScroll = 0;
    Layout();
    RefillScreen();
    if (m_pPainter)
    {
        m_pPainter->RenderAll(*this, RENDER_KIND_FULL);
        SnapshotCells();
    }
    UpdateScrollBars();
    if (m_window)
        InvalidateRect(m_window, nullptr, FALSE);
}

void BinDump_CL::Relayout()
{
    OnSize(SIZE_RESTORED, GetClientWidth(), GetClientHeight());
}

void BinDump_CL::OnPaint()
{
    if (!m_pPainter)
    {
        PaintGdiplus();
        return;
    }
    m_pPainter->OnPaint(*this);
    if (!m_pPainter->HasGivenUp())
        return;
    // A Direct2D target that stays lost would be made, lost and painted again forever.
    WriteLog(g_LogFile, L"Direct2Dの描画先が失われたまま戻らない。GDI+で描画します");
    m_Direct2DRefusal = L"Direct2Dの描画先が失われたため";
    UseGdiplusPainter();
    Relayout();
}

void BinDump_CL::EraseBackground(HDC dc)
{
    // A window just shown holds no pixels of its own until it is painted: without this it
    // shows black (or what lay under it) until then.
    RECT client = GetClientRectangle();
    if (!dc || IsRectEmpty(&client))
        return;
    HBRUSH brush = CreateSolidBrush(Gdiplus::Color(m_Style.GetBrushColor(DUMP_BRUSH_DATA_BACK)).ToCOLORREF());
    if (!brush)
        return;
    FillRect(dc, &client, brush);
    DeleteObject(brush);
}

void BinDump_CL::Notify(WPARAM wParam, LPARAM lParam)
{
    if (m_ParentWindow)
        SendMessageW(m_ParentWindow, UM_BINDUMP_NOTIFY, wParam, lParam);
}

int BinDump_CL::ExecuteCommand(int commandId)
{
    const int result = m_pExecutor->ExecuteCommand(commandId);
    Notify(static_cast<WPARAM>(commandId), static_cast<LPARAM>(result));
    if (m_StateChanged)
    {
        m_StateChanged = 0;
        if (m_ParentWindow)
            SendMessageW(m_ParentWindow, UM_DOCUMENT_CHANGED, static_cast<WPARAM>(commandId), 0);
    }
    return result;
}

void BinDump_CL::SetSettingsFile(Inifile_CL*)
{
    m_pSettings = &g_Inifile;
    LoadDisplaySettings();
}

void BinDump_CL::LoadDisplaySettings()
{
    const Inifile_CL& settings = m_pSettings ? *m_pSettings : g_Inifile;
    LoadDisplayFont(settings, m_Style);
    m_HexChip = settings.GetInt(SECTION_DISPLAY, L"hex_chip_render", 1) != 0 ? 1 : 0;
    m_Style.direct2D = UseDirect2D(settings) ? 1 : 0;
    m_MarkColours.clear();
    for (int i = 0; i < 16; ++i)
        m_MarkColours.push_back(static_cast<uint32_t>(settings.GetInt(
            SECTION_MARK_COLOURS, IniIndexedKey(L"item", i).c_str(), static_cast<int>(DEFAULT_MARK_COLOURS[i]))));
}

void BinDump_CL::LoadDisplayFont(const Inifile_CL& settings, DumpStyle_ST& style)
{
    const wchar_t* face = L"ＭＳ ゴシック";
    if (IsClientWindows6OrLater(3))
        face = L"游ゴシック";
    else if (IsClientWindows6OrLater(1))
        face = L"メイリオ";
    style.SetFontFace(settings.GetString(SECTION_DISPLAY, L"font_family", face),
                      settings.GetInt(SECTION_DISPLAY, L"font_weight", 400),
                      settings.GetInt(SECTION_DISPLAY, L"font_italic", 0));
    style.MeasureFont(static_cast<float>(settings.GetInt(SECTION_DISPLAY, L"font", 11)));
}

void BinDump_CL::CreatePainter()
{
    if (m_pPainter)
        m_pPainter->ReleaseTargets(*this);
    m_pPainter.reset();
    ReleaseBackground();
    ClearTextFormatCache();
    const Inifile_CL& settings = m_pSettings ? *m_pSettings : g_Inifile;
    m_HexChip = settings.GetInt(SECTION_DISPLAY, L"hex_chip_render", 1) != 0 ? 1 : 0;
    m_Direct2DRefusal.clear();
    if (UseDirect2D(settings))
        UseDirect2DIfItDraws(std::make_unique<BinDumpPainterD2D_CL>());
    else
        UseGdiplusPainter();
}

void BinDump_CL::UseDirect2DIfItDraws(std::unique_ptr<BinDumpPainterD2D_CL> painter)
{
    // Before the first frame reaches the window: a Direct2D that draws nothing would leave
    // the editor blank, one that draws slowly would make it lag behind every key.
    Direct2DProbePage_ST page;
    page.face = m_Style.fontFace;
    page.lineHeight = m_Style.lineHeight;
    page.backgroundArgb = m_Style.GetBrushColor(DUMP_BRUSH_DATA_BACK);
    page.textArgb = m_Style.GetBrushColor(DUMP_BRUSH_TEXT);
    const RECT client = GetClientRectangle();
    if (client.right - client.left >= page.width / 2 && client.bottom - client.top >= page.height / 2)
    {
        page.width = client.right - client.left;
        page.height = client.bottom - client.top;
    }
    const Direct2DProbeResult_ST probe = painter->Probe(page);
    WriteLog(g_LogFile, L"%ls", probe.Describe().c_str());
    if (!probe.Passed())
    {
        m_Direct2DRefusal = probe.Refusal();
        UseGdiplusPainter();
        return;
    }
    TakePainter(std::move(painter));
}

void BinDump_CL::UseGdiplusPainter()
{
    TakePainter(std::make_unique<BinDumpPainterGdiplus_CL>());
}

void BinDump_CL::TakePainter(std::unique_ptr<IBinDumpPainter> painter)
{
    if (m_pPainter)
        m_pPainter->ReleaseTargets(*this);
    ReleaseBackground();
    m_pPainter = std::move(painter);
    m_Style.direct2D = m_pPainter->IsDirect2D() ? 1 : 0;
}

std::wstring BinDump_CL::DrawingEngineText() const
{
    if (m_pPainter && m_pPainter->IsDirect2D())
        return L"Direct2D";
    return m_Direct2DRefusal.empty() ? L"GDI+" : L"GDI+（" + m_Direct2DRefusal + L"）";
}

void BinDump_CL::SetDumpStyle(const DumpStyle_ST& style)
{
    m_Style.fontFace = style.fontFace;
    m_Style.fontWeight = style.fontWeight;
    m_Style.italic = style.italic;
    m_Style.charWidth = style.charWidth;
    m_Style.lineHeight = style.lineHeight;
    m_Style.hexCellWidth = style.hexCellWidth;
    m_Style.rowPitch = style.rowPitch;
    m_Style.caretVisible = style.caretVisible;
    m_Style.font.reset();
    m_Style.SetColorStyle(style.colorStyle);
    const bool direct2D = m_pPainter && m_pPainter->IsDirect2D();
    m_Style.direct2D = direct2D ? 1 : 0;
    ReleaseBackground();
    m_ChipAtlas.Release();
    if (direct2D)
        ClearTextFormatCache();
    m_FrameCache.Reset();
    m_RedrawAll = 1;
}

HRESULT BinDump_CL::RunFileJob(const std::function<HRESULT()>& job)
{
    HRESULT result = S_OK;
    {
        // Counted down also when the job rethrows an out-of-memory failure of the worker.
        struct Running
        {
            explicit Running(int32_t& flag) : flag(flag) { ++flag; }
            ~Running() { --flag; }
            int32_t& flag;
        } running(m_WorkerRunning);
        result = job();
    }
    if (!IsWorkerRunning())
        CatchUpAfterJob();
    return result;
}

void BinDump_CL::WaitForJobThread()
{
    if (m_pJobThread)
        m_pJobThread->JoinDispatching();
}

bool BinDump_CL::MayChangeDocument() const
{
    return m_pGate ? m_pGate->MayRun() : !IsWorkerRunning();
}

bool BinDump_CL::TakesInput() const
{
    if (!MayChangeDocument())
        return false;
    HWND root = m_window ? GetAncestor(m_window, GA_ROOT) : nullptr;
    return !root || IsWindowEnabled(root);
}

HRESULT BinDump_CL::OpenFile(const std::wstring& path)
{
    const HRESULT result = RunFileJob([&]() { return m_File.OpenFile(path); });
    if (result == 0)
        m_OutsideChangeKept = 0;
    return result;
}

HRESULT BinDump_CL::SaveFile(const std::wstring& path)
{
    const HRESULT result = RunFileJob([&]() { return m_File.SaveFile(path); });
    if (result == 0)
        m_OutsideChangeKept = 0;
    return result;
}

void BinDump_CL::ReadData(void* buffer, int64_t offset, int32_t length)
{
    m_File.ReadData(buffer, offset, length);
}

int BinDump_CL::AskReopen()
{
    return ShowMessageBox(m_window, REOPEN_QUESTION, REOPEN_CAPTION, MB_YESNO | MB_ICONWARNING);
}

int BinDump_CL::AskOverwrite()
{
    // No is the default: Yes destroys what the other program wrote.
    return ShowMessageBox(m_window, OVERWRITE_QUESTION, REOPEN_CAPTION, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
}

int32_t BinDump_CL::CheckExternalChange()
{
    // The question runs a modal loop in which another button release can arrive: it is
    // never asked twice at once.
    if (m_AskingReopen || !m_pExecutor->HasFileChangedOnDisk())
        return 0;
    ++m_AskingReopen;
    const int answer = AskReopen();
    --m_AskingReopen;
    if (answer == IDYES)
        ReopenChangedFile();
    else
        m_OutsideChangeKept = 1;
    return 1;
}

BinDump_CL::SaveOverChange_EN BinDump_CL::CheckExternalChangeBeforeSave()
{
    // Asked now, the executor takes the file's new times: a change seen at a click and kept
    // then counts until the document is saved over it or opened again.
    const bool changed = m_pExecutor->HasFileChangedOnDisk() || m_OutsideChangeKept;
    const std::wstring path = m_File.GetFilePath();
    // A file that has gone is overwritten by nothing: the save makes it again.
    if (!changed || path.empty() || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return SAVE_GOES_ON;
    // The change stays unanswered until the user either takes the file or lets this save
    // write over it: every save until then asks again.
    m_OutsideChangeKept = 1;
    ++m_AskingReopen;
    const bool reopen = AskReopen() == IDYES;
    const bool overwrite = !reopen && AskOverwrite() == IDYES;
    --m_AskingReopen;
    if (reopen)
    {
        ReopenChangedFile();
        return SAVE_DROPPED_FOR_REOPEN;
    }
    // Only a save that completes clears the change (SaveFile).
    return overwrite ? SAVE_GOES_ON : SAVE_CANCELLED;
}

void BinDump_CL::ReopenChangedFile()
{
    const std::wstring path = m_File.GetFilePath();
    m_pExecutor->Close();
    m_File.SetFilePath(std::wstring());
    // The edits were dropped on purpose: the document is the file again, and closing must
    // not offer to save it.
    if (OpenFile(path) == 0)
        m_pExecutor->ClearModified();
    if (m_SelectionAnchor != m_SelectionActive)
        m_RedrawAll = 1;
    m_Caret = m_SelectionAnchor = m_SelectionActive = 0;
    m_SearchContinue = 0;
    ScrollIntoView(0);
    RefillScreen();
    Redraw();
}

bool BinDump_CL::IsCaretRowVisible() const
{
    int64_t row = 0;
    return m_BytesPerRow > 0 && GetOffsetRow(m_Caret, &row) != 0;
}

void BinDump_CL::OnCaretTimer()
{
    if (m_Dragging)
        AutoScroll(true);
    m_Style.caretVisible = m_Style.caretVisible ? 0 : 1;
    if (IsCaretRowVisible())
        UpdateCaretRect(true);
    FlushTypedText();
}

void BinDump_CL::OnVScroll(int code)
{
    const int64_t before = m_TopRow;
    const int64_t last = std::max<int64_t>(0, m_RowCount - m_VisibleRows);
    int64_t top = m_TopRow;
    switch (code)
    {
    case SB_LINEUP:
        top -= 2;
        break;
    case SB_LINEDOWN:
        top += 2;
        break;
    case SB_PAGEUP:
        top -= m_VisibleRows;
        break;
    case SB_PAGEDOWN:
        top += m_VisibleRows;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
    {
        SCROLLINFO info = {sizeof(info), SIF_TRACKPOS | SIF_PAGE};
        GetScrollInfo(m_window, SB_VERT, &info);
        const double span = static_cast<double>(SCROLL_RANGE) - static_cast<double>(info.nPage);
        top = span > 0 ? static_cast<int64_t>(static_cast<double>(last) * info.nTrackPos / span) : 0;
        break;
    }
    default:
        return;
    }
    m_TopRow = std::max<int64_t>(0, std::min(top, last));
    RefillScreen();
    if (m_pPainter)
    {
        const int64_t delta = m_TopRow - before;
        bool scrolled = false;
        if (delta != 0 && m_HexChip && !ShowsThemePicture() && delta > -m_VisibleRows && delta < m_VisibleRows)
            scrolled = m_pPainter->ScrollLines(*this, static_cast<int32_t>(delta)) != 0;
        if (!scrolled)
        {
            m_pPainter->RenderAll(*this, RENDER_KIND_ROWS);
            SnapshotCells();
        }
    }
    UpdateScrollBars();
    if (m_window)
        UpdateWindow(m_window);
}

void BinDump_CL::OnHScroll(int code)
{
    SCROLLINFO info = {sizeof(info), SIF_ALL};
    GetScrollInfo(m_window, SB_HORZ, &info);
    const int32_t before = m_HorizontalScroll;
    int32_t position = m_HorizontalScroll;
    // An arrow moves by one character of the text column, as a line moves by rows.
    const int32_t step = std::max<int32_t>(1, m_Style.charWidth);
    switch (code)
    {
    case SB_LINELEFT:
        position -= step;
        break;
    case SB_LINERIGHT:
        position += step;
        break;
    case SB_PAGELEFT:
        position -= static_cast<int32_t>(info.nPage);
        break;
    case SB_PAGERIGHT:
        position += static_cast<int32_t>(info.nPage);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        position = info.nTrackPos;
        break;
    default:
        return;
    }
    const int32_t highest = std::max<int32_t>(0, info.nMax - static_cast<int32_t>(info.nPage) + 1);
    m_HorizontalScroll = std::max<int32_t>(0, std::min(position, highest));
    const bool changed = m_HorizontalScroll != before;
    if (changed && m_pPainter)
    {
        bool scrolled = false;
        if (m_HexChip && !ShowsThemePicture())
            scrolled = m_pPainter->ScrollColumns(*this, m_HorizontalScroll - before) != 0;
        // The header and the background move sideways too: without a blit they are drawn
        // again with the rows.
        if (!scrolled)
            m_pPainter->RenderAll(*this, RENDER_KIND_FULL);
        SnapshotCells();
    }
    UpdateScrollBars();
    if (changed && m_window)
        UpdateWindow(m_window);
}

void BinDump_CL::OnMouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    switch (message)
    {
    case WM_LBUTTONDOWN:
        SetFocus(m_window);
        SetCapture(m_window);
        m_NibblePending = 0;
        m_TypedByte = 0;
        SetCaret(HitTest(x, y), false);
        Redraw();
        m_Dragging = 1;
        break;
    case WM_MOUSEMOVE:
        if (!m_Dragging)
            break;
        AutoScroll(false);
        SetCaret(HitTest(x, y), true);
        RefillScreen();
        Redraw();
        Notify(0, 0);
        break;
    case WM_LBUTTONUP:
    {
        const bool wasDragging = m_Dragging != 0;
        m_Dragging = 0;
        ReleaseCapture();
        if (wasDragging && m_SelectionAnchor != m_SelectionActive)
            Redraw();
        CheckExternalChange();
        Notify(0, 0);
        break;
    }
    case WM_RBUTTONUP:
        if (m_ParentWindow)
            SendMessageW(m_ParentWindow, UM_BINDUMP_CONTEXT_MENU, 0, 0);
        break;
    case WM_MOUSEWHEEL:
        OnVScroll(GET_WHEEL_DELTA_WPARAM(wParam) < 0 ? SB_LINEDOWN : SB_LINEUP);
        break;
    default:
        break;
    }
}

void BinDump_CL::OnDpiChanged(WPARAM, LPARAM lParam)
{
    if (const RECT* suggested = reinterpret_cast<const RECT*>(lParam))
        SetWindowPos(m_window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (!m_pPainter || !m_pPainter->IsDirect2D())
        return;
    float dpiX = 96.0f;
    float dpiY = 96.0f;
    if (HDC dc = GetDC(m_window))
    {
        if (GetDeviceCaps(dc, LOGPIXELSX) > 0)
            dpiX = static_cast<float>(GetDeviceCaps(dc, LOGPIXELSX));
        if (GetDeviceCaps(dc, LOGPIXELSY) > 0)
            dpiY = static_cast<float>(GetDeviceCaps(dc, LOGPIXELSY));
        ReleaseDC(m_window, dc);
    }
    ReleaseBackground();
    m_RedrawAll = 1;
    m_pPainter->RecreateTargets(*this, dpiX, dpiY);
    Layout();
    RefillScreen();
    InvalidateRect(m_window, nullptr, FALSE);
}

LRESULT BinDump_CL::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsInputMessage(message) && !TakesInput())
    {
        // A command waits for the gate with the editor's other requests; keys, clicks and
        // scrolling are not taken, as a disabled window takes none.
        if (message == WM_COMMAND && m_pGate && !MayChangeDocument())
        {
            m_pGate->Hold(window, message, wParam, lParam);
            return 0;
        }
        // A drag that began before ends, without moving the caret.
        if (message == WM_LBUTTONUP && m_Dragging)
        {
            m_Dragging = 0;
            ReleaseCapture();
        }
        return 0;
    }
    switch (message)
    {
    case WM_DESTROY:
        // A child window: the thread's message loop goes on.
        OnDestroy();
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_ERASEBKGND:
        EraseBackground(reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_TIMER:
        if (wParam == TIMER_KEY_CHORD)
            OnChordTimer();
        else
            OnCaretTimer();
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        break;
    case WM_SYSKEYUP:
        if (wParam == VK_F10)
            return 0;
        break;
    case WM_CHAR:
        if (m_TextColumn)
            OnChar(static_cast<wchar_t>(wParam));
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) != 0 && !m_NibblePending)
            ExecuteCommand(LOWORD(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        OnMouse(message, wParam, lParam);
        return 0;
    case WM_MOUSEWHEEL:
        OnMouse(message, wParam, lParam);
        return 0;
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam));
        return 0;
    case WM_HSCROLL:
        OnHScroll(LOWORD(wParam));
        return 0;
    case WM_DPICHANGED:
        OnDpiChanged(wParam, lParam);
        return 0;
    default:
        break;
    }
    // Owner-drawn popup menus opened over the view measure and paint their items here.
    if (HandleOwnerDrawnMenu(window, message, wParam, lParam))
        return TRUE;
    return MainWindowBase_CL::WindowProc(window, message, wParam, lParam);
}
