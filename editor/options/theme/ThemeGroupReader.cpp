/*
 * Turns the parsed root object of a theme file into groups and items stored straight in the theme
 * engine's containers. Images and voices share one template, ReadItemGroups, which reads a group's
 * header, passes each element of its item array to a reader given as a member pointer, and stores
 * the group last; texts have a loop of their own. Typed reads end in Checked, which reports a
 * wrong type and leaves a missing member to the caller. Failures reach the outside only through
 * the theme's LogError, while the entries that passed stay stored.
 */
#include "editor/options/theme/ThemeGroupReader.h"

#include "editor/options/theme/ThemeRules.h"
#include "library/text/PathHelpers.h"
#include "library/text/StringHelpers.h"

namespace
{
// Beyond this factor a drawn size no longer fits the integers it is truncated to.
constexpr double SCALE_MAX = 100.0;

// Names become wide text through the ANSI code page, values through UTF-8.
std::wstring NameText(const std::string& name)
{
    return AnsiToWide(name);
}

// Voice-group names become keys of the settings file (the groups' switches); the names of
// image groups go nowhere.
bool MayNameGroup(const ImageGroup_ST&)
{
    return true;
}

bool MayNameGroup(const VoiceGroup_ST& group)
{
    return IsSettingsSafeThemeName(group.name);
}
}

ThemeGroupReader_CL::ThemeGroupReader_CL(ThemeHelper_CL& theme, const std::wstring& themeFolder)
    : m_theme(theme), m_themeFolder(themeFolder)
{
}

bool ThemeGroupReader_CL::String(const picojson::object& object, const char* key, std::string* value, bool* present)
{
    return Checked(GetJsonString(object, key, value), key, present);
}

bool ThemeGroupReader_CL::Number(const picojson::object& object, const char* key, double* value, bool* present)
{
    return Checked(GetJsonNumber(object, key, value), key, present);
}

bool ThemeGroupReader_CL::Bool(const picojson::object& object, const char* key, bool* value, bool* present)
{
    return Checked(GetJsonBool(object, key, value), key, present);
}

bool ThemeGroupReader_CL::Array(const picojson::object& object, const char* key, const picojson::array** value,
                                bool* present)
{
    return Checked(GetJsonArray(object, key, value), key, present);
}

const picojson::object* ThemeGroupReader_CL::Object(const picojson::value& element, const char* arrayKey)
{
    if (element.is<picojson::object>())
        return &element.get<picojson::object>();
    TypeError(arrayKey);
    return nullptr;
}

// A missing member counts as success with *present false, so each caller decides whether it is
// required: without "enable" the result is true and nothing is logged, while a number under "name"
// logs an error and gives false.
bool ThemeGroupReader_CL::Checked(JsonField field, const char* key, bool* present)
{
    *present = field == JsonField::Present;
    if (field != JsonField::WrongType)
        return true;
    TypeError(key);
    return false;
}

void ThemeGroupReader_CL::TypeError(const char* key)
{
    m_theme.LogError(L"\"%ls\"の型が不正です。", AnsiToWide(key).c_str());
}

// Stops at the first failure and may leave the group half-filled; ReadItemGroups then drops it.
// Name and folder are required, text and enable are optional.
template <class Group>
bool ThemeGroupReader_CL::ReadGroupHeader(const picojson::object& object, Group* group)
{
    std::string name, folder, text;
    bool enable = true, present = false;
    if (!String(object, "name", &name, &present))
        return false;
    if (!present)
    {
        m_theme.LogError(L"グループ\"name\"が存在しません。");
        return false;
    }
    group->name = name;
    m_theme.Trace(L"グループ\"name\" = \"%ls\"", NameText(name).c_str());
    // Theme files come from archives off the internet: a name must not write lines of its
    // own into the settings file.
    if (!MayNameGroup(*group))
    {
        m_theme.LogError(L"グループ\"name\"に設定ファイルに書けない文字があります。");
        return false;
    }
    if (!String(object, "folder", &folder, &present))
        return false;
    if (!present)
    {
        m_theme.LogError(L"グループ\"folder\"が存在しません。");
        return false;
    }
    group->folder = Utf8ToWide(folder);
    // ReadItemNameAndFile later joins the folder into a path without looking at it again, so a bad
    // one has to be turned down here.
    if (!IsThemeRelativeName(group->folder))
    {
        m_theme.LogError(L"グループ\"folder\"が不正です。( \"%ls\" )", group->folder.c_str());
        return false;
    }
    if (!String(object, "text", &text, &present))
        return false;
    if (present)
    {
        group->text = Utf8ToWide(text);
        m_theme.Trace(L"\"text\" = \"%ls\"", group->text.c_str());
    }
    if (!Bool(object, "enable", &enable, &present))
        return false;
    group->enable = enable ? 1 : 0;
    return true;
}

// missingFileText is a format string that must take exactly one wide string, the full path. After
// a failure the outputs may be partly set.
bool ThemeGroupReader_CL::ReadItemNameAndFile(const picojson::object& object, const std::wstring& groupFolder,
                                              const wchar_t* missingFileText, std::string* name, std::wstring* path)
{
    bool present = false;
    if (!String(object, "name", name, &present))
        return false;
    if (!present)
    {
        m_theme.LogError(L"\"name\"が存在しません。");
        return false;
    }
    m_theme.Trace(L"\"name\" = \"%ls\"", NameText(*name).c_str());
    std::string file;
    if (!String(object, "file", &file, &present))
        return false;
    if (!present)
    {
        m_theme.LogError(L"\"file\"が存在しません。");
        return false;
    }
    const std::wstring fileName = Utf8ToWide(file);
    m_theme.Trace(L"\"file\" = \"%ls\"", fileName.c_str());
    if (!IsThemeRelativeName(fileName))
    {
        m_theme.LogError(L"\"file\"が不正です。( \"%ls\" )", fileName.c_str());
        return false;
    }
    *path = m_themeFolder + L"\\" + ReplaceAll(groupFolder, L"/", L"\\") + L"\\" + fileName;
    // Only the group folder's slashes were turned: folder "a/b" with file "c.png" gives the theme
    // folder followed by \a\b\c.png. The file name is appended as it was read.
    if (!IsRegularFile(*path))
    {
        m_theme.LogError(missingFileText, path->c_str());
        return false;
    }
    return true;
}

// Reads the description only; the picture is decoded by the first DrawImage that needs it. The new
// object sits in the caller's item from the start, so a return of false leaves nothing to release
// by hand.
bool ThemeGroupReader_CL::ReadImage(const picojson::object& object, const std::wstring& groupFolder,
                                    std::string* name, std::unique_ptr<ThemeHelper_CL::ImageInfo_CL>* item)
{
    *item = std::make_unique<ThemeHelper_CL::ImageInfo_CL>();
    ThemeHelper_CL::ImageInfo_CL* image = item->get();
    if (!ReadItemNameAndFile(object, groupFolder, L"画像が存在しません。( \"%ls\" )", name, &image->path))
        return false;
    // The image page stores the chosen name as a value of the settings file.
    if (!IsSettingsSafeThemeName(*name))
    {
        m_theme.LogError(L"\"name\"に設定ファイルに書けない文字があります。");
        return false;
    }
    std::string text, alignH = "right", alignV = "bottom";
    bool present = false;
    if (!String(object, "text", &text, &present))
        return false;
    image->text = Utf8ToWide(text);
    m_theme.Trace(L"\"text\" = \"%ls\"", image->text.c_str());
    int horizontal = 0, vertical = 0;
    if (!String(object, "alignH", &alignH, &present))
        return false;
    if (!ParseThemeAlignH(alignH, &horizontal))
    {
        m_theme.LogError(L"\"alignH\"が不正です。( \"%ls\" )", Utf8ToWide(alignH).c_str());
        return false;
    }
    if (!String(object, "alignV", &alignV, &present))
        return false;
    if (!ParseThemeAlignV(alignV, &vertical))
    {
        m_theme.LogError(L"\"alignV\"が不正です。( \"%ls\" )", Utf8ToWide(alignV).c_str());
        return false;
    }
    // Both directions packed into one number: horizontal 1 with vertical 2 gives 7. While each
    // stays within 0 to 2, every pair has its own value from 0 to 8.
    image->alignment = horizontal + 3 * vertical;
    double scale = 1.0, alpha = 1.0;
    if (!Number(object, "scale", &scale, &present) || !Number(object, "alpha", &alpha, &present))
        return false;
    // A value out of range falls back to 1 instead of the nearest limit and is no error: scale 250
    // draws at 1.0, not at 100. NaN fails the comparisons and ends at 1 too.
    image->scale = scale > 0.0 && scale <= SCALE_MAX ? scale : 1.0;
    image->alpha = alpha >= 0.0 && alpha <= 1.0 ? static_cast<float>(alpha) : 1.0f;
    return true;
}

bool ThemeGroupReader_CL::ReadVoice(const picojson::object& object, const std::wstring& groupFolder,
                                    std::string* name, VoiceInfo_ST* voice)
{
    if (!ReadItemNameAndFile(object, groupFolder, L"音声が存在しません。( \"%ls\" )", name, &voice->path))
        return false;
    std::string text;
    bool enable = true, present = false;
    if (!String(object, "text", &text, &present) || !Bool(object, "enable", &enable, &present))
        return false;
    voice->text = Utf8ToWide(text);
    voice->enable = enable ? 1 : 0;
    // Its group is appended after all its voices.
    voice->groupIndex = static_cast<int>(m_theme.m_VoiceGroups.size());
    return true;
}

// One pass for both sections: names points at the group's list of item names, and the items
// themselves go into a map shared by all groups of the section.
template <class Group, class Item>
void ThemeGroupReader_CL::ReadItemGroups(const picojson::object& root, const char* sectionKey, const char* itemKey,
                                         std::vector<Group>& groups, std::map<std::string, Item>& items,
                                         std::vector<std::string> Group::*names, ItemReader<Item> readItem)
{
    const picojson::array* sections = nullptr;
    bool present = false;
    if (!Array(root, sectionKey, &sections, &present) || !present)
        return;
    for (const picojson::value& element : *sections)
    {
        const picojson::object* object = Object(element, sectionKey);
        Group group;
        const picojson::array* elements = nullptr;
        // The order matters: Object gives null for an element that is no object, and the short
        // circuit keeps it from being dereferenced. A group without its item array is dropped
        // without an error.
        if (!object || !ReadGroupHeader(*object, &group) || !Array(*object, itemKey, &elements, &present) || !present)
            continue;
        for (const picojson::value& itemElement : *elements)
        {
            const picojson::object* itemObject = Object(itemElement, itemKey);
            std::string name;
            Item item{};
            if (!itemObject || !(this->*readItem)(*itemObject, group.folder, &name, &item))
                continue;
            // The map spans all groups, so the first item of a name wins even when the second sits
            // in another group. The later one is left out of its group's list too, and the logged
            // error makes LoadTheme return E_FAIL.
            if (items.count(name))
            {
                m_theme.LogError(L"\"name\" = \"%ls\"が複数存在しています。", NameText(name).c_str());
                continue;
            }
            (group.*names).push_back(name);
            items.emplace(name, std::move(item));
        }
        // Stored even when none of its items passed. The push must follow the item loop: ReadVoice
        // took size() as the index, so with two groups stored the voices carry 2, the slot filled
        // here.
        groups.push_back(group);
    }
}

void ThemeGroupReader_CL::ReadImageGroups(const picojson::object& root)
{
    ReadItemGroups(root, "images", "image", m_theme.m_ImageGroups, m_theme.m_Images, &ImageGroup_ST::imageNames,
                   &ThemeGroupReader_CL::ReadImage);
}

void ThemeGroupReader_CL::ReadVoiceGroups(const picojson::object& root)
{
    ReadItemGroups(root, "voices", "voice", m_theme.m_VoiceGroups, m_theme.m_Voices, &VoiceGroup_ST::voiceNames,
                   &ThemeGroupReader_CL::ReadVoice);
}

// Text groups have neither folder nor enable, and a missing "name" or "texts" is logged as an
// error and drops the group.
void ThemeGroupReader_CL::ReadTextGroups(const picojson::object& root)
{
    const picojson::array* groups = nullptr;
    bool present = false;
    if (!Array(root, "texts", &groups, &present) || !present)
        return;
    for (const picojson::value& element : *groups)
    {
        const picojson::object* object = Object(element, "texts");
        if (!object)
            continue;
        TextGroup_ST group;
        std::string name, text;
        if (!String(*object, "name", &name, &present))
            continue;
        if (!present)
        {
            m_theme.LogError(L"グループ\"name\"が存在しません。");
            continue;
        }
        group.name = name;
        m_theme.Trace(L"グループ\"name\" = \"%ls\"", NameText(name).c_str());
        if (!String(*object, "text", &text, &present))
            continue;
        group.text = Utf8ToWide(text);
        m_theme.Trace(L"\"text\" = \"%ls\"", group.text.c_str());
        const picojson::array* texts = nullptr;
        if (!Array(*object, "texts", &texts, &present))
            continue;
        if (!present)
        {
            m_theme.LogError(L"\"texts\"が存在しません。");
            continue;
        }
        for (const picojson::value& item : *texts)
        {
            const picojson::object* entry = Object(item, "texts");
            // Only the first key in byte order counts; an empty object adds nothing.
            if (!entry || entry->empty())
                continue;
            // picojson keeps an object's members in a std::map, so {"b": "x", "a": "y"} yields the
            // key a with the text y, whatever the order in the file.
            const std::string& key = entry->begin()->first;
            const picojson::value& value = entry->begin()->second;
            if (!value.is<std::string>())
            {
                TypeError("texts");
                continue;
            }
            // The first text of a key wins across all groups. Unlike a repeated image or voice
            // name, the repeat is passed over without an error and does not fail the load.
            if (m_theme.m_Texts.count(key))
                continue;
            const std::wstring wide = Utf8ToWide(value.get<std::string>());
            group.keys.push_back(key);
            m_theme.m_Texts.emplace(key, wide);
            m_theme.Trace(L"\"%ls\" = \"%ls\"", NameText(key).c_str(), wide.c_str());
        }
        m_theme.m_TextGroups.push_back(group);
    }
}
