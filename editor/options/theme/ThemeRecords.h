#pragma once
// The records of a character theme as read from its theme.json: the header of an installed
// theme and the image, voice and text groups of the loaded one. Names and keys are the
// raw UTF-8 bytes of the file.
#include <string>
#include <vector>

// One installed theme, from the header of its theme.json.
struct ThemeHeader_ST
{
    std::wstring themeName;
    std::wstring version;
    std::wstring downloadUrl;
    std::wstring licenseUrl;
    std::wstring folder;  // the theme folder's path
    int voiceVolume = 15;  // 0 to 20
};

// One "images" group.
struct ImageGroup_ST
{
    int enable = 1;
    std::string name;
    std::wstring text;
    std::wstring folder;  // as written in the file
    std::vector<std::string> imageNames;  // the names this group added, in file order
};

// One "voices" group; enable is later replaced by the stored switch.
struct VoiceGroup_ST
{
    int enable = 1;
    std::string name;
    std::wstring text;
    std::wstring folder;
    std::vector<std::string> voiceNames;
};

// One voice.
struct VoiceInfo_ST
{
    int enable = 1;
    int groupIndex = 0;  // position of its group in the voice-group list
    std::wstring text;
    std::wstring path;  // the sound file
};

// One "texts" group.
struct TextGroup_ST
{
    std::string name;
    std::wstring text;
    std::vector<std::string> keys;  // the keys this group added to the texts
};
