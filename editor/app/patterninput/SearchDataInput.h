#pragma once
// The composite input for a byte pattern: a decimal number of 1, 2, 4 or 8 bytes,
// hexadecimal text, or text in one of the twelve encodings, with a history of the last 100
// entries kept in a settings section. It lives in a host dialog and builds its controls
// through the host's control factory; it shows no messages of its own.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/encoders/HexToString.h"
#include "library/windows/SubClass.h"

class ControlBase_CL;
class ComboBox_CL;
class ControlFactory_CL;
class Inifile_CL;
class Tab_CL;

// Sent by the pattern edit to the host: every key (wParam control id, lParam virtual key),
// and Enter (wParam control id).
constexpr UINT UM_EDIT_ENTER = 0x9024;
constexpr UINT UM_EDIT_KEYDOWN = 0x9025;

class SearchDataInput_CL
{
public:
    SearchDataInput_CL();
    SearchDataInput_CL(const SearchDataInput_CL&) = delete;
    SearchDataInput_CL& operator=(const SearchDataInput_CL&) = delete;
    ~SearchDataInput_CL();

    // Called from the host's constructor: no history, no controls, no section yet.
    void Init(Inifile_CL* settings, ControlFactory_CL* factory);
    // Loads the history of the section and creates the controls inside rect (parent's client
    // coordinates). initialEncoding selects the text tab's encoding.
    void Create(HWND parent, int initialEncoding, const RECT& rect, const wchar_t* caption, const wchar_t* section);
    // Refills the list for the current tab and shows that tab's controls.
    void OnTabChanged();
    // The host forwards every WM_COMMAND and WM_NOTIFY.
    void OnCommand(WPARAM wParam, LPARAM lParam);
    // True when the notification was the input's own tab change.
    bool OnNotify(const NMHDR* header);
    // Why the entry is no pattern of its tab with the chosen bit length (PatternTextFault), or
    // an empty text: every host asks before GetPatternBytes, which would quietly mend garbage.
    std::wstring PatternFault() const;
    // Converts the entry, puts the normalised text back, enters it into the history.
    void GetPatternBytes(std::wstring* text, std::vector<uint8_t>* bytes);
    // Selects the hexadecimal tab with the text and enters it into the history.
    void SetHexText(const std::wstring& text);
    // Places the group box, the tab control and the controls on it inside the rectangle; the
    // pattern box takes the width the rectangle leaves.
    void Layout(int left, int top, int right, int bottom);
    // The least rectangle that shows every control of the input whole; read once the input
    // was made wide enough for its tabs to stand in one row.
    SIZE RequiredSize() const;
    // The bottom of the lowest control on the tab control (parent's client coordinates): a host
    // that puts controls of its own on the tab starts below it.
    int ControlsBottom() const;
    // Where Tab in the pattern edit moves the focus.
    void SetTabTarget(HWND target) { m_tabTarget = target; }

    ComboBox_CL* PatternCombo() const { return m_patternCombo; }
    HWND PatternEdit() const;
    ComboBox_CL* EncodingCombo() const { return m_encodingCombo; }
    ComboBox_CL* BitCombo() const { return m_bitCombo; }
    ControlBase_CL* EndianButton() const { return m_endianButton; }
    ControlBase_CL* EncodingLabel() const { return m_encodingLabel; }
    ControlBase_CL* BitLabel() const { return m_bitLabel; }
    ControlBase_CL* GroupBox() const { return m_groupBox; }
    Tab_CL* TabControl() const { return m_tab.get(); }
    int CurrentTab() const;
    const std::vector<std::wstring>& History() const { return m_history; }

private:
    // The hook of the pattern edit, with its way back to the input.
    class EditHook_CL : public SubClass_CL
    {
    public:
        explicit EditHook_CL(SearchDataInput_CL* owner) : m_owner(owner) {}
        LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    private:
        SearchDataInput_CL* m_owner;
    };

    LRESULT OnEditMessage(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
    std::vector<uint8_t> TextToBytes(const std::wstring& text, std::wstring* normalised);
    void AddHistory(const std::wstring& text);
    void SetEditText(const std::wstring& text);
    std::wstring EditText() const;
    void ShowForTab(int tab);
    // Tops of the rows inside the tab control for an input whose group box starts at top,
    // with the tab control already at its final width.
    struct Rows_ST
    {
        int tab, pattern, label, lower, tabBottom, bottom;
    };
    Rows_ST RowsFrom(int top) const;

    Inifile_CL* m_settings;
    HexToString_CL m_encoders;
    std::vector<std::wstring> m_history;
    ControlFactory_CL* m_factory;
    // Owned by the host's factory, except the tab control, which the factory cannot make.
    ComboBox_CL* m_patternCombo;
    ControlBase_CL* m_encodingLabel;
    ComboBox_CL* m_encodingCombo;
    ControlBase_CL* m_endianButton;
    ControlBase_CL* m_bitLabel;
    ComboBox_CL* m_bitCombo;
    ControlBase_CL* m_groupBox;
    std::unique_ptr<Tab_CL> m_tab;
    EditHook_CL m_editHook;
    HWND m_parent;
    HWND m_tabTarget;
    int m_patternWidth;  // the pattern box as the factory made it: 32 columns
    std::wstring m_section;
    bool m_created;
};
