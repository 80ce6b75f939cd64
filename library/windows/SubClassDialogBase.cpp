#include "library/windows/SubClassDialogBase.h"

#include <commctrl.h>
#include <prsht.h>

#include <algorithm>
#include <cstring>

#include "library/controls/ControlFactory.h"
#include "library/windows/ModalUi.h"

namespace
{
const short TEMPLATE_WIDTH = 320;   // dialog units; dialogs size themselves at WM_INITDIALOG
const short TEMPLATE_HEIGHT = 240;

HFONT DefaultFont()
{
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Esc as the dialog manager hands it on: no control of ours carries the identifier IDCANCEL
// (the factory's numbers start at 0x1000), so it is the key, not a button.
bool IsCancelCommand(UINT message, WPARAM wParam)
{
    return message == WM_COMMAND && LOWORD(wParam) == IDCANCEL && HIWORD(wParam) == BN_CLICKED;
}

INT_PTR CallDialogProc(SubClassDialogBase_CL* self, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    try
    {
        return self->DialogProc(dialog, message, wParam, lParam);
    }
    catch (...)
    {
        // Nothing may unwind through user32.
        return FALSE;
    }
}

INT_PTR CallCancelCommand(SubClassDialogBase_CL* self, HWND dialog)
{
    try
    {
        self->OnCancelCommand(dialog);
    }
    catch (...)
    {
        // Nothing may unwind through user32.
    }
    return TRUE;
}
}

SubClassDialogBase_CL::SubClassDialogBase_CL()
    : m_dialog(nullptr),
      m_owner(nullptr),
      m_dc(nullptr),
      m_font(DefaultFont()),
      m_publishSlot(nullptr),
      m_style(DIALOG_STYLE_DEFAULT)
{
}

SubClassDialogBase_CL::~SubClassDialogBase_CL()
{
}

DLGTEMPLATE* SubClassDialogBase_CL::BuildTemplate()
{
    if (!m_template)
        m_template.reset(new DWORD[TEMPLATE_BYTES / sizeof(DWORD)]);
    std::memset(m_template.get(), 0, TEMPLATE_BYTES);
    // The zero words after the header say: no menu, the default class, an empty title.
    // There are no items, so nothing else needs aligning.
    auto* dialog = reinterpret_cast<DLGTEMPLATE*>(m_template.get());
    dialog->style = m_style;
    dialog->dwExtendedStyle = 0;
    dialog->cdit = 0;
    dialog->x = 0;
    dialog->y = 0;
    dialog->cx = TEMPLATE_WIDTH;
    dialog->cy = TEMPLATE_HEIGHT;
    return dialog;
}

INT_PTR SubClassDialogBase_CL::DoModal(UINT_PTR, UINT_PTR, HWND owner)
{
    DLGTEMPLATE* dialog = BuildTemplate();
    m_owner = owner;
    const ModalUiScope_CL modal;
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog, owner, &SubClassDialogBase_CL::StaticDialogProc,
                                   reinterpret_cast<LPARAM>(this));
}

HWND SubClassDialogBase_CL::CreateModeless(UINT_PTR, UINT_PTR, HWND owner)
{
    DLGTEMPLATE* dialog = BuildTemplate();
    m_owner = owner;
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), dialog, owner,
                                      &SubClassDialogBase_CL::StaticDialogProc, reinterpret_cast<LPARAM>(this));
}

INT_PTR SubClassDialogBase_CL::DialogProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    switch (message)
    {
    case WM_CLOSE:
        // Answered, so that the system does not turn it into an IDCANCEL command as well.
        EndDialog(dialog, 0);
        return TRUE;
    case WM_INITDIALOG:
        ShowWindow(dialog, SW_SHOW);
        return TRUE;
    }
    return FALSE;
}

void SubClassDialogBase_CL::OnCancelCommand(HWND dialog)
{
    SendMessageW(dialog, WM_CLOSE, 0, 0);
}

void SubClassDialogBase_CL::SetTitle(const wchar_t* title)
{
    if (m_dialog)
        SetWindowTextW(m_dialog, title ? title : L"");
}

void SubClassDialogBase_CL::GetClientLayout(ClientLayout_ST* layout) const
{
    RECT client = {0, 0, 0, 0};
    if (m_dialog)
        GetClientRect(m_dialog, &client);
    FillClientLayout(client, m_font, layout);
}

void SubClassDialogBase_CL::GetPageClientLayout(ClientLayout_ST* layout) const
{
    RECT area = {0, 0, 0, 0};
    HWND sheet = m_dialog ? GetParent(m_dialog) : nullptr;
    HWND tab = sheet ? reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0)) : nullptr;
    if (tab)
    {
        GetClientRect(tab, &area);
        SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    }
    RECT fromOrigin = {0, 0, area.right - area.left, area.bottom - area.top};
    FillClientLayout(fromOrigin, m_font, layout);
}

SIZE SubClassDialogBase_CL::Unit() const
{
    return MeasureLayoutUnit(m_font);
}

SIZE SubClassDialogBase_CL::ButtonSizeFor(std::initializer_list<const wchar_t*> texts, SIZE minimum) const
{
    SIZE size = minimum;
    for (const wchar_t* text : texts)
    {
        const SIZE extent = MeasureScreenText(text, m_font);
        size.cx = std::max<LONG>(size.cx, extent.cx + ControlFactory_CL::BUTTON_TEXT_MARGIN);
        size.cy = std::max<LONG>(size.cy, extent.cy + ControlFactory_CL::BUTTON_TEXT_MARGIN);
    }
    return size;
}

SIZE SubClassDialogBase_CL::WindowSizeToHold(SIZE minimum, int clientWidth, int clientHeight) const
{
    RECT needed = {0, 0, clientWidth, clientHeight};
    if (m_dialog)
        AdjustWindowRectEx(&needed, static_cast<DWORD>(GetWindowLongPtrW(m_dialog, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(m_dialog, GWL_EXSTYLE)));
    return SIZE{std::max<LONG>(minimum.cx, needed.right - needed.left),
                std::max<LONG>(minimum.cy, needed.bottom - needed.top)};
}

void SubClassDialogBase_CL::Bind(HWND dialog, HWND published)
{
    // The font goes in while the dialog is still unbound, so that WM_INITDIALOG stays the
    // first message the object sees.
    SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), TRUE);
    m_dc = GetDC(dialog);
    m_dialog = dialog;
    if (m_publishSlot)
        *m_publishSlot = published;
    SetWindowLongPtrW(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void SubClassDialogBase_CL::Unbind(HWND dialog)
{
    // The object outlives its window and may run again.
    SetWindowLongPtrW(dialog, GWLP_USERDATA, 0);
    m_dialog = nullptr;
}

INT_PTR CALLBACK SubClassDialogBase_CL::StaticDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<SubClassDialogBase_CL*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
    if (!self)
    {
        if (message != WM_INITDIALOG || !lParam)
            return FALSE;
        self = reinterpret_cast<SubClassDialogBase_CL*>(lParam);
        self->Bind(dialog, dialog);
    }
    // Derived dialogs compare command identifiers with their own controls only: without this
    // Esc would do nothing wherever the focus is. A property page never gets the key: its
    // sheet does.
    if (IsCancelCommand(message, wParam))
        return CallCancelCommand(self, dialog);
    INT_PTR result = CallDialogProc(self, dialog, message, wParam, lParam);
    if (message == WM_DESTROY)
    {
        if (self->m_font)
            DeleteObject(self->m_font);
        self->m_font = DefaultFont();
        if (self->m_dc)
            ReleaseDC(dialog, self->m_dc);
        self->m_dc = nullptr;
    }
    else if (message == WM_NCDESTROY)
    {
        self->Unbind(dialog);
    }
    return result;
}

INT_PTR CALLBACK SubClassDialogBase_CL::StaticPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<SubClassDialogBase_CL*>(GetWindowLongPtrW(page, GWLP_USERDATA));
    if (!self)
    {
        auto* sheetPage = reinterpret_cast<PROPSHEETPAGEW*>(lParam);
        if (message != WM_INITDIALOG || !sheetPage || !sheetPage->lParam)
            return FALSE;
        self = reinterpret_cast<SubClassDialogBase_CL*>(sheetPage->lParam);
        self->Bind(page, GetParent(page));
    }
    INT_PTR result = CallDialogProc(self, page, message, wParam, lParam);
    if (message == WM_DESTROY)
    {
        if (self->m_dc)
            ReleaseDC(page, self->m_dc);
        self->m_dc = nullptr;
    }
    else if (message == WM_NCDESTROY)
    {
        self->Unbind(page);
    }
    return result;
}
