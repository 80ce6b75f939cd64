#pragma once
// Reads the image, voice and text groups of one theme.json into the theme engine. Every
// check that fails logs its error and skips what the failure covers (an item, a group or a
// whole section); everything else is kept.
#include <picojson.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/options/theme/ThemeHelper.h"
#include "editor/options/theme/ThemeJson.h"

class ThemeGroupReader_CL
{
public:
    // themeFolder: the folder of the theme.json, which every file name must stay inside.
    ThemeGroupReader_CL(ThemeHelper_CL& theme, const std::wstring& themeFolder);
    ThemeGroupReader_CL(const ThemeGroupReader_CL&) = delete;
    ThemeGroupReader_CL& operator=(const ThemeGroupReader_CL&) = delete;

    void ReadImageGroups(const picojson::object& root);
    void ReadVoiceGroups(const picojson::object& root);
    void ReadTextGroups(const picojson::object& root);

private:
    // Typed members: false when the member has another type (reported); *present tells
    // whether it was there.
    bool String(const picojson::object& object, const char* key, std::string* value, bool* present);
    bool Number(const picojson::object& object, const char* key, double* value, bool* present);
    bool Bool(const picojson::object& object, const char* key, bool* value, bool* present);
    bool Array(const picojson::object& object, const char* key, const picojson::array** value, bool* present);
    // The element as an object; null (reported under the array's key) when it is none.
    const picojson::object* Object(const picojson::value& element, const char* arrayKey);
    bool Checked(JsonField field, const char* key, bool* present);
    void TypeError(const char* key);

    // Name, folder, text and enable of an image or voice group; false when it is dropped.
    template <class Group>
    bool ReadGroupHeader(const picojson::object& object, Group* group);
    // "name" and "file" of an image or voice; the file must lie inside the theme folder and
    // exist. false when the item is skipped.
    bool ReadItemNameAndFile(const picojson::object& object, const std::wstring& groupFolder,
                             const wchar_t* missingFileText, std::string* name, std::wstring* path);
    bool ReadImage(const picojson::object& object, const std::wstring& groupFolder, std::string* name,
                   std::unique_ptr<ThemeHelper_CL::ImageInfo_CL>* image);
    bool ReadVoice(const picojson::object& object, const std::wstring& groupFolder, std::string* name,
                   VoiceInfo_ST* voice);

    template <class Item>
    using ItemReader = bool (ThemeGroupReader_CL::*)(const picojson::object&, const std::wstring&, std::string*, Item*);
    // The groups of one section ("images" of "image" items, "voices" of "voice" items) and
    // their items, each item under a name not taken before.
    template <class Group, class Item>
    void ReadItemGroups(const picojson::object& root, const char* sectionKey, const char* itemKey,
                        std::vector<Group>& groups, std::map<std::string, Item>& items,
                        std::vector<std::string> Group::*names, ItemReader<Item> readItem);

    ThemeHelper_CL& m_theme;
    std::wstring m_themeFolder;
};
