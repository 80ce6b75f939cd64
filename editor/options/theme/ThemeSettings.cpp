/*
 * Carries the stored [THEME] values into the theme engine and chooses the voice played at start.
 * StartTheme runs the whole sequence once, in an order where the theme is loaded before anything
 * that depends on its groups, and the voice settings are in place before a voice is played.
 * ApplyThemeImageSettings is the part that can be repeated alone. ConnectSaveVoice only stores a
 * callback, which plays its voice when the save calls it.
 */
#include "editor/options/theme/ThemeSettings.h"

#include "editor/core/files/BinDumpFile.h"
#include "editor/options/theme/ThemeHelper.h"
#include "library/settings/Inifile.h"

const wchar_t THEME_APPLICATION_NAME[] = L"Corvelnaut";
const wchar_t THEME_FOLDER_NAME[] = L"theme";

// These strings are the stored format: changing one, spelling included, leaves the values already
// in users' settings files unread.
const wchar_t THEME_SECTION[] = L"THEME";
const wchar_t THEME_KEY_NAME[] = L"name";
const wchar_t THEME_KEY_CHANGE[] = L"change";
const wchar_t THEME_KEY_VOLUME[] = L"volume";
const wchar_t THEME_KEY_ENABLE_AUDIO[] = L"enable_audio";
const wchar_t THEME_KEY_DISP_POSITION[] = L"disp_position";
const wchar_t THEME_KEY_DISP_IMAGE_NAME[] = L"disp_imgage_name";
const wchar_t THEME_KEY_USE_USER_TRANSPARENCY[] = L"use_user_trans_parent";
const wchar_t THEME_KEY_USER_TRANSPARENCY[] = L"user_trans_parent";
const wchar_t THEME_GROUP_VOICE_SECTION[] = L"THEME_GROUP_VOICE";

void ApplyThemeImageSettings(ThemeHelper_CL& theme, const Inifile_CL& settings)
{
    theme.SetAlignmentOverride(
        settings.GetInt(THEME_SECTION, THEME_KEY_DISP_POSITION, ThemeHelper_CL::NO_ALIGNMENT_OVERRIDE));
    theme.SetOverrideImageName(settings.GetString(THEME_SECTION, THEME_KEY_DISP_IMAGE_NAME, L""));
    int percent = settings.GetInt(THEME_SECTION, THEME_KEY_USER_TRANSPARENCY, THEME_DEFAULT_USER_TRANSPARENCY);
    if (percent < 0 || percent > 100)
        percent = THEME_DEFAULT_USER_TRANSPARENCY;
    // The stored percent becomes a factor, 70 giving 0.7; the override takes effect only through
    // the separate switch, which is off by default.
    theme.SetAlphaOverride(percent / 100.0f, settings.GetInt(THEME_SECTION, THEME_KEY_USE_USER_TRANSPARENCY, 0));
}

void StartTheme(ThemeHelper_CL& theme, const Inifile_CL& settings, const std::wstring& themesRoot,
                HWND notifyWindow)
{
    const int change = settings.GetInt(THEME_SECTION, THEME_KEY_CHANGE, 0);
    theme.SetSoundNotifyWindow(notifyWindow);
    theme.EnumerateThemes(themesRoot, THEME_APPLICATION_NAME);
    theme.SelectTheme(settings.GetString(THEME_SECTION, THEME_KEY_NAME, L""));
    theme.PickBackgroundImage();
    theme.SetVoiceEnabled(settings.GetInt(THEME_SECTION, THEME_KEY_ENABLE_AUDIO, 1));
    theme.SetVoiceVolume(settings.GetInt(THEME_SECTION, THEME_KEY_VOLUME, ThemeHelper_CL::DEFAULT_VOICE_VOLUME));
    ApplyThemeImageSettings(theme, settings);
    // This needs the selected theme's voice groups, since the switches are looked up by group
    // name.
    theme.LoadVoiceGroupSwitches(settings);
    if (change != 0)
    {
        // The mark is cleared before the voice is tried, so a theme change is greeted at one start
        // only, even if nothing could be played.
        settings.WriteInt(0, THEME_SECTION, THEME_KEY_CHANGE);
        // True also means that voices are off, so "app_start" is tried only when voices are on and
        // the theme has no playable "theme_start".
        if (theme.PlayRandomVoice("theme_start", false))
            return;
    }
    theme.PlayRandomVoice("app_start", true);
}

void ConnectSaveVoice(BinDumpFile_CL& file, ThemeHelper_CL* theme)
{
    if (!theme)
    {
        file.m_PlaySaveVoice = nullptr;
        return;
    }
    // The callback keeps the bare pointer: the theme must outlive it, or be disconnected first by
    // a call with null.
    file.m_PlaySaveVoice = [theme] { theme->PlayRandomVoice("data_save", false); };
}
