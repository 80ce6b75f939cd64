#pragma once
// Reading theme.json into a value tree and taking typed members out of its objects. A
// theme.json comes from an archive anyone can make: its size, its root and the type of
// every member are checked before use.
#include <picojson.h>

#include <cstdint>
#include <string>

// Larger files are refused before they are read.
constexpr int64_t THEME_JSON_MAX_BYTES = 1048576;

// Reads the whole file (CR LF as LF) and parses it. False with the reason in *error (the
// parser's text for a syntax error) when the file is too large, does not parse, or its
// root is not an object; a missing file reads as empty text. The parser may throw for a
// number outside the double range.
bool ReadThemeJson(const std::wstring& path, picojson::value* root, std::string* error);

enum class JsonField
{
    Missing,
    Present,
    WrongType,  // present with another type (null included)
};

JsonField GetJsonString(const picojson::object& object, const char* key, std::string* value);
JsonField GetJsonNumber(const picojson::object& object, const char* key, double* value);
JsonField GetJsonBool(const picojson::object& object, const char* key, bool* value);
JsonField GetJsonArray(const picojson::object& object, const char* key, const picojson::array** value);
