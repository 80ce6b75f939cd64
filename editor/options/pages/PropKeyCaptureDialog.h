#pragma once
// The small modal dialog of the key page that waits for the key (mode 0) or the two keys of a
// sequence (mode 1, then 2) to add. Only strokes that may carry a command are taken; DoModal
// returns 1 with the strokes filled in, 0 when cancelled.
#include <windows.h>

#include "editor/core/keys/KeyStroke.h"
#include "library/controls/ControlFactory.h"
#include "library/windows/SubClassDialogBase.h"

constexpr int KEY_CAPTURE_ONE_STROKE = 0;
constexpr int KEY_CAPTURE_FIRST_OF_TWO = 1;
constexpr int KEY_CAPTURE_SECOND_OF_TWO = 2;

class PropKeyCaptureDialog_CL : public SubClassDialogBase_CL
{
public:
    // KEY_CAPTURE_ONE_STROKE or KEY_CAPTURE_FIRST_OF_TWO.
    explicit PropKeyCaptureDialog_CL(int mode);
    ~PropKeyCaptureDialog_CL() override = default;
    INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

    int Mode() const { return m_mode; }
    KeyStroke_ST First() const { return m_first; }
    KeyStroke_ST Second() const { return m_second; }
    bool Captured() const { return m_result != 0; }

    // Keys the dialog takes at all: function keys, editing and paging keys, letters, digits
    // and the punctuation keys of a Japanese keyboard. Arrows, Esc and the keypad are not.
    static bool IsCapturableKey(int vk);

private:
    void OnInitDialog(HWND dialog);
    void OnKeyDown(int vk);
    void ShowState();
    static LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    int m_startMode;
    int m_mode;
    KeyStroke_ST m_first;
    KeyStroke_ST m_second;
    int m_result = 0;
    ControlFactory_CL m_factory;
    ControlBase_CL* m_prompt = nullptr;
    ControlBase_CL* m_edit = nullptr;
    ControlBase_CL* m_cancel = nullptr;
    int m_unit = 0;  // extent of "ｗ" in the dialog's font
};
