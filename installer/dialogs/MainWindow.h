#pragma once
// The theme installer's main dialog: the list of installed themes with an uninstall item in
// its context menu, and the drop target for theme archives.
#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <string>

#include "library/controls/ControlFactory.h"
#include "library/windows/SubClassDialogBase.h"

class ControlBase_CL;
class ListView_CL;
class ThemeHelper_CL;

// The one item of the theme list's context menu. It does not fit a 16-bit command: the menu
// delivers its low word, which the dialog turns back into the whole number.
constexpr UINT CMD_UNINSTALL_THEME = 74566; // 0x12346
// The title the single-copy check looks for.
const wchar_t INSTALLER_TITLE[] = L"Corvelnaut - テーマインストーラ";
#define INSTALLER_VERSION L"1.3.0"

// The grep tool and the editor have main windows of the same name; the installer's lives in a
// namespace of its own so that a program or test linking several of them gets each once.
namespace installer
{
// Sizes of the main dialog in pixels: at the first start, and the least it can be made.
constexpr int MAIN_DEFAULT_WIDTH = 650;
constexpr int MAIN_DEFAULT_HEIGHT = 540;
constexpr int MAIN_MIN_WIDTH = 650;
constexpr int MAIN_MIN_HEIGHT = 340;

class MainWindow_CL : public SubClassDialogBase_CL
{
public:
    MainWindow_CL();
    ~MainWindow_CL() override;
    INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual void OnInitDialog();
    virtual void Layout();

    // Rebuilds the theme reader from the themes folder and the list from its themes.
    void RefreshThemeList();
    // The drop hint's font: twice the GUI font, or smaller where its line would not fit the width.
    void FitHintFont(int width);
    // The road of one dropped file: a .zip archive is unpacked into a temporary folder,
    // checked, shown with its licence for installing, and the folder removed again.
    void InstallFromZip(const std::wstring& path);

    ListView_CL* ThemeList() const { return m_list; }
    ControlBase_CL* DropHint() const { return m_dropHint; }
    const ThemeHelper_CL* Themes() const { return m_themes.get(); }
    int ChosenRow() const { return m_chosenRow; }

private:
    void OnDropFiles(HDROP drop);
    void OnContextMenu(HWND window, LPARAM position);
    void OnCommand(WPARAM wParam);
    void UninstallChosenTheme();
    std::wstring ThemesFolder() const;

    ControlFactory_CL m_factory;
    ListView_CL* m_list;
    ControlBase_CL* m_dropHint;
    std::unique_ptr<ThemeHelper_CL> m_themes;
    int m_chosenRow;
    double m_hintScale;  // of the GUI font, in which the drop hint shows its text
};
}
