#pragma once
// The editor's modal settings sheet: pages of the dialog base collected with their captions
// and run as one property sheet. The page objects belong to the caller and must outlive Run.
#include <windows.h>
#include <prsht.h>

#include <string>
#include <vector>

class PropPageBase_CL;

// One page of the sheet: the system's page description and the caption it points at.
struct PropSheetPage_ST
{
    PROPSHEETPAGEW page;
    std::wstring caption;
};

class PropSheet_CL
{
public:
    // Every page publishes the sheet's window into *ownerSlot when it is created.
    explicit PropSheet_CL(HWND* ownerSlot);
    PropSheet_CL(const PropSheet_CL&) = delete;
    PropSheet_CL& operator=(const PropSheet_CL&) = delete;

    // Appends the page (tabs and apply notifications follow the order of the calls).
    int AddPage(PropPageBase_CL* page, const wchar_t* caption);
    // Runs the sheet modally: above 0 when a page wrote its settings (OK, or Apply before
    // Cancel), 0 when nothing was applied, negative when the sheet could not run (E_FAIL
    // without pages to show).
    int Run(HWND parent, const wchar_t* caption);

    size_t PageCount() const { return m_pages.size(); }

private:
    PROPSHEETHEADERW m_header;
    std::vector<PropSheetPage_ST> m_pages;
    std::vector<PropPageBase_CL*> m_pageObjects;
    HWND* m_ownerSlot;
};

// Tells the sheet that a page holds changes, which enables its apply button.
void MarkPageChanged(HWND page);
