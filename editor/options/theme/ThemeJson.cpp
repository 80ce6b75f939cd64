/*
 * Turns a theme.json into a value tree and hands out typed members of its objects. ReadThemeJson
 * tests the size on disk, then the parse, then the type of the root. The getters rest on
 * GetMember, which finds a key and checks its type; strings, numbers and flags are copied out
 * through CopyMember, while an array is given as a pointer into the tree.
 */
#include "editor/options/theme/ThemeJson.h"

#include "library/text/PathHelpers.h"

#include <windows.h>

namespace
{
// On success *value points into the caller's tree and lasts no longer than it; otherwise *value
// stays as it was, so a default set beforehand survives.
template <class T>
JsonField GetMember(const picojson::object& object, const char* key, const T** value)
{
    const auto found = object.find(key);
    if (found == object.end())
        return JsonField::Missing;
    if (!found->second.is<T>())
        return JsonField::WrongType;
    *value = &found->second.get<T>();
    return JsonField::Present;
}

template <class T>
JsonField CopyMember(const picojson::object& object, const char* key, T* value)
{
    const T* member = nullptr;
    const JsonField field = GetMember(object, key, &member);
    if (field == JsonField::Present)
        *value = *member;
    return field;
}
}

bool ReadThemeJson(const std::wstring& path, picojson::value* root, std::string* error)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    // Both halves of the size count: a file of 4 GiB and 10 bytes has a low half of only 10. When
    // the attributes cannot be read, the test is passed over.
    if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) &&
        (data.nFileSizeHigh != 0 || data.nFileSizeLow > THEME_JSON_MAX_BYTES))
    {
        *error = "larger than " + std::to_string(THEME_JSON_MAX_BYTES) + " bytes";
        return false;
    }
    *error = picojson::parse(*root, ReadFileToString(path));
    if (!error->empty())
        return false;
    if (!root->is<picojson::object>())
    {
        *error = "the root is not an object";
        return false;
    }
    return true;
}

JsonField GetJsonString(const picojson::object& object, const char* key, std::string* value)
{
    return CopyMember(object, key, value);
}

JsonField GetJsonNumber(const picojson::object& object, const char* key, double* value)
{
    return CopyMember(object, key, value);
}

JsonField GetJsonBool(const picojson::object& object, const char* key, bool* value)
{
    return CopyMember(object, key, value);
}

JsonField GetJsonArray(const picojson::object& object, const char* key, const picojson::array** value)
{
    return GetMember(object, key, value);
}
