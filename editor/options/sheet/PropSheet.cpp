#include "editor/options/sheet/PropSheet.h"

#include <commctrl.h>

#include <memory>
#include <new>

#include "editor/options/sheet/PropPageBase.h"
#include "library/windows/DialogPlacement.h"
#include "library/windows/ModalUi.h"

#if !defined(_WIN64)
static_assert(sizeof(PROPSHEETPAGEW) == 52, "a page description carries the activation-context handle");
static_assert(sizeof(PROPSHEETHEADERW) == 52, "the sheet header with watermark and header bitmaps");
#endif

PropSheet_CL::PropSheet_CL(HWND* ownerSlot) : m_header(), m_ownerSlot(ownerSlot)
{
}

int PropSheet_CL::AddPage(PropPageBase_CL* page, const wchar_t* caption)
{
    PropSheetPage_ST record = {};
    record.caption = caption ? caption : L"";
    record.page.dwSize = sizeof(PROPSHEETPAGEW);
    record.page.dwFlags = PSP_DLGINDIRECT | PSP_USETITLE;
    record.page.hInstance = GetModuleHandleW(nullptr);
    record.page.pResource = page->BuildTemplate();
    record.page.pfnDlgProc = &SubClassDialogBase_CL::StaticPageProc;
    record.page.lParam = reinterpret_cast<LPARAM>(page);
    page->SetPublishSlot(m_ownerSlot);
    m_pages.push_back(std::move(record));
    m_pageObjects.push_back(page);
    return 0;
}

int PropSheet_CL::Run(HWND parent, const wchar_t* caption)
{
    std::unique_ptr<HPROPSHEETPAGE[]> handles(new (std::nothrow) HPROPSHEETPAGE[m_pages.size() + 1]);
    if (!handles || m_pages.empty())
        return E_FAIL;
    UINT created = 0;
    for (PropSheetPage_ST& record : m_pages)
    {
        // The caption's address is taken only now: the list may have moved its records.
        record.page.pszTitle = record.caption.c_str();
        HPROPSHEETPAGE handle = CreatePropertySheetPageW(&record.page);
        if (!handle)
        {
            for (UINT i = 0; i < created; ++i)
                DestroyPropertySheetPage(handles[i]);
            return E_FAIL;
        }
        handles[created++] = handle;
    }
    m_header = PROPSHEETHEADERW();
    m_header.dwSize = sizeof(PROPSHEETHEADERW);
    m_header.dwFlags = PSH_USECALLBACK;
    m_header.hwndParent = parent;
    m_header.pszCaption = caption ? caption : L"";
    m_header.hInstance = GetModuleHandleW(nullptr);
    m_header.nPages = created;
    m_header.phpage = handles.get();
    m_header.pfnCallback = &PropertySheetCallback;
    for (PropPageBase_CL* page : m_pageObjects)
        page->ClearApplied();
    // The sheet takes the pages over: it destroys them when it closes, also on failure.
    int result = 0;
    {
        const ModalUiScope_CL modal;
        result = static_cast<int>(PropertySheetW(&m_header));
    }
    // Settings written by Apply stay written when the sheet is then cancelled; Wine's sheet
    // answers 0 for that, and the caller must still bring them into effect.
    if (result == 0)
    {
        for (const PropPageBase_CL* page : m_pageObjects)
        {
            if (page->Applied())
                return 1;
        }
    }
    return result;
}

void MarkPageChanged(HWND page)
{
    if (page)
        SendMessageW(GetParent(page), PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
}
