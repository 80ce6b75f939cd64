#pragma once
// The prompt shown when the server names a newer version: go to the download page
// (DoModal returns 1), be reminded later (2), or close it (0).
#include <windows.h>

#include <string>

#include "library/controls/ControlFactory.h"
#include "library/windows/SubClassDialogBase.h"

// Size at 96 dots per inch.
constexpr int UPDATE_DIALOG_WIDTH = 360;
constexpr int UPDATE_DIALOG_HEIGHT = 160;
constexpr INT_PTR UPDATE_ANSWER_CLOSED = 0;
constexpr INT_PTR UPDATE_ANSWER_OPEN_PAGE = 1;
constexpr INT_PTR UPDATE_ANSWER_REMIND_LATER = 2;

// The question put to the user, in the dialog and in the message box used without an owner.
std::wstring UpdatePromptText(const std::wstring& installedVersion, const std::wstring& newVersion);

class UpdateDialog_CL : public SubClassDialogBase_CL
{
public:
    UpdateDialog_CL(const wchar_t* caption, const wchar_t* installedVersion, const wchar_t* newVersion);
    ~UpdateDialog_CL() override = default;
    INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnInitDialog(HWND dialog);

    std::wstring m_caption;
    std::wstring m_installedVersion;
    std::wstring m_newVersion;
    ControlFactory_CL m_factory;
};
