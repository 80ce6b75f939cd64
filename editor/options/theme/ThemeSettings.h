#pragma once
// The editor's [THEME] settings and how they reach the theme engine: at start (theme
// chosen, settings applied, start voice played), after the settings sheet (the image
// settings), and the save's voice handed to the editing worker.
#include <windows.h>

#include <string>

class BinDumpFile_CL;
class Inifile_CL;
class ThemeHelper_CL;

// The application name a theme.json must name, and the themes root inside the data folder.
extern const wchar_t THEME_APPLICATION_NAME[];
extern const wchar_t THEME_FOLDER_NAME[];

extern const wchar_t THEME_SECTION[];
extern const wchar_t THEME_KEY_NAME[];
extern const wchar_t THEME_KEY_CHANGE[];
extern const wchar_t THEME_KEY_VOLUME[];
extern const wchar_t THEME_KEY_ENABLE_AUDIO[];
extern const wchar_t THEME_KEY_DISP_POSITION[];
extern const wchar_t THEME_KEY_DISP_IMAGE_NAME[];
extern const wchar_t THEME_KEY_USE_USER_TRANSPARENCY[];
extern const wchar_t THEME_KEY_USER_TRANSPARENCY[];
constexpr int THEME_DEFAULT_USER_TRANSPARENCY = 70;  // percent
// The voice groups' switches, one key per group name.
extern const wchar_t THEME_GROUP_VOICE_SECTION[];

// Alignment override, override image name and alpha override from [THEME]; values out of
// range give the defaults. Run after the settings sheet, whatever its result, so that
// previews the user cancelled are taken back.
void ApplyThemeImageSettings(ThemeHelper_CL& theme, const Inifile_CL& settings);

// The theme at the editor's start: notify window, themes listed under themesRoot, the
// stored theme selected, background image picked, [THEME] and the voice-group switches
// applied; then "theme_start" after a theme change, else (or when it played nothing) the
// start voice "app_start" with its time-of-day variant.
void StartTheme(ThemeHelper_CL& theme, const Inifile_CL& settings, const std::wstring& themesRoot,
                HWND notifyWindow);

// Hands the theme's "data_save" voice to the file side of the dump view; the save job plays
// it on the editing worker. A null theme plays nothing.
void ConnectSaveVoice(BinDumpFile_CL& file, ThemeHelper_CL* theme);
