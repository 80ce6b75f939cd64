/*
 * Edits how the dump is drawn. OnInitPage copies the stored font into members, the font button
 * replaces that copy through the system dialog, and OnApply moves it to g_SaveData and the
 * settings file. The engine and the drawing method have no such copy: their controls hold the
 * choice until OnApply reads them. Leaving the page without applying therefore changes no stored
 * value.
 */
#include "editor/options/pages/PropDispSetting.h"

#include <algorithm>
#include <cwchar>

#include "editor/app/settings/EditorSettings.h"
#include "editor/app/startup/SaveData.h"
#include "editor/core/view/BinDump.h"
#include "editor/options/pages/FontSelectDialog.h"
#include "editor/options/pages/PageControls.h"
#include "library/settings/Inifile.h"

namespace
{
// The position is the stored engine number, 0 for GDI+ and 1 for Direct2D, so the order must stay
// and ENGINE_COUNT must match.
const wchar_t* const ENGINES[] = {L"GDI+", L"Direct2D"};
constexpr int ENGINE_COUNT = 2;
const wchar_t ENGINE_IN_USE[] = L"使用中：";
// The description's width is reserved for this many letters when the page is built.
constexpr size_t FONT_TEXT_RESERVE = 43;
}

std::wstring PropDispSetting_CL::FontDescription(const std::wstring& family, int size, int weight, int italic)
{
    // Only the numbers and fixed words go through the buffer. The family name can have any length,
    // so it is joined as a string instead.
    wchar_t numbers[80];
    swprintf(numbers, 80, L", Point %dpt, Weight %d%ls", size, weight, italic ? L", italic" : L"");
    return L"\"" + family + L"\"" + numbers;
}

void PropDispSetting_CL::OnInitPage(HWND page)
{
    ClientLayout_ST layout;
    GetPageClientLayout(&layout);
    const int w = layout.unitWidth;
    const int h = layout.unitHeight;
    // Top of the second group: with a unit of 20 it is 90, which puts the engine list at 110.
    const int g = 4 * h + h / 2;

    m_fontFamily = g_SaveData.fontFamily;
    m_fontSize = g_SaveData.fontSize;
    m_fontWeight = g_SaveData.fontWeight;
    // Any nonzero value becomes 1, the form OnApply writes.
    m_fontItalic = g_SaveData.fontItalic ? 1 : 0;

    // These letters only give the static its width; UpdateFontText puts in the real description
    // before this method ends.
    const std::wstring reserve(FONT_TEXT_RESERVE, L'a');
    m_fontText = m_factory.Control(m_factory.AddStatic(page, reserve.c_str(), w / 2, h + 4));
    // A description longer than the reserved width (a long family name) ends in an ellipsis;
    // the button stands right of it, never over it.
    const HWND description = m_fontText->Window();
    SetWindowLongPtrW(description, GWL_STYLE, GetWindowLongPtrW(description, GWL_STYLE) | SS_ENDELLIPSIS);
    // The button starts at 20 units or half a unit after the reserved text, whichever is further
    // right. With a unit of 16 and a text 400 wide, 8 + 400 + 8 = 416 wins over 320.
    const int buttonX = std::max(20 * w, w / 2 + m_fontText->GetTextWidth(reserve.c_str()) + w / 2);
    m_fontButton = m_factory.Control(m_factory.AddButton(page, L"フォントの選択", buttonX, h));
    m_engineCombo = AddDropDownList(m_factory, page, 20, 20, 8, h + g);
    for (const wchar_t* engine : ENGINES)
        m_engineCombo->AddItem(engine, 0);
    // The engine the dump draws with now: GDI+ also where Direct2D was chosen but failed
    // its probe or lost its target for good.
    if (g_SaveData.dumpView)
    {
        // The note stands right of the list, whose real edge is known only once the window exists.
        // It is measured on the screen and mapped to the page.
        RECT combo = {};
        GetWindowRect(m_engineCombo->Window(), &combo);
        MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&combo), 2);
        m_factory.AddStatic(page, (std::wstring(ENGINE_IN_USE) + g_SaveData.dumpView->DrawingEngineText()).c_str(),
                            combo.right + w, h + g + 4);
    }
    m_textRadio = m_factory.Control(m_factory.AddRadioButton(page, L"従来の描画（DrawText）", 8, 3 * h + g, true));
    // Below the first radio button, which is taller than a unit.
    const int chipY = std::max(4 * h + g, 3 * h + g + m_textRadio->GetWindowHeight());
    m_chipRadio = m_factory.Control(m_factory.AddRadioButton(page, L"高速描画（チップ blit）", 8, chipY, false));
    m_factory.AddGroupBox(page, L"文字サイズ", layout.width, 3 * h, 0, 0, 0);
    m_factory.AddGroupBox(page, L"描画エンジン", layout.width, 6 * h, 0, 0, g);

    UpdateFontText();
    // A damaged stored engine shows the default one.
    SelectEntry(m_engineCombo, g_SaveData.renderBackend, ENGINE_COUNT, DEFAULT_RENDER_BACKEND);
    const bool chip = g_SaveData.hexChipRender != 0;
    // Both buttons are set, because BM_SETCHECK on one radio button does not clear the other.
    SetChecked(m_textRadio, !chip);
    SetChecked(m_chipRadio, chip);
}

void PropDispSetting_CL::UpdateFontText()
{
    if (m_fontText)
        m_fontText->SetText(FontDescription(m_fontFamily, m_fontSize, m_fontWeight, m_fontItalic).c_str());
}

void PropDispSetting_CL::OnCommand(WPARAM wParam, LPARAM)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // The font button never falls through to MarkChanged below: opening the dialog is no change
    // yet, and OnFontButton marks the page once a font is confirmed.
    if (m_fontButton && id == m_fontButton->Id())
    {
        if (code == BN_CLICKED)
            OnFontButton();
        return;
    }
    if ((m_engineCombo && id == m_engineCombo->Id() && code == CBN_SELCHANGE) ||
        (m_textRadio && id == m_textRadio->Id()) || (m_chipRadio && id == m_chipRadio->Id()))
        MarkChanged();
}

void PropDispSetting_CL::OnFontButton()
{
    // A cancel returns before the copy is touched, so the description and the page's state stay as
    // they were.
    FontSelectDialog_CL dialog;
    if (!dialog.Run(m_dialog, m_fontFamily, m_fontSize, m_fontWeight, m_fontItalic))
        return;
    m_fontFamily = dialog.family;
    m_fontSize = dialog.size;
    m_fontWeight = dialog.weight;
    m_fontItalic = dialog.italic;
    UpdateFontText();
    MarkChanged();
}

void PropDispSetting_CL::OnApply()
{
    g_SaveData.fontFamily = m_fontFamily;
    g_SaveData.fontSize = m_fontSize;
    g_SaveData.fontWeight = m_fontWeight;
    g_SaveData.fontItalic = m_fontItalic;
    g_SaveData.renderBackend = SelectedEntry(m_engineCombo, DEFAULT_RENDER_BACKEND);
    // Only the chip button is read; the text method is simply its absence.
    g_SaveData.hexChipRender = IsChecked(m_chipRadio) ? 1 : 0;
    // The font is written from the page's copy, which equals g_SaveData after the assignments
    // above.
    g_Inifile.WriteString(SECTION_DISP_INFO, KEY_FONT_FAMILY, m_fontFamily.c_str());
    g_Inifile.WriteInt(m_fontSize, SECTION_DISP_INFO, KEY_FONT_SIZE);
    g_Inifile.WriteInt(m_fontWeight, SECTION_DISP_INFO, KEY_FONT_WEIGHT);
    g_Inifile.WriteInt(m_fontItalic, SECTION_DISP_INFO, KEY_FONT_ITALIC);
    g_Inifile.WriteInt(g_SaveData.renderBackend, SECTION_DISP_INFO, KEY_RENDER_BACKEND);
    g_Inifile.WriteInt(g_SaveData.hexChipRender, SECTION_DISP_INFO, KEY_HEX_CHIP_RENDER);
}
