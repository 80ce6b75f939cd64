#pragma once
// The search dialog: a byte pattern entered through the pattern input, searched backwards or
// forwards in the dump view as often as wanted while the dialog stays open. The mismatch-
// search dialog is the same with its own title and commands.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/app/dialogs/BinDumpDialogBase.h"
#include "editor/app/patterninput/SearchDataInput.h"

struct KeyTable_ST;

class BinDumpSearchDialog_CL : public BinDumpDialogBase_CL
{
public:
    // Plays a theme voice by name (without the time-of-day variant).
    typedef std::function<void(const std::string& voice)> VoicePlayer;

    explicit BinDumpSearchDialog_CL(BinDumpModel_CL& view);
    INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

    // The view's key map, so that the keys assigned to searching again work in the dialog.
    void SetKeyTable(const KeyTable_ST* keys) { m_keys = keys; }
    void SetVoicePlayer(VoicePlayer player) { m_playVoice = std::move(player); }

    SearchDataInput_CL& Input() { return m_input; }
    ControlBase_CL* PreviousButton() const { return m_previousButton; }
    ControlBase_CL* NextButton() const { return m_nextButton; }

protected:
    BinDumpSearchDialog_CL(BinDumpModel_CL& view, const wchar_t* title, int previousCommand, int nextCommand);

private:
    bool OnInitDialog() override;
    void OnCommand(UINT id, WPARAM wParam, LPARAM lParam) override;
    void OnNotify(const NMHDR* header) override;
    void Search(int commandId);
    void OnEditKey(int virtualKey);

    const wchar_t* m_title;
    int m_previousCommand;
    int m_nextCommand;
    SearchDataInput_CL m_input;
    ControlBase_CL* m_previousButton;
    ControlBase_CL* m_nextButton;
    std::vector<uint8_t> m_pattern;
    const KeyTable_ST* m_keys;
    VoicePlayer m_playVoice;
};
