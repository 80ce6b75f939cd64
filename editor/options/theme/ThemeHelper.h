#pragma once
// The theme engine: lists the installed character themes, loads one theme's images, voices
// and texts from its theme.json, plays its voices on the editor's events and draws its
// background image. The reading side needs no window, so the theme installer uses it too.
//
// Threads: everything runs on the user-interface thread except the save's voice, which
// the editing worker plays while the user-interface thread waits in the progress dialog.
// The theme data does not change while a worker runs; the sound player is shared, so every
// use of it goes through one lock.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "editor/options/theme/ThemeRecords.h"
#include "library/sound/DShowAudio.h"

class IBinDumpRenderContext;
class Inifile_CL;

// Message base of the theme's sound player; the graph's events arrive as the base + 1.
constexpr UINT UM_AUDIO_NOTIFY = 0x3725;
constexpr UINT UM_AUDIO_GRAPH_EVENT = UM_AUDIO_NOTIFY + 1;

class ThemeHelper_CL
{
public:
    // One image of the loaded theme; its picture is decoded on the first draw and kept.
    class ImageInfo_CL
    {
    public:
        ImageInfo_CL() = default;
        virtual ~ImageInfo_CL();
        ImageInfo_CL(const ImageInfo_CL&) = delete;
        ImageInfo_CL& operator=(const ImageInfo_CL&) = delete;

        Gdiplus::Bitmap* image = nullptr;  // owned
        int loadFailed = 0;  // the file was missing or not a picture: not tried again
        double scale = 1.0;
        float alpha = 1.0f;
        int alignment = 8;  // 0 to 8, see ThemeRules.h
        std::wstring text;
        std::wstring path;
    };

    typedef std::map<std::string, std::unique_ptr<ImageInfo_CL>> ImageMap;
    typedef std::map<std::string, VoiceInfo_ST> VoiceMap;
    typedef std::map<std::string, std::wstring> TextMap;
    // Fills the local date and time; tests put in a fixed clock.
    typedef void(WINAPI* LocalTimeSource)(SYSTEMTIME* now);

    static constexpr int DEFAULT_VOICE_VOLUME = 15;
    static constexpr int VOICE_VOLUME_MAX = DShowAudio_CL::VOLUME_STEPS - 1;
    static constexpr int NO_ALIGNMENT_OVERRIDE = -1;
    static constexpr float DEFAULT_ALPHA_OVERRIDE = 0.7f;
    // The wait for the end voice at shut-down: the sound's remaining length and a margin,
    // never longer than the maximum, so that an end that never comes cannot keep a hidden
    // editor running.
    static constexpr DWORD END_VOICE_MAX_WAIT_MS = 15000;
    static constexpr DWORD END_VOICE_MARGIN_MS = 1000;

    ThemeHelper_CL();
    ~ThemeHelper_CL();
    ThemeHelper_CL(const ThemeHelper_CL&) = delete;
    ThemeHelper_CL& operator=(const ThemeHelper_CL&) = delete;

    // Lists every sub-folder of themesRoot whose theme.json names applicationName. 0, or
    // E_FAIL when a folder gave no header (the good ones are listed all the same).
    HRESULT EnumerateThemes(const std::wstring& themesRoot, const std::wstring& applicationName);
    // Appends the header of folder's theme.json to the theme list: 0, else E_FAIL.
    HRESULT ReadThemeHeader(const std::wstring& folder, const std::wstring& applicationName);
    // Loads the listed theme of that name (any case); E_FAIL when none is listed.
    HRESULT SelectTheme(const std::wstring& themeName);
    // Replaces the loaded theme by the one of that theme.json. E_FAIL after any logged
    // error; whatever was accepted stays loaded.
    HRESULT LoadTheme(const std::wstring& path);

    // First group of that name, ASCII letters in any case; null when none.
    const ImageGroup_ST* FindImageGroup(const std::string& name) const;
    const VoiceGroup_ST* FindVoiceGroup(const std::string& name) const;
    VoiceGroup_ST* FindVoiceGroup(const std::string& name);

    // A log line while the trace switch is on (printf style, %ls for wide text).
    void Trace(const wchar_t* format, ...);
    // A log line "★error★..." whatever the trace switch; sets the error flag.
    void LogError(const wchar_t* format, ...);

    // Plays the voice of that name (with the current time-of-day band appended when
    // withTime) when voices are on and it and its group are enabled.
    void PlayVoice(bool withTime, const std::string& name);
    // Plays a random voice of the group (with time of day: of group + "_alltime" and
    // group + "_" + band). True when a voice was started or voices are off.
    bool PlayRandomVoice(const std::string& group, bool withTime);
    // The choice PlayRandomVoice makes with the next random number: false when it plays
    // nothing, else the voice's name.
    bool PickRandomVoice(const std::string& group, bool withTime, std::string* name) const;
    // Picks the background image among the groups "all_normal", "all_sd" and this month's
    // "monthMM" and remembers it; "" (and the old choice kept) when there is none.
    std::string PickBackgroundImage();

    // Draws the image of that name (with the time-of-day band appended when withTime; the
    // override image instead when the theme has it) into the target rectangle, placed by
    // its alignment or the override, at its scale and opacity or the override opacity.
    void DrawImage(IBinDumpRenderContext& context, bool withTime, float x, float y, float width, float height,
                   const std::string& name);
    // Whether DrawImage has a picture to draw for the name (one that has not failed to load).
    bool HasImage(bool withTime, const std::string& name) const;

    // The sound player reports to window with the message base UM_AUDIO_NOTIFY. Returns 0.
    int SetSoundNotifyWindow(HWND window);
    // For UM_AUDIO_GRAPH_EVENT: takes the graph's events (the end clears the playing state).
    void HandleSoundEvents();
    // Whether a voice is playing (until its end was taken by HandleSoundEvents).
    bool IsVoicePlaying();
    // Waits for the playing voice to end, at most its remaining length and a margin and
    // never longer than maxWaitMs. True when it ended (or nothing played).
    bool WaitForVoiceEnd(DWORD maxWaitMs = END_VOICE_MAX_WAIT_MS);
    // Stops and releases the player.
    void CloseSound();

    // Settings; a value out of range gives the default.
    void SetVoiceEnabled(int enabled) { m_VoiceEnabled = enabled; }
    void SetVoiceVolume(int volume);
    void SetAlignmentOverride(int alignment);
    void SetOverrideImageName(const std::wstring& name) { m_OverrideImageName = name; }
    void SetAlphaOverride(float alpha, int on);
    void SetTrace(int on) { m_Trace = on; }
    // Every voice group's enable from [THEME_GROUP_VOICE] (1 when its key is missing).
    void LoadVoiceGroupSwitches(const Inifile_CL& settings);
    void SaveVoiceGroupSwitches(const Inifile_CL& settings) const;

    void SetLocalTimeSource(LocalTimeSource source) { m_LocalTime = source; }

    const std::wstring& CurrentThemeFolder() const { return m_CurrentThemeFolder; }
    const std::vector<ThemeHeader_ST>& ThemeList() const { return m_ThemeList; }
    const std::vector<TextGroup_ST>& TextGroups() const { return m_TextGroups; }
    const std::vector<ImageGroup_ST>& ImageGroups() const { return m_ImageGroups; }
    const std::vector<VoiceGroup_ST>& VoiceGroups() const { return m_VoiceGroups; }
    std::vector<VoiceGroup_ST>& VoiceGroups() { return m_VoiceGroups; }
    const TextMap& Texts() const { return m_Texts; }
    const ImageMap& Images() const { return m_Images; }
    const VoiceMap& Voices() const { return m_Voices; }
    int VoiceVolume() const { return m_VolumeIndex; }
    const std::string& BackgroundImageName() const { return m_BackgroundImageName; }
    int VoiceEnabled() const { return m_VoiceEnabled; }
    int AlignmentOverride() const { return m_AlignmentOverride; }
    const std::wstring& OverrideImageName() const { return m_OverrideImageName; }
    int AlphaOverrideOn() const { return m_AlphaOverrideOn; }
    float AlphaOverride() const { return m_AlphaOverride; }
    int ErrorFlag() const { return m_ErrorFlag; }
    // Why the last ReadThemeHeader or LoadTheme refused the theme: the first error it logged,
    // or the reason of a refusal it does not log (a theme of another application, a missing
    // name or version); empty after one that accepted it.
    const std::wstring& Refusal() const { return m_Refusal; }

private:
    friend class ThemeGroupReader_CL;

    std::string TimeOfDayName() const;
    // The image DrawImage draws for the name: the override image when the theme has it.
    std::string ImageNameToDraw(bool withTime, const std::string& name) const;
    void UnloadTheme();
    // The voice of that name when it, its group and voices are all enabled; else null.
    const VoiceInfo_ST* PlayableVoice(const std::string& name) const;
    void StartVoice(const VoiceInfo_ST& voice);
    // Records why the theme is refused, unless an earlier reason stands.
    void NoteRefusal(const std::wstring& reason);

    std::wstring m_CurrentThemeFolder;
    std::vector<ThemeHeader_ST> m_ThemeList;
    std::vector<TextGroup_ST> m_TextGroups;
    std::vector<ImageGroup_ST> m_ImageGroups;
    std::vector<VoiceGroup_ST> m_VoiceGroups;
    TextMap m_Texts;
    ImageMap m_Images;
    VoiceMap m_Voices;
    DShowAudio_CL m_Audio;
    int m_VolumeIndex;
    std::string m_BackgroundImageName;
    int m_VoiceEnabled;
    int m_AlignmentOverride;
    std::wstring m_OverrideImageName;
    int m_AlphaOverrideOn;
    float m_AlphaOverride;
    int m_Trace;
    int m_ErrorFlag;
    std::wstring m_Refusal;
    LocalTimeSource m_LocalTime;
    // Serialises the sound player between the user-interface thread and the save's worker.
    std::recursive_mutex m_AudioLock;
};
