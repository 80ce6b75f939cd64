/*
 * Collects an output path, an address range and a text encoding, and has the dump image written
 * from them. OnInitDialog creates and arranges the controls first, because FillEntries then puts
 * the stored encoding, the range and a proposed path into them. Start checks the entries, copies
 * them into the view's dump image fields and runs the write command, which receives only its id.
 * The encoding is remembered in the settings by name, and list indexes match encoder indexes
 * throughout.
 */
#include "editor/app/dialogs/BinDumpSaveDumpImageDialog.h"

#include <shlobj.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "editor/core/dumpimage/WriteDumpImage.h"
#include "editor/core/executor/CommandIds.h"
#include "editor/core/viewmodel/BinDumpModel.h"
#include "library/controls/ComboBox.h"
#include "library/controls/GroupBox.h"
#include "library/filedialogs/FileOpenDialog.h"
#include "library/settings/Inifile.h"
#include "library/text/PathHelpers.h"
#include "library/text/StringHelpers.h"
#include "library/windows/UserMessage.h"

namespace
{
const wchar_t SETTINGS_SECTION[] = L"APP_INFO";
const wchar_t ENCODING_KEY[] = L"dump_image_encode";
const wchar_t DEFAULT_ENCODING[] = L"UTF16(LE)";
const wchar_t CAPTION_NOTICE[] = L"お知らせ";
const DWORD PATH_EDIT_STYLE = 0x80;  // automatic horizontal scrolling

// The format must consume exactly one unsigned long long. For 255, %llX gives FF and %016llX gives
// 00000000000000FF; 16 digits and the terminator fit well within the buffer.
std::wstring Hex64(const wchar_t* format, int64_t value)
{
    wchar_t text[32];
    swprintf(text, 32, format, static_cast<unsigned long long>(value));
    return text;
}

std::wstring RangeLabel(const wchar_t* name, int64_t last)
{
    return std::wstring(name) + L"( " + Hex64(L"%016llX", 0) + L" ～ " + Hex64(L"%016llX", last) + L" )";
}

bool SameTextIgnoringCase(const std::wstring& a, const wchar_t* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    // Both texts must end together, so a name that is merely the beginning of the other does not
    // match.
    return i == a.size() && !b[i];
}
}

BinDumpSaveDumpImageDialog_CL::BinDumpSaveDumpImageDialog_CL(BinDumpModel_CL& view, int untitledNumber)
    : BinDumpDialogBase_CL(view),
      m_untitledNumber(untitledNumber),
      m_pathEdit(nullptr),
      m_browseButton(nullptr),
      m_wholeRadio(nullptr),
      m_rangeRadio(nullptr),
      m_startLabel(nullptr),
      m_startEdit(nullptr),
      m_endLabel(nullptr),
      m_endEdit(nullptr),
      m_encodingCombo(nullptr),
      m_startButton(nullptr)
{
}

void BinDumpSaveDumpImageDialog_CL::OnCommand(UINT id, WPARAM, LPARAM)
{
    if (id == m_startButton->Id())
        Start();
    else if (id == m_browseButton->Id())
        Browse();
}

bool BinDumpSaveDumpImageDialog_CL::OnInitDialog()
{
    TakeDialogOwner();
    AddControls();
    FillEntries();
    // AddControls must have run by now, since the focus goes to one of its controls; false then
    // tells the dialog manager to leave the focus there.
    SetFocus(m_startEdit->Window());
    return false;
}

// Works in three passes: creates everything at the origin, stacks and measures the controls, then
// sizes the group box and the frame around them. Later positions are read back from the real
// windows, so the order of the steps matters.
void BinDumpSaveDumpImageDialog_CL::AddControls()
{
    HWND dialog = m_dialog;
    ControlFactory_CL& f = m_factory;
    const SIZE unit = Unit();
    const int W = unit.cx;
    const int H = unit.cy;
    const SIZE button = ButtonSizeFor({L"出力開始", L"キャンセル"}, Units(6, 1));
    const int64_t size = m_view.GetAction() ? m_view.GetAction()->GetSize() : 0;
    int64_t selectionStart = 0;
    int64_t selectionLength = 0;
    m_view.GetSelection(&selectionStart, &selectionLength);
    // The end address is inclusive: a selection of 0x10 bytes at 0x10 ends at 0x1F.
    const int64_t last = selectionLength > 0 ? selectionStart + selectionLength - 1 : size - 1;

    // The factory hands out indexes. They are kept as locals because StackVertically takes lists
    // of indexes, and are resolved to control pointers afterwards.
    const int pathLabel = f.AddStatic(dialog, L"出力ファイルパス", 0, 0);
    const int pathEdit = f.AddEdit(dialog, 43, 1, PATH_EDIT_STYLE, 0, 0);
    const int browse = f.AddButton(dialog, L" 参照 ", 0, 0);
    const int whole = f.AddRadioButton(dialog, L"全体", 0, 0, true);
    const int range = f.AddRadioButton(dialog, L"指定範囲", 0, 0, false);
    const int startLabel = f.AddStatic(dialog, RangeLabel(L"開始アドレス", last).c_str(), 0, 0);
    const int startEdit = f.AddEdit(dialog, 20, 1, 0, 0, 0);
    const int endLabel = f.AddStatic(dialog, RangeLabel(L"終了アドレス", last).c_str(), 0, 0);
    const int endEdit = f.AddEdit(dialog, 20, 1, 0, 0, 0);
    // An ideographic space makes a blank row that separates the range entries from the encoding
    // entries in the stack below.
    const int spacer = f.AddStatic(dialog, L"\x3000", 0, 0);
    const int encodingLabel = f.AddStatic(dialog, L"出力ファイルエンコードタイプ :", 0, 0);
    const int encodingCombo = f.AddComboBox(dialog, 12, 20, 0, 0, 0);
    m_startButton = AddSizedButton(L"出力開始", 0, 0, button.cx, button.cy);
    m_cancelButton = AddSizedButton(L"キャンセル", 0, 0, button.cx, button.cy);
    const int group = f.AddGroupBox(dialog, L"出力範囲 / 出力ファイル文字コード", 0, 0, 0, 0, 0);

    m_pathEdit = f.Control(pathEdit);
    m_browseButton = f.Control(browse);
    m_wholeRadio = f.Control(whole);
    m_rangeRadio = f.Control(range);
    m_startLabel = f.Control(startLabel);
    m_startEdit = f.Control(startEdit);
    m_endLabel = f.Control(endLabel);
    m_endEdit = f.Control(endEdit);
    m_encodingCombo = f.ControlAs<ComboBox_CL>(encodingCombo);

    // The list carries no count; -1 marks its end.
    const int pathStack[] = {pathLabel, pathEdit, -1};
    f.StackVertically(pathStack, 8, 4);
    const RECT edit = RectOf(m_pathEdit);
    m_browseButton->MoveTo(edit.right + 4, edit.top);
    // The range group starts 4 units down, or below the path row where the font needs more;
    // its controls below its caption.
    GroupBox_CL* box = f.ControlAs<GroupBox_CL>(group);
    // With H = 16 the group would start at 48, but a path row ending at 44 pushes it to 44 + 8 =
    // 52. A caption 15 high then moves its controls from 64 to 52 + 15 + 4 = 71.
    const int groupY = std::max<int>(4 * H - H, std::max<int>(edit.bottom, RectOf(m_browseButton).bottom) + H / 2);
    box->MoveTo(8, groupY);
    const int rangeY = std::max<int>(4 * H, groupY + box->GetTextHeight(L"出力範囲 / 出力ファイル文字コード") + 4);
    const int rangeStack[] = {whole, startLabel, startEdit, endLabel, endEdit, spacer, encodingLabel, encodingCombo, -1};
    f.StackVertically(rangeStack, 16, rangeY);
    const RECT radio = RectOf(m_wholeRadio);
    // This radio button is left out of the stack, as it shares a row with the first one and can be
    // placed only once that one has its position.
    m_rangeRadio->MoveTo(radio.right + W, radio.top);

    // The group box grows around the range and encoding controls.
    for (int index : {whole, range, startLabel, startEdit, endLabel, endEdit, encodingLabel, encodingCombo})
        box->IncludeChild(f.Control(index));
    // The caption can be wider than all the children, so it also sets a lower limit for the width.
    box->Resize(std::max(box->RequiredWidth(), box->GetTextWidth(L"出力範囲 / 出力ファイル文字コード") + 2 * W) + 8,
                box->RequiredHeight() + 8, TRUE);

    // The buttons stand right of the path row and of the group.
    const RECT groupRect = RectOf(box);
    const int contentRight = std::max<int>(RectOf(m_browseButton).right, groupRect.right);
    FrameWithButtonColumn(L"ダンプイメージの保存", Units(36, 15), SIZE{contentRight, groupRect.bottom + 8},
                          {m_startButton}, m_cancelButton, button);
}

RECT BinDumpSaveDumpImageDialog_CL::RectOf(const ControlBase_CL* control) const
{
    RECT rect = {0, 0, 0, 0};
    GetWindowRect(control->Window(), &rect);
    // GetWindowRect gives screen coordinates, while MoveTo positions are relative to the dialog;
    // the rectangle is converted as two points.
    MapWindowPoints(nullptr, m_dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void BinDumpSaveDumpImageDialog_CL::FillEntries()
{
    // The list is filled in encoder order, because Start uses the selected index as an encoder
    // index.
    for (int i = 0; i < TEXT_ENCODING_COUNT; ++i)
        m_encodingCombo->AddItem(m_encoders.Encoder(i)->Name(), 0);
    const std::wstring stored = g_Inifile.GetString(SETTINGS_SECTION, ENCODING_KEY, DEFAULT_ENCODING);
    // ASCII stays selected if the stored name matches no encoder.
    int selected = TEXT_ENCODING_ASCII;
    for (int i = 0; i < TEXT_ENCODING_COUNT; ++i)
        if (SameTextIgnoringCase(stored, m_encoders.Encoder(i)->Name()))
        {
            selected = i;
            break;
        }
    SendMessageW(m_encodingCombo->Window(), CB_SETCURSEL, static_cast<WPARAM>(selected), 0);

    const int64_t size = m_view.GetAction() ? m_view.GetAction()->GetSize() : 0;
    int64_t start = 0;
    int64_t length = 0;
    m_view.GetSelection(&start, &length);
    int64_t first = 0;
    int64_t last = size - 1;
    // A selection takes precedence over the whole document. Without one, a document of 0x100 bytes
    // gives 0 and FF.
    if (length > 0)
    {
        first = start;
        last = start + length - 1;
    }
    SendMessageW((length > 0 ? m_rangeRadio : m_wholeRadio)->Window(), BM_SETCHECK, BST_CHECKED, 0);
    m_startEdit->SetText(Hex64(L"%llX", first).c_str());
    m_endEdit->SetText(Hex64(L"%llX", last).c_str());
    m_pathEdit->SetText(ProposedPath().c_str());
}

std::wstring BinDumpSaveDumpImageDialog_CL::ProposedPath() const
{
    BinDumpAction_IF* action = m_view.GetAction();
    const std::wstring document = action ? action->GetFileName() : std::wstring();
    if (!document.empty())
        return DefaultDumpImagePath(document);
    // SHGetFolderPathW needs room for MAX_PATH characters. A document without a file name gets a
    // numbered name on the desktop, for example 無題(1).dmp.
    wchar_t desktop[MAX_PATH] = L"";
    SHGetFolderPathW(nullptr, CSIDL_DESKTOP, nullptr, SHGFP_TYPE_CURRENT, desktop);
    return std::wstring(desktop) + L"\\無題(" + std::to_wstring(m_untitledNumber) + L").dmp";
}

void BinDumpSaveDumpImageDialog_CL::Browse()
{
    // Description and pattern alternate, each ended by a null character; the literal's own
    // terminator supplies the second null that closes the list.
    static const wchar_t FILTER[] = L"ダンプイメージファイル(*.dmp)\0*.dmp\0すべての形式(*.*)\0*.*\0";
    const std::wstring path = m_pathEdit->GetText();
    FileOpenDialog_CL chooser;
    chooser.SetFilter(FILTER);
    chooser.SetDefaultExtension(L".dmp");
    chooser.SetInitialFileName(GetFileNameOfPath(path));
    chooser.SetInitialFolder(GetFolderOfPath(path));
    // If the chooser is cancelled, the path entry keeps its text.
    if (chooser.ShowSave(m_dialog, L"ダンプイメージの出力ファイルを選択してください。"))
        m_pathEdit->SetText(chooser.GetResult());
}

void BinDumpSaveDumpImageDialog_CL::Start()
{
    const std::wstring path = m_pathEdit->GetText();
    if (path.empty())
    {
        ShowMessageBox(m_dialog, L"出力先パスを入力してください。", CAPTION_NOTICE, MB_OK | MB_ICONERROR);
        return;
    }
    const int64_t size = m_view.GetAction() ? m_view.GetAction()->GetSize() : 0;
    int64_t start = 0;
    int64_t end = 0;
    // Both entries are read as hexadecimal and checked against the document size; start and end
    // are used only if DumpImageRange accepts them.
    if (!DumpImageRange(ParseHex(m_startEdit->GetText()), ParseHex(m_endEdit->GetText()), size, &start, &end))
    {
        ShowMessageBox(m_dialog, L"開始アドレスもしくは終了アドレスが異常です。", CAPTION_NOTICE, MB_OK | MB_ICONERROR);
        return;
    }
    int encoding = static_cast<int>(SendMessageW(m_encodingCombo->Window(), CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL returns -1 without a selection, which would be no valid encoder index.
    if (encoding < 0 || encoding >= TEXT_ENCODING_COUNT)
        encoding = TEXT_ENCODING_ASCII;
    // The write command gets no arguments, so the view has to hold all four values before it runs.
    m_view.m_DumpImagePath = path;
    m_view.m_DumpImageStart = start;
    m_view.m_DumpImageEnd = end;
    m_view.m_DumpImageEncoder = encoding;

    // Any attributes at all mean that the path is already taken.
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
    {
        HWND viewWindow = m_view.GetViewWindow();
        const std::wstring question = L"「" + path + L"」は既に存在しますが、上書きで保存しますか？";
        // No and Cancel have the same effect: a notice, no writing, and the dialog still open for
        // another path.
        if (ShowMessageBox(viewWindow, question.c_str(), L"ユーザー確認", MB_YESNOCANCEL | MB_ICONWARNING) != IDYES)
        {
            ShowMessageBox(viewWindow, L"キャンセルしました。", CAPTION_NOTICE, MB_OK | MB_ICONINFORMATION);
            return;
        }
    }
    // The name is stored only once writing is certain to be attempted; FillEntries looks it up
    // again the next time the dialog opens.
    g_Inifile.WriteString(SETTINGS_SECTION, ENCODING_KEY, m_encoders.Encoder(encoding)->Name());
    RunCommand(CMD_DUMP_IMAGE_WRITE);
    Close();
}
