#pragma once
// Base of every dialog and property page built at run time: runs an empty in-memory
// template, binds the object to the dialog at WM_INITDIALOG and routes every message
// from then on to DialogProc, where the derived dialog builds and handles its controls.
#include <windows.h>

#include <initializer_list>
#include <memory>

#include "library/windows/ClientLayout.h"

// WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_MODALFRAME
const DWORD DIALOG_STYLE_DEFAULT = 0x80CA0080;
// The same without the minimise box (the system then shows no maximise box either): for a
// small dialog that waits for one answer, where minimising it would only hide the question.
const DWORD DIALOG_STYLE_NO_BOXES = DIALOG_STYLE_DEFAULT & ~static_cast<DWORD>(WS_MINIMIZEBOX);

class SubClassDialogBase_CL
{
public:
    // Size of the template buffer; the template itself is a DLGTEMPLATE without items.
    static constexpr size_t TEMPLATE_BYTES = 1024;

    SubClassDialogBase_CL();
    SubClassDialogBase_CL(const SubClassDialogBase_CL&) = delete;
    SubClassDialogBase_CL& operator=(const SubClassDialogBase_CL&) = delete;
    virtual ~SubClassDialogBase_CL();
    // Runs the dialog modally; returns the value given to EndDialog (-1 when it cannot be shown).
    virtual INT_PTR DoModal(UINT_PTR ignored1, UINT_PTR ignored2, HWND owner);
    // Default: WM_INITDIALOG shows the dialog, WM_CLOSE ends it with 0.
    virtual INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    // IDCANCEL from the dialog manager (Esc, wherever the focus is) never reaches DialogProc;
    // it comes here. Default: what the close box does (WM_CLOSE).
    virtual void OnCancelCommand(HWND dialog);

    // Creates the dialog modelessly; returns it or null.
    HWND CreateModeless(UINT_PTR ignored1, UINT_PTR ignored2, HWND owner);
    // (Re)builds the template in the object's buffer and returns it.
    DLGTEMPLATE* BuildTemplate();
    void SetTitle(const wchar_t* title);
    void GetClientLayout(ClientLayout_ST* layout) const;
    // For a property page: the display area of the sheet's tab control, from 0,0.
    void GetPageClientLayout(ClientLayout_ST* layout) const;
    // The layout unit: the extent of "Ｗ" in the dialog's font.
    SIZE Unit() const;
    // One size for push buttons that shows each of the texts whole (the control factory's
    // margins around a button's text); never below minimum.
    SIZE ButtonSizeFor(std::initializer_list<const wchar_t*> texts, SIZE minimum) const;
    // The window size, at least minimum, whose client area holds clientWidth x clientHeight
    // with the dialog's current frame.
    SIZE WindowSizeToHold(SIZE minimum, int clientWidth, int clientHeight) const;

    // Dialog procedure of dialogs run by DoModal and CreateModeless (lParam: the object).
    static INT_PTR CALLBACK StaticDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    // Dialog procedure of property pages (PROPSHEETPAGEW lParam: the object).
    static INT_PTR CALLBACK StaticPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

    HWND Window() const { return m_dialog; }
    HWND Owner() const { return m_owner; }
    HDC DeviceContext() const { return m_dc; }
    HFONT Font() const { return m_font; }
    DWORD Style() const { return m_style; }
    void SetStyle(DWORD style) { m_style = style; }
    // The variable receives the dialog window (a page: the sheet window) when it is bound.
    void SetPublishSlot(HWND* slot) { m_publishSlot = slot; }

protected:
    HWND m_dialog;
    HWND m_owner;
    HDC m_dc;
    std::unique_ptr<DWORD[]> m_template;  // DWORD elements keep the template DWORD-aligned
    HFONT m_font;
    HWND* m_publishSlot;
    DWORD m_style;

private:
    void Bind(HWND dialog, HWND published);
    void Unbind(HWND dialog);
};
