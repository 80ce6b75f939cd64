/*
 * Finds the themes below a folder, loads the chosen one, and then draws its pictures and plays its
 * voices. EnumerateThemes has to run first: SelectTheme looks a name up only in the list it
 * filled, and LoadTheme replaces the former theme's groups and items. Reading reports through
 * LogError, which raises the error flag and keeps the first message as the reason for a refusal.
 * Pictures are decoded at their first draw and then kept with their entry, while voices share one
 * player whose calls are made under a single lock.
 */
#include "editor/options/theme/ThemeHelper.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstdio>
#include <cwchar>

#include <strsafe.h>

#include "editor/core/drawing/IBinDumpRenderContext.h"
#include "editor/options/theme/ThemeGroupReader.h"
#include "editor/options/theme/ThemeJson.h"
#include "editor/options/theme/ThemeRules.h"
#include "editor/options/theme/ThemeSettings.h"
#include "library/log/LogFile.h"
#include "library/settings/Inifile.h"
#include "library/text/PathHelpers.h"
#include "library/text/StringHelpers.h"

namespace
{
const char* const BACKGROUND_GROUPS[] = {"all_normal", "all_sd"};

// The picture decoded into memory, so that the file is not held open while the editor
// runs and every paint draws from a ready 32-bit premultiplied bitmap; null when the file
// is no picture GDI+ can read.
Gdiplus::Bitmap* LoadPicture(const std::wstring& path)
{
    Gdiplus::Bitmap file(path.c_str());
    if (file.GetLastStatus() != Gdiplus::Ok || file.GetWidth() == 0 || file.GetHeight() == 0)
        return nullptr;
    Gdiplus::Bitmap* picture = file.Clone(0, 0, static_cast<INT>(file.GetWidth()), static_cast<INT>(file.GetHeight()),
                                          PixelFormat32bppPARGB);
    // Clone can return an object whose status is already bad; deleting it here lets the caller
    // test for null alone.
    if (picture && picture->GetLastStatus() != Gdiplus::Ok)
    {
        delete picture;
        picture = nullptr;
    }
    return picture;
}
}

// The entry owns its decoded picture. GDI+ objects must be gone before GdiplusShutdown, so the
// theme has to be unloaded or the helper destroyed before that call.
ThemeHelper_CL::ImageInfo_CL::~ImageInfo_CL()
{
    delete image;
}

ThemeHelper_CL::ThemeHelper_CL()
    : m_VolumeIndex(DEFAULT_VOICE_VOLUME),
      m_VoiceEnabled(1),
      m_AlignmentOverride(NO_ALIGNMENT_OVERRIDE),
      m_AlphaOverrideOn(0),
      m_AlphaOverride(DEFAULT_ALPHA_OVERRIDE),
      m_Trace(0),
      m_ErrorFlag(0),
      m_LocalTime(GetLocalTime)
{
}

ThemeHelper_CL::~ThemeHelper_CL()
{
    CloseSound();
}

void ThemeHelper_CL::Trace(const wchar_t* format, ...)
{
    if (!m_Trace)
        return;
    va_list args;
    va_start(args, format);
    WriteLogV(g_LogFile, format, args);
    va_end(args);
}

// Logs the text with a mark in front and keeps it, without the mark, as the refusal unless an
// earlier one stands. Both passes read the variable arguments, so these must match the format
// exactly.
void ThemeHelper_CL::LogError(const wchar_t* format, ...)
{
    m_ErrorFlag = 1;
    const std::wstring marked = std::wstring(L"★error★") + format;
    va_list args;
    va_start(args, format);
    WriteLogV(g_LogFile, marked.c_str(), args);
    va_end(args);
    if (m_Refusal.empty())
    {
        // As long as the log's line: a longer text is cut there too.
        wchar_t text[LOG_MESSAGE_CHARS] = {};
        // The first reading by WriteLogV used the va_list up; a second one needs its own va_start.
        va_start(args, format);
        StringCchVPrintfW(text, LOG_MESSAGE_CHARS, format, args);
        va_end(args);
        NoteRefusal(text);
    }
}

// Unlike LogError this neither logs nor raises the error flag. The first reason wins until
// ReadThemeHeader or LoadTheme clears it.
void ThemeHelper_CL::NoteRefusal(const std::wstring& reason)
{
    if (m_Refusal.empty())
        m_Refusal = reason;
}

// A bad folder does not stop the scan: with three folders of which one fails, the list holds the
// other two and the result is E_FAIL. A root that cannot be searched gives S_OK and an empty list.
HRESULT ThemeHelper_CL::EnumerateThemes(const std::wstring& themesRoot, const std::wstring& applicationName)
{
    m_ErrorFlag = 0;
    m_ThemeList.clear();
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((themesRoot + L"\\*.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return S_OK;
    // Kept apart from m_ErrorFlag, which ReadThemeHeader resets for each folder, so that at the
    // end it speaks only of the last one.
    bool failed = false;
    do
    {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || wcscmp(found.cFileName, L".") == 0 ||
            wcscmp(found.cFileName, L"..") == 0)
            continue;
        // A replaced theme that could not be deleted yet still holds a theme.json (or a
        // part of one): listing it would show the theme twice.
        if (IsThemeAsideFolderName(found.cFileName))
            continue;
        if (FAILED(ReadThemeHeader(themesRoot + L"\\" + found.cFileName, applicationName)))
            failed = true;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return failed ? E_FAIL : S_OK;
}

// Appends the header to the list only after the last check, so a refused folder leaves no entry
// there. Application, themeName, version and both URLs must be present; voiceVolume may be
// missing, and the default volume preset for it then stands.
HRESULT ThemeHelper_CL::ReadThemeHeader(const std::wstring& folder, const std::wstring& applicationName)
{
    m_ErrorFlag = 0;
    m_Refusal.clear();
    const std::wstring path = folder + L"\\theme.json";
    if (!IsRegularFile(path))
    {
        LogError(L"テーマファイルが存在しません。( \"%ls\" )", path.c_str());
        return E_FAIL;
    }
    try
    {
        Trace(L"★テーマファイルを読み込みます。( \"%ls\" )", path.c_str());
        picojson::value root;
        std::string error;
        if (!ReadThemeJson(path, &root, &error))
        {
            LogError(L"テーマファイルの読み込みに失敗しました。( \"%ls\" )", AnsiToWide(error).c_str());
            return E_FAIL;
        }
        Trace(L"jsonの読み込みが完了しました。");
        const picojson::object& object = root.get<picojson::object>();

        // A member of another type fails the header as a broken file does; the theme is
        // never listed half-read.
        std::string application, themeName, version, licenseUrl, downloadUrl;
        double volume = DEFAULT_VOICE_VOLUME;
        // The checks below go by position: 0 application, 1 themeName, 2 version, 3 licenseUrl, 4
        // downloadUrl, 5 voiceVolume. Reordering the array means renumbering them.
        const JsonField fields[] = {
            GetJsonString(object, "application", &application), GetJsonString(object, "themeName", &themeName),
            GetJsonString(object, "version", &version),          GetJsonString(object, "licenseUrl", &licenseUrl),
            GetJsonString(object, "downloadUrl", &downloadUrl),  GetJsonNumber(object, "voiceVolume", &volume)};
        if (std::find(std::begin(fields), std::end(fields), JsonField::WrongType) != std::end(fields))
        {
            LogError(L"jsonの読み込みに失敗しました。");
            return E_FAIL;
        }
        // A theme of another application is no error of the editor's scan: only the reason
        // is kept, for the installer to tell.
        if (fields[0] == JsonField::Missing)
        {
            NoteRefusal(L"\"application\"が存在しません。");
            return E_FAIL;
        }
        if (!EqualsIgnoringCase(Utf8ToWide(application), applicationName))
        {
            NoteRefusal(L"\"application\"が" + applicationName + L"ではありません。( \"" + Utf8ToWide(application) +
                        L"\" )");
            return E_FAIL;
        }
        if (fields[1] == JsonField::Missing)
        {
            NoteRefusal(L"\"themeName\"が存在しません。");
            return E_FAIL;
        }
        // The theme page stores the name as a value of the settings file.
        if (!IsSettingsSafeThemeName(themeName))
        {
            LogError(L"\"themeName\"に設定ファイルに書けない文字があります。");
            return E_FAIL;
        }
        ThemeHeader_ST header;
        header.folder = folder;
        header.themeName = Utf8ToWide(themeName);
        Trace(L"テーマ名称      = \"%ls\"", header.themeName.c_str());
        if (fields[2] == JsonField::Missing)
        {
            NoteRefusal(L"\"version\"が存在しません。");
            return E_FAIL;
        }
        header.version = Utf8ToWide(version);
        Trace(L"バージョン      = \"%ls\"", header.version.c_str());
        if (fields[3] == JsonField::Missing || fields[4] == JsonField::Missing)
        {
            LogError(L"jsonの読み込みに失敗しました。");
            return E_FAIL;
        }
        header.licenseUrl = Utf8ToWide(licenseUrl);
        Trace(L"ライセンスURL   = \"%ls\"", header.licenseUrl.c_str());
        header.downloadUrl = Utf8ToWide(downloadUrl);
        Trace(L"ダウンロードURL = \"%ls\"", header.downloadUrl.c_str());
        // Clamped before the conversion: a huge number has no integer value.
        header.voiceVolume = volume <= 0 ? 0 : volume >= VOICE_VOLUME_MAX ? VOICE_VOLUME_MAX : static_cast<int>(volume);
        m_ThemeList.push_back(header);
        return S_OK;
    }
    catch (...)
    {
        LogError(L"jsonの読み込みに失敗しました。");
        return E_FAIL;
    }
}

// Names match without regard to case, and the first match is taken. The folder is set before
// loading and stays set when LoadTheme reports errors; only an unknown name clears it.
HRESULT ThemeHelper_CL::SelectTheme(const std::wstring& themeName)
{
    for (const ThemeHeader_ST& header : m_ThemeList)
    {
        if (EqualsIgnoringCase(header.themeName, themeName))
        {
            m_CurrentThemeFolder = header.folder;
            return LoadTheme(header.folder + L"\\theme.json");
        }
    }
    m_CurrentThemeFolder.clear();
    return E_FAIL;
}

// Groups and items go together, since groups name their items and voices point at their group by
// index. Pointers handed out by the Find methods or PlayableVoice are dead afterwards.
void ThemeHelper_CL::UnloadTheme()
{
    m_TextGroups.clear();
    m_Texts.clear();
    m_ImageGroups.clear();
    m_Images.clear();
    m_VoiceGroups.clear();
    m_Voices.clear();
}

// The reader returns nothing, so its failures are seen only through m_ErrorFlag, which must be
// cleared before it runs. E_FAIL does not mean an empty theme: the entries that passed stay
// loaded, and one wrong image among ten leaves nine.
HRESULT ThemeHelper_CL::LoadTheme(const std::wstring& path)
{
    m_ErrorFlag = 0;
    m_Refusal.clear();
    try
    {
        UnloadTheme();
        picojson::value root;
        std::string error;
        if (!ReadThemeJson(path, &root, &error))
        {
            LogError(L"テーマ読み取りエラー( \"%ls\" )", AnsiToWide(error).c_str());
        }
        else
        {
            ThemeGroupReader_CL reader(*this, GetFolderOfPath(path));
            const picojson::object& object = root.get<picojson::object>();
            Trace(L"★テーマ読み取り開始");
            Trace(L"★処理開始( images )");
            reader.ReadImageGroups(object);
            Trace(L"★処理完了( images )");
            Trace(L"★処理開始( voices )");
            reader.ReadVoiceGroups(object);
            Trace(L"★処理終了( voices )");
            Trace(L"★処理開始( texts )");
            reader.ReadTextGroups(object);
            Trace(L"★処理終了( texts )");
            Trace(L"★テーマ読み取り完了");
        }
    }
    catch (...)
    {
        LogError(L"テーマ読み取り失敗");
        return E_FAIL;
    }
    if (m_ErrorFlag)
    {
        LogError(L"テーマ読み取り失敗");
        return E_FAIL;
    }
    return S_OK;
}

// The first group wins when names differ only in ASCII case. The pointer reaches into the vector
// and holds until the theme is loaded anew or unloaded.
const ImageGroup_ST* ThemeHelper_CL::FindImageGroup(const std::string& name) const
{
    for (const ImageGroup_ST& group : m_ImageGroups)
        if (EqualsIgnoringAsciiCase(group.name, name))
            return &group;
    return nullptr;
}

const VoiceGroup_ST* ThemeHelper_CL::FindVoiceGroup(const std::string& name) const
{
    for (const VoiceGroup_ST& group : m_VoiceGroups)
        if (EqualsIgnoringAsciiCase(group.name, name))
            return &group;
    return nullptr;
}

VoiceGroup_ST* ThemeHelper_CL::FindVoiceGroup(const std::string& name)
{
    return const_cast<VoiceGroup_ST*>(static_cast<const ThemeHelper_CL*>(this)->FindVoiceGroup(name));
}

std::string ThemeHelper_CL::TimeOfDayName() const
{
    SYSTEMTIME now;
    m_LocalTime(&now);
    return ThemeTimeOfDayNameForHour(now.wHour);
}

// Both switches must be on, the voice's and its group's; m_VoiceEnabled is left to the callers.
// Unlike group names, item names are looked up byte for byte.
const VoiceInfo_ST* ThemeHelper_CL::PlayableVoice(const std::string& name) const
{
    const auto found = m_Voices.find(name);
    if (found == m_Voices.end() || !found->second.enable)
        return nullptr;
    const int group = found->second.groupIndex;
    if (group < 0 || static_cast<size_t>(group) >= m_VoiceGroups.size() || !m_VoiceGroups[group].enable)
        return nullptr;
    return &found->second;
}

void ThemeHelper_CL::PlayVoice(bool withTime, const std::string& name)
{
    if (!m_VoiceEnabled)
        return;
    const VoiceInfo_ST* voice = PlayableVoice(withTime ? name + "_" + TimeOfDayName() : name);
    if (voice)
        StartVoice(*voice);
}

// Draws once and gives up when the voice drawn is switched off, so false does not prove that the
// group has nothing to play. *name is set only on success.
bool ThemeHelper_CL::PickRandomVoice(const std::string& group, bool withTime, std::string* name) const
{
    std::string pick;
    bool picked = false;
    if (withTime)
    {
        // The plain group is not tried: a theme that plays by time of day names its groups so.
        std::vector<const std::string*> candidates;
        for (const std::string& suffix : {std::string("_alltime"), "_" + TimeOfDayName()})
        {
            if (const VoiceGroup_ST* found = FindVoiceGroup(group + suffix))
                for (const std::string& voice : found->voiceNames)
                    candidates.push_back(&voice);
        }
        if (candidates.empty())
            return false;
        // Both groups form one pool, so the larger one is drawn from more often: with 2 voices in
        // the first and 6 in the second, a rand() of 13 gives 13 % 8 = 5, the fourth voice of the
        // second group.
        pick = *candidates[static_cast<size_t>(rand()) % candidates.size()];
        // An empty voice name is the one case that goes on to the plain group.
        picked = !pick.empty();
    }
    if (!picked)
    {
        const VoiceGroup_ST* found = FindVoiceGroup(group);
        if (!found || found->voiceNames.empty())
            return false;
        pick = found->voiceNames[static_cast<size_t>(rand()) % found->voiceNames.size()];
    }
    if (!PlayableVoice(pick))
        return false;
    *name = pick;
    return true;
}

// Switched-off voices count as success, so false is left to mean that no playable voice was drawn.
bool ThemeHelper_CL::PlayRandomVoice(const std::string& group, bool withTime)
{
    if (!m_VoiceEnabled)
        return true;
    std::string name;
    if (!PickRandomVoice(group, withTime, &name))
        return false;
    // Not null: PickRandomVoice ran the same check on this name just before.
    StartVoice(*PlayableVoice(name));
    return true;
}

std::string ThemeHelper_CL::PickBackgroundImage()
{
    SYSTEMTIME now;
    m_LocalTime(&now);
    char month[16];
    // Two digits with a leading zero, so March looks for "month03" and November for "month11".
    snprintf(month, sizeof(month), "month%02d", now.wMonth);
    std::vector<const std::string*> candidates;
    for (const std::string& groupName : {std::string(BACKGROUND_GROUPS[0]), std::string(BACKGROUND_GROUPS[1]), std::string(month)})
    {
        if (const ImageGroup_ST* group = FindImageGroup(groupName))
            for (const std::string& image : group->imageNames)
                candidates.push_back(&image);
    }
    if (candidates.empty())
        return std::string();
    m_BackgroundImageName = *candidates[static_cast<size_t>(rand()) % candidates.size()];
    return m_BackgroundImageName;
}

// An override that is loaded replaces every name asked for and gets no time suffix; one the theme
// does not have is ignored.
std::string ThemeHelper_CL::ImageNameToDraw(bool withTime, const std::string& name) const
{
    if (!m_OverrideImageName.empty())
    {
        const std::string overrideName = ThemeImageNameBytes(m_OverrideImageName);
        if (m_Images.count(overrideName))
            return overrideName;
    }
    return withTime ? name + "_" + TimeOfDayName() : name;
}

// A picture not drawn yet counts as present. Only a failed attempt in DrawImage turns the answer
// to false, and it stays so until the theme is loaded again.
bool ThemeHelper_CL::HasImage(bool withTime, const std::string& name) const
{
    const auto found = m_Images.find(ImageNameToDraw(withTime, name));
    return found != m_Images.end() && !found->second->loadFailed;
}

void ThemeHelper_CL::DrawImage(IBinDumpRenderContext& context, bool withTime, float x, float y, float width,
                               float height, const std::string& name)
{
    const auto found = m_Images.find(ImageNameToDraw(withTime, name));
    if (found == m_Images.end())
        return;
    ImageInfo_CL& image = *found->second;
    if (!image.image)
    {
        // Tried once: a paint must not log or decode again for a picture that failed.
        if (image.loadFailed)
            return;
        if (!IsRegularFile(image.path))
        {
            WriteLog(g_LogFile, L"テーマイメージが存在しない = %ls", image.path.c_str());
            image.loadFailed = 1;
            return;
        }
        image.image = LoadPicture(image.path);
        if (!image.image)
        {
            WriteLog(g_LogFile, L"テーマイメージを読み込めない = %ls", image.path.c_str());
            image.loadFailed = 1;
            return;
        }
    }
    const float pictureWidth = static_cast<float>(image.image->GetWidth());
    const float pictureHeight = static_cast<float>(image.image->GetHeight());
    float drawnWidth = pictureWidth, drawnHeight = pictureHeight;
    // Cut to whole pixels: a width of 333 at scale 0.5 gives 166.5 and is drawn 166 wide.
    if (image.scale != 1.0)
    {
        drawnWidth = static_cast<float>(static_cast<int>(pictureWidth * image.scale));
        drawnHeight = static_cast<float>(static_cast<int>(pictureHeight * image.scale));
    }
    const int alignment = m_AlignmentOverride != NO_ALIGNMENT_OVERRIDE ? m_AlignmentOverride : image.alignment;
    const ThemePlacement_ST place = PlaceThemeImage(x, y, width, height, drawnWidth, drawnHeight, alignment);
    const float opacity = m_AlphaOverrideOn ? m_AlphaOverride : image.alpha;
    context.DrawImage(image.image, Gdiplus::RectF(place.left, place.top, drawnWidth, drawnHeight), 0, 0, pictureWidth,
                      pictureHeight, opacity);
}

void ThemeHelper_CL::StartVoice(const VoiceInfo_ST& voice)
{
    // A new voice cuts off the one playing. Failures are logged by the player.
    std::lock_guard<std::recursive_mutex> lock(m_AudioLock);
    if (FAILED(m_Audio.Open(voice.path)))
        return;
    // The level is handed over at each start, so SetVoiceVolume is heard from the next voice on.
    m_Audio.SetVolume(m_VolumeIndex);
    m_Audio.Play();
}

int ThemeHelper_CL::SetSoundNotifyWindow(HWND window)
{
    std::lock_guard<std::recursive_mutex> lock(m_AudioLock);
    m_Audio.SetNotifyWindow(window, UM_AUDIO_NOTIFY);
    return 0;
}

void ThemeHelper_CL::HandleSoundEvents()
{
    std::lock_guard<std::recursive_mutex> lock(m_AudioLock);
    m_Audio.HandleGraphEvents();
}

bool ThemeHelper_CL::IsVoicePlaying()
{
    std::lock_guard<std::recursive_mutex> lock(m_AudioLock);
    return m_Audio.IsPlaying();
}

// Holds the lock for the whole wait: audio calls of other threads block until it ends, while the
// same thread can enter again, the mutex being recursive.
bool ThemeHelper_CL::WaitForVoiceEnd(DWORD maxWaitMs)
{
    std::lock_guard<std::recursive_mutex> lock(m_AudioLock);
    if (!m_Audio.IsPlaying())
        return true;
    const LONGLONG remaining = m_Audio.RemainingMs();
    DWORD limit = maxWaitMs;
    // A voice with 2000 ms left waits 2000 plus the margin if that is below maxWaitMs. A negative
    // remaining time leaves the full limit. The cast loses nothing, as the sum is smaller than a
    // DWORD value.
    if (remaining >= 0 && remaining + END_VOICE_MARGIN_MS < maxWaitMs)
        limit = static_cast<DWORD>(remaining + END_VOICE_MARGIN_MS);
    return m_Audio.WaitForCompletion(limit);
}

void ThemeHelper_CL::CloseSound()
{
    std::lock_guard<std::recursive_mutex> lock(m_AudioLock);
    m_Audio.Close();
}

// Out of range means the default, not the nearest limit, unlike the clamped voiceVolume of a theme
// header.
void ThemeHelper_CL::SetVoiceVolume(int volume)
{
    m_VolumeIndex = volume >= 0 && volume <= VOICE_VOLUME_MAX ? volume : DEFAULT_VOICE_VOLUME;
}

// NO_ALIGNMENT_OVERRIDE is itself a valid argument and hands the choice back to each image.
void ThemeHelper_CL::SetAlignmentOverride(int alignment)
{
    m_AlignmentOverride = alignment >= NO_ALIGNMENT_OVERRIDE && alignment <= THEME_ALIGN_DEFAULT ? alignment
                                                                                                  : NO_ALIGNMENT_OVERRIDE;
}

void ThemeHelper_CL::SetAlphaOverride(float alpha, int on)
{
    m_AlphaOverride = alpha >= 0.0f && alpha <= 1.0f ? alpha : DEFAULT_ALPHA_OVERRIDE;
    m_AlphaOverrideOn = on;
}

// Has to follow LoadTheme, which builds the groups anew with the theme's own enable values; these
// are overwritten here. The key is the group name, converted just as SaveVoiceGroupSwitches does,
// so both meet at the same entry.
void ThemeHelper_CL::LoadVoiceGroupSwitches(const Inifile_CL& settings)
{
    for (VoiceGroup_ST& group : m_VoiceGroups)
        group.enable = settings.GetInt(THEME_GROUP_VOICE_SECTION, AnsiToWide(group.name).c_str(), 1);
}

void ThemeHelper_CL::SaveVoiceGroupSwitches(const Inifile_CL& settings) const
{
    for (const VoiceGroup_ST& group : m_VoiceGroups)
        settings.WriteInt(group.enable, THEME_GROUP_VOICE_SECTION, AnsiToWide(group.name).c_str());
}
