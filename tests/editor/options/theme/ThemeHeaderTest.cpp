// Listing installed themes from the headers of their theme.json files: the fields and
// their defaults, the silent and the logged rejections of broken or hostile files, several
// themes in one root, and choosing a theme by name.
#include <algorithm>

#include "tests/editor/options/theme/ThemeTestFiles.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// Writes small theme folders, reads them back through ReadThemeHeader or EnumerateThemes and
// checks the return code, the theme list and the log together. The return code alone is not
// enough: E_FAIL may stand for a theme left out without a word or for one rejected with an error,
// and Errors() tells the two apart. Where a table of bad files goes through the one m_theme of the
// fixture, the checks rely on a rejected file adding nothing to its list. The last test goes on
// from the list to loading a theme by name.
class ThemeHeaderTest : public ThemeTest
{
protected:
    // Reads the header of a theme folder holding json.
    HRESULT ReadHeader(const std::string& json)
    {
        // The folder "t" is reused, so a test may call this in a loop and each call reads the JSON
        // just written.
        return m_theme.ReadThemeHeader(WriteTheme(L"t", json), L"Corvelnaut");
    }
};

// The volume loses its fraction and is held to 0 to 20, with 15 when the member is absent. None of
// this counts as an error, so a theme with an odd volume is still listed.
TEST_F(ThemeHeaderTest, FieldsAreTakenAndTheVolumeIsTruncatedAndClamped)
{
    // 7.9 gives 7 and -0.5 gives 0, so the fraction is cut off, not rounded. The two 1e300 cases
    // need the clamp to come before the conversion: turning a double that does not fit into an int
    // is undefined in C++.
    const struct
    {
        const char* volumeMember;
        int volume;
    } cases[] = {
        {"", 15},
        {"\"voiceVolume\": 7.9", 7},
        {"\"voiceVolume\": -3", 0},
        {"\"voiceVolume\": 35", 20},
        {"\"voiceVolume\": 20", 20},
        {"\"voiceVolume\": 0.5", 0},
        {"\"voiceVolume\": -0.5", 0},
        {"\"voiceVolume\": 1e300", 20},
        {"\"voiceVolume\": -1e300", 0},
    };
    for (const auto& c : cases)
    {
        // A fresh helper per case keeps ThemeList()[0] the header that was just read.
        ThemeHelper_CL theme;
        // The name is given as UTF-8 bytes and expected back as a wide string, which checks the
        // decoding as well.
        const std::wstring folder = WriteTheme(L"t", ThemeJson(c.volumeMember, "\xe3\x83\x86\xe3\x83\xbc\xe3\x83\x9e"));
        // The program name is in lower case here, while other tests read ThemeJson files as
        // "Corvelnaut". Both succeed, so the comparison ignores case.
        ASSERT_EQ(theme.ReadThemeHeader(folder, L"corvelnaut"), S_OK) << c.volumeMember;
        ASSERT_EQ(theme.ThemeList().size(), 1u);
        const ThemeHeader_ST& header = theme.ThemeList()[0];
        EXPECT_EQ(header.voiceVolume, c.volume) << c.volumeMember;
        EXPECT_EQ(header.themeName, L"テーマ");
        EXPECT_EQ(header.version, L"1.0");
        EXPECT_EQ(header.licenseUrl, L"https://example.invalid/license");
        EXPECT_EQ(header.downloadUrl, L"https://example.invalid/download");
        EXPECT_EQ(header.folder, folder);
    }
    EXPECT_TRUE(Errors().empty());
}

// A theme folder may belong to another program, so these files are no fault worth a message. The
// result is still E_FAIL, because no header was taken.
TEST_F(ThemeHeaderTest, ThemesOfOtherProgramsOrWithoutNameOrVersionAreLeftOutSilently)
{
    // The third file differs from a good one only by the blank after the program name: the name is
    // compared untrimmed. A missing name or version is silent too, unlike a missing licenseUrl or
    // downloadUrl, which the next test expects to be logged.
    const char* const files[] = {
        R"({"themeName": "T", "version": "1", "licenseUrl": "l", "downloadUrl": "d"})",
        R"({"application": "Siltmorran", "themeName": "T", "version": "1", "licenseUrl": "l", "downloadUrl": "d"})",
        R"({"application": "Corvelnaut ", "themeName": "T", "version": "1", "licenseUrl": "l", "downloadUrl": "d"})",
        R"({"application": "Corvelnaut", "version": "1", "licenseUrl": "l", "downloadUrl": "d"})",
        R"({"application": "Corvelnaut", "themeName": "T", "licenseUrl": "l", "downloadUrl": "d"})",
    };
    for (const char* json : files)
    {
        EXPECT_EQ(ReadHeader(json), E_FAIL) << json;
        EXPECT_TRUE(m_theme.ThemeList().empty()) << json;
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ThemeHeaderTest, BrokenFilesFailWithTheirMessageAndAreNotListed)
{
    const std::string parseFailed = "テーマファイルの読み込みに失敗しました。( \"";
    // Two kinds of message are expected for unreadable files. Text that does not parse, or whose
    // root is no object, carries the reason in brackets; a member that is absent, of the wrong
    // type or too large for a double gets the general message. The 5000 nested arrays are
    // balanced, yet count as a syntax error, so the parser limits the depth instead of recursing
    // until the stack runs out. A byte order mark is not skipped either.
    const struct
    {
        std::string json;
        std::wstring message;  // the start of the one error logged
    } cases[] = {
        {"\xef\xbb\xbf" + ThemeJson(), L"テーマファイルの読み込みに失敗しました。( \"syntax error at line 1"},
        {"", L"テーマファイルの読み込みに失敗しました。( \"syntax error at line 1"},
        {"{\"application\": \"Corvelnaut\",", L"テーマファイルの読み込みに失敗しました。( \"syntax error"},
        {"[1, 2]", L"テーマファイルの読み込みに失敗しました。( \"the root is not an object\" )"},
        {"\"Corvelnaut\"", L"テーマファイルの読み込みに失敗しました。( \"the root is not an object\" )"},
        {"null", L"テーマファイルの読み込みに失敗しました。( \"the root is not an object\" )"},
        {ThemeJson("\"images\": " + std::string(5000, '[') + std::string(5000, ']')),
         L"テーマファイルの読み込みに失敗しました。( \"syntax error"},
        {ThemeJson("\"voiceVolume\": 1e999"), L"jsonの読み込みに失敗しました。"},
        {ThemeJson("\"voiceVolume\": \"loud\""), L"jsonの読み込みに失敗しました。"},
        {ThemeJson("\"voiceVolume\": null"), L"jsonの読み込みに失敗しました。"},
        {R"({"application": ["Corvelnaut"], "themeName": "T", "version": "1", "licenseUrl": "l", "downloadUrl": "d"})",
         L"jsonの読み込みに失敗しました。"},
        {R"({"application": "Corvelnaut", "themeName": 5, "version": "1", "licenseUrl": "l", "downloadUrl": "d"})",
         L"jsonの読み込みに失敗しました。"},
        {R"({"application": "Corvelnaut", "themeName": "T", "version": 1, "licenseUrl": "l", "downloadUrl": "d"})",
         L"jsonの読み込みに失敗しました。"},
        {R"({"application": "Corvelnaut", "themeName": "T", "version": "1", "downloadUrl": "d"})",
         L"jsonの読み込みに失敗しました。"},
        {R"({"application": "Corvelnaut", "themeName": "T", "version": "1", "licenseUrl": "l"})",
         L"jsonの読み込みに失敗しました。"},
        {R"({"application": "Corvelnaut", "themeName": "T", "version": "1", "licenseUrl": {}, "downloadUrl": "d"})",
         L"jsonの読み込みに失敗しました。"},
        // The theme page would store these names as lines and sections of their own.
        {ThemeJson("", "T\\r\\n[VERSION]\\r\\nnotify=1"), L"\"themeName\"に設定ファイルに書けない文字があります。"},
        {ThemeJson("", "[T]"), L"\"themeName\"に設定ファイルに書けない文字があります。"},
        {ThemeJson("", "a=b"), L"\"themeName\"に設定ファイルに書けない文字があります。"},
        {ThemeJson("", ";T"), L"\"themeName\"に設定ファイルに書けない文字があります。"},
    };
    for (const auto& c : cases)
    {
        // Without this the errors of earlier cases would add up and the count of one below would
        // fail from the second case on.
        m_log.Clear();
        // Only the first 80 characters are printed, since the nested case is over 10000 long.
        EXPECT_EQ(ReadHeader(c.json), E_FAIL) << c.json.substr(0, 80);
        EXPECT_TRUE(m_theme.ThemeList().empty());
        EXPECT_EQ(m_theme.ErrorFlag(), 1);
        const std::vector<std::wstring> errors = Errors();
        ASSERT_EQ(errors.size(), 1u) << c.json.substr(0, 80);
        // Only the start is compared, because a syntax error goes on with details of the parser. A
        // logged text shorter than the expected start compares unequal and does not throw.
        EXPECT_EQ(errors[0].compare(0, c.message.size(), c.message), 0)
            << Utf8(errors[0]) << " / " << c.json.substr(0, 80);
    }
}

TEST_F(ThemeHeaderTest, AHugeFileIsRefusedBeforeItIsParsed)
{
    // Ten megabytes of a valid theme: a long version text.
    const std::string json = ThemeJson("\"padding\": \"" + std::string(10 * 1048576, 'x') + "\"");
    // The JSON is well formed, so the size is the one reason to refuse it.
    EXPECT_EQ(ReadHeader(json), E_FAIL);
    EXPECT_TRUE(m_theme.ThemeList().empty());
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], L"テーマファイルの読み込みに失敗しました。( \"larger than 1048576 bytes\" )");

    // Up to the limit a theme.json is read.
    const std::string base = ThemeJson("\"padding\": \"\"");
    // The padding fills exactly what the rest of the file leaves over: with a base of 200 bytes it
    // would be 1048376 characters.
    const std::string atLimit = ThemeJson("\"padding\": \"" + std::string(1048576 - base.size(), 'x') + "\"");
    ASSERT_EQ(atLimit.size(), 1048576u);
    // The limit itself is still allowed. Success on the same helper also shows that the earlier
    // refusal does not stick to later reads.
    EXPECT_EQ(ReadHeader(atLimit), S_OK);
}

TEST_F(ThemeHeaderTest, AFolderWithoutThemeFileIsReported)
{
    CreateDirectoryW(m_root.File(L"empty").c_str(), nullptr);
    // ReadHeader cannot be used here, as it would write the theme.json that has to be absent.
    EXPECT_EQ(m_theme.ReadThemeHeader(m_root.File(L"empty"), L"Corvelnaut"), E_FAIL);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], L"テーマファイルが存在しません。( \"" + m_root.File(L"empty\\theme.json") + L"\" )");
}

TEST_F(ThemeHeaderTest, TraceLinesOnlyWhileTheSwitchIsOn)
{
    EXPECT_EQ(ReadHeader(ThemeJson()), S_OK);
    // No message of any kind may appear, not just no error.
    EXPECT_TRUE(m_log.Messages().empty());

    m_theme.SetTrace(1);
    EXPECT_EQ(ReadHeader(ThemeJson()), S_OK);
    EXPECT_TRUE(m_log.Contains(L"テーマ名称      = \"Theme\""));
    EXPECT_TRUE(m_log.Contains(L"バージョン      = \"1.0\""));
    EXPECT_TRUE(m_log.Contains(L"ダウンロードURL = \"https://example.invalid/download\""));
    // Trace lines must not be logged as errors, or tests that count errors would change with the
    // switch.
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ThemeHeaderTest, EnumerationListsEveryGoodThemeAndReportsTheOthers)
{
    WriteTheme(L"first", ThemeJson("", "First"));
    WriteTheme(L"second", ThemeJson("\"voiceVolume\": 3", "Second"));
    WriteTheme(L"third", ThemeJson("", "Third"));
    // This file lacks both URLs as well. No error is expected for it, so the program name has to
    // be checked before the members whose absence is logged.
    WriteTheme(L"other program", R"({"application": "Other", "themeName": "X", "version": "1"})");
    CreateDirectoryW(m_root.File(L"no file").c_str(), nullptr);
    // A theme.json lying directly in the root is no theme; only subfolders are looked at.
    ASSERT_TRUE(WriteFileBytes(m_root.File(L"theme.json"), ThemeJson("", "Loose file")));

    // E_FAIL comes with a filled list here: one bad folder spoils the result but not the good
    // themes. A caller must not take the failure for an empty list.
    EXPECT_EQ(m_theme.EnumerateThemes(m_root.Path(), L"Corvelnaut"), E_FAIL);
    std::vector<std::wstring> names;
    for (const ThemeHeader_ST& header : m_theme.ThemeList())
        names.push_back(header.themeName);
    // The order in which folders are found is not part of what is promised, so the names are
    // sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"First", L"Second", L"Third"}));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], L"テーマファイルが存在しません。( \"" + m_root.File(L"no file\\theme.json") + L"\" )");

    // A second scan starts afresh; a root of good themes only gives success.
    RemoveDirectoryW(m_root.File(L"no file").c_str());
    DeleteFileW(m_root.File(L"other program\\theme.json").c_str());
    WriteTheme(L"other program", ThemeJson("", "Fourth"));
    EXPECT_EQ(m_theme.EnumerateThemes(m_root.Path(), L"Corvelnaut"), S_OK);
    // Four and not seven: the list of the first scan is dropped, not added to.
    EXPECT_EQ(m_theme.ThemeList().size(), 4u);

    // A root that does not exist counts as one without themes, and it too clears the list of the
    // scan before.
    EXPECT_EQ(m_theme.EnumerateThemes(m_root.File(L"missing root"), L"Corvelnaut"), S_OK);
    EXPECT_TRUE(m_theme.ThemeList().empty());
}

TEST_F(ThemeHeaderTest, FoldersThatReplacedThemesStandAsideInAreNoThemes)
{
    // An install that could not delete the theme it replaced leaves it in such a folder,
    // theme.json and all, or a part of it.
    struct Case
    {
        std::wstring folder;
        bool listed;
    };
    // Left out are names made of "old", one to four hexadecimal digits and ".tmp", in either case.
    // The listed ones each miss this by one step: no digit, five digits, letters beyond f, a
    // longer extension, or no "old" in front.
    const Case cases[] = {
        {L"old1A2B.tmp", false}, {L"oldf.tmp", false}, {L"OLDffff.TMP", false}, {L"old.tmp", true},
        {L"old12345.tmp", true}, {L"oldxyz.tmp", true},  {L"old1A2B.tmp2", true}, {L"older", true},
        {L"1A2B.tmp", true},
    };
    std::vector<std::wstring> expected;
    for (const Case& c : cases)
    {
        // The folder name doubles as the theme name, so the list shows which folders were read.
        WriteTheme(c.folder, ThemeJson("", Utf8(c.folder)));
        if (c.listed)
            expected.push_back(c.folder);
    }
    // An ordinary folder without a theme.json is an error, but one with such a name has to be
    // passed over before its file is looked for.
    CreateDirectoryW(m_root.File(L"old9.tmp").c_str(), nullptr);

    EXPECT_EQ(m_theme.EnumerateThemes(m_root.Path(), L"Corvelnaut"), S_OK);
    std::vector<std::wstring> names;
    for (const ThemeHeader_ST& header : m_theme.ThemeList())
        names.push_back(header.themeName);
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(m_log.Messages().empty()) << "nothing to report about a folder that is no theme";
}

TEST_F(ThemeHeaderTest, SelectingByNameLoadsThatTheme)
{
    WriteTheme(L"a", ThemeJson(R"("texts": [{"name": "g", "texts": [{"hello": "A"}]}])", "Alpha"));
    WriteTheme(L"b", ThemeJson(R"("texts": [{"name": "g", "texts": [{"hello": "B"}]}])", "Beta"));
    // SelectTheme gets only a name, so the folders have to be listed first.
    ASSERT_EQ(m_theme.EnumerateThemes(m_root.Path(), L"Corvelnaut"), S_OK);

    // The name is found regardless of case: "BETA" selects "Beta".
    EXPECT_EQ(m_theme.SelectTheme(L"BETA"), S_OK);
    EXPECT_EQ(m_theme.CurrentThemeFolder(), m_root.File(L"b"));
    EXPECT_EQ(m_theme.Texts().at("hello"), L"B");

    // No theme of that name: nothing is loaded instead, the loaded data stays.
    for (const wchar_t* name : {L"Gamma", L""})
    {
        EXPECT_EQ(m_theme.SelectTheme(name), E_FAIL);
        // After a failed choice the current folder is empty although the texts of "Beta" remain,
        // so the two no longer belong together.
        EXPECT_EQ(m_theme.CurrentThemeFolder(), L"");
        EXPECT_EQ(m_theme.Texts().at("hello"), L"B");
    }
}
}
