// Loading a whole theme: every field of images, voices and texts with their defaults, each
// check that rejects an item or a group with its message, hostile file names and wrong
// types, duplicates across groups, and what a load with errors keeps.
#include "tests/editor/options/theme/ThemeTestFiles.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// Writes one theme folder, loads it and compares the groups, the items and the exact list of
// errors. The checks go by one rule: a fault costs the smallest unit it sits in, be it an item, a
// group or a section, the rest is kept, and the load ends with E_FAIL and one closing error line.
// A file that does not parse is the exception and leaves nothing. Exact error lists only work
// because the log is cleared or still unused before each load, and because the referenced files
// are created by the fixture beforehand.
const std::wstring THEME = L"theme";

// An image or voice object and the error that rejects it.
struct ItemErrorCase
{
    // JSON text that is pasted as it is into the array of a group, so it need not be an object.
    std::string item;
    // The full text of the first error; the closing line of a failed load is added where the cases
    // are compared.
    std::wstring error;
};

// Provides the image and voice files that the themes refer to, and a shortcut for themes with one
// group of each kind. The loader checks that files exist, so without them good items would be
// rejected and the tests for single faults would see extra errors.
class ThemeLoadTest : public ThemeTest
{
protected:
    ThemeLoadTest()
    {
        // The files only need to exist: loading does not decode an image.
        for (const wchar_t* file : {L"img\\normal\\a.png", L"img\\normal\\b.png", L"img\\sd\\c.png", L"voice\\v1.wav",
                                    L"voice\\v2.wav", L"voice\\night.wav"})
            WriteThemeFile(THEME, file);
    }

    std::wstring ThemePath(const std::wstring& relative) const { return m_root.File(THEME + L"\\" + relative); }

    // Loads a theme whose one image group ("g", folder "img/normal") holds these image
    // objects, and whose one voice group ("v", folder "voice") holds these voice objects.
    HRESULT LoadItems(const std::string& images, const std::string& voices = std::string())
    {
        // The arguments land between the brackets unchanged, so a caller with several objects
        // supplies the commas, and an empty string gives an empty array.
        WriteTheme(THEME, ThemeJson("\"images\": [{\"name\": \"g\", \"folder\": \"img/normal\", \"image\": [" + images +
                                    "]}], \"voices\": [{\"name\": \"v\", \"folder\": \"voice\", \"voice\": [" + voices +
                                    "]}]"));
        // Errors() then holds only what this load reports, which lets the tables below call this
        // in a loop.
        m_log.Clear();
        return Load(THEME);
    }
};

TEST_F(ThemeLoadTest, EveryFieldIsReadWithItsDefaults)
{
    // The values vary on purpose: "CENTER" and "Top" show that alignment words ignore case, and
    // the folders use both a slash and a backslash, which is doubled because JSON escapes it.
    WriteTheme(THEME, ThemeJson(R"(
        "images": [
            {"name": "all_normal", "folder": "img/normal", "text": "通常", "enable": false, "image": [
                {"name": "a", "file": "a.png", "text": "立ち絵", "alignH": "CENTER", "scale": 0.5, "alpha": 0.25},
                {"name": "b", "file": "b.png", "alignH": "left", "alignV": "Top"}]},
            {"name": "all_sd", "folder": "img\\sd", "image": [
                {"name": "c", "file": "c.png", "alignV": "middle"}]}],
        "voices": [
            {"name": "app_start_alltime", "folder": "voice", "text": "起動", "voice": [
                {"name": "s1", "file": "v1.wav", "text": "おはよう"},
                {"name": "s2", "file": "v2.wav", "enable": false}]},
            {"name": "empty", "folder": "voice", "enable": false, "voice": []},
            {"name": "app_start_night", "folder": "voice", "voice": [{"name": "n", "file": "night.wav"}]}],
        "texts": [
            {"name": "words", "text": "台詞", "texts": [{"hello": "こんにちは"}, {"bye": "さようなら"}]}]
    )"));
    EXPECT_EQ(Load(THEME), S_OK);
    EXPECT_TRUE(Errors().empty());

    ASSERT_EQ(m_theme.ImageGroups().size(), 2u);
    const ImageGroup_ST& normal = m_theme.ImageGroups()[0];
    EXPECT_EQ(normal.name, "all_normal");
    EXPECT_EQ(normal.text, L"通常");
    // The group keeps its folder as written, while the paths of its images below have backslashes
    // throughout.
    EXPECT_EQ(normal.folder, L"img/normal");
    // Disabling a group only sets its flag; its images are loaded and listed all the same.
    EXPECT_EQ(normal.enable, 0);
    EXPECT_EQ(normal.imageNames, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(m_theme.ImageGroups()[1].enable, 1);
    EXPECT_EQ(m_theme.ImageGroups()[1].imageNames, std::vector<std::string>{"c"});

    ASSERT_EQ(m_theme.Images().size(), 3u);
    const ThemeHelper_CL::ImageInfo_CL& a = *m_theme.Images().at("a");
    EXPECT_EQ(a.path, ThemePath(L"img\\normal\\a.png"));
    EXPECT_EQ(a.text, L"立ち絵");
    // The alignments tested here fit three times the row plus the column, counted from 0 at the
    // top and the left: 2 * 3 + 1 = 7, 0 * 3 + 0 = 0 for "b" and 1 * 3 + 2 = 5 for "c".
    EXPECT_EQ(a.alignment, 7);  // center, bottom by default
    EXPECT_DOUBLE_EQ(a.scale, 0.5);
    EXPECT_FLOAT_EQ(a.alpha, 0.25f);
    EXPECT_EQ(a.image, nullptr) << "decoded on the first draw";
    const ThemeHelper_CL::ImageInfo_CL& b = *m_theme.Images().at("b");
    EXPECT_EQ(b.alignment, 0);
    EXPECT_DOUBLE_EQ(b.scale, 1.0);
    EXPECT_FLOAT_EQ(b.alpha, 1.0f);
    EXPECT_EQ(b.text, L"");
    const ThemeHelper_CL::ImageInfo_CL& c = *m_theme.Images().at("c");
    EXPECT_EQ(c.alignment, 5);  // right by default, middle
    EXPECT_EQ(c.path, ThemePath(L"img\\sd\\c.png"));

    ASSERT_EQ(m_theme.VoiceGroups().size(), 3u);
    EXPECT_EQ(m_theme.VoiceGroups()[0].text, L"起動");
    // The disabled voice "s2" stays in the list, so whoever plays a voice has to look at its
    // enable flag.
    EXPECT_EQ(m_theme.VoiceGroups()[0].voiceNames, (std::vector<std::string>{"s1", "s2"}));
    EXPECT_EQ(m_theme.VoiceGroups()[1].voiceNames, std::vector<std::string>{});
    EXPECT_EQ(m_theme.VoiceGroups()[1].enable, 0);
    ASSERT_EQ(m_theme.Voices().size(), 3u);
    EXPECT_EQ(m_theme.Voices().at("s1").text, L"おはよう");
    EXPECT_EQ(m_theme.Voices().at("s1").enable, 1);
    EXPECT_EQ(m_theme.Voices().at("s1").groupIndex, 0);
    EXPECT_EQ(m_theme.Voices().at("s1").path, ThemePath(L"voice\\v1.wav"));
    EXPECT_EQ(m_theme.Voices().at("s2").enable, 0);
    // The group without voices keeps its place at index 1, hence 2 here. Dropping empty groups
    // would shift the index stored in later voices.
    EXPECT_EQ(m_theme.Voices().at("n").groupIndex, 2);

    ASSERT_EQ(m_theme.TextGroups().size(), 1u);
    EXPECT_EQ(m_theme.TextGroups()[0].text, L"台詞");
    EXPECT_EQ(m_theme.TextGroups()[0].keys, (std::vector<std::string>{"hello", "bye"}));
    EXPECT_EQ(m_theme.Texts().at("bye"), L"さようなら");

    // The result points into the group list itself, so it must not be kept across another load.
    // The search ignores case but wants the whole name: a trailing blank or a mere beginning finds
    // nothing.
    EXPECT_EQ(m_theme.FindImageGroup("ALL_SD"), &m_theme.ImageGroups()[1]);
    EXPECT_EQ(m_theme.FindImageGroup("all_sd "), nullptr);
    EXPECT_EQ(m_theme.FindVoiceGroup("App_Start_Night"), &m_theme.VoiceGroups()[2]);
    EXPECT_EQ(m_theme.FindVoiceGroup("app_start"), nullptr);
}

// Each table entry has a single fault, so a single error besides the closing line is expected for
// it.
TEST_F(ThemeLoadTest, EachFailingImageCheckSkipsOnlyThatImage)
{
    const std::wstring missing = ThemePath(L"img\\normal\\missing.png");
    // File names are judged by their form before the disk is asked: "..\normal\a.png" leads back
    // to an existing image and is refused all the same, as are drives, shares, streams and device
    // names. An empty name passes that check and fails later, since the path then ends at the
    // folder. "middle" is a vertical word and so wrong for alignH. Values are not converted, so
    // the text "2" is no scale.
    const ItemErrorCase cases[] = {
        {R"({"file": "a.png"})", L"\"name\"が存在しません。"},
        {R"({"name": "x"})", L"\"file\"が存在しません。"},
        {R"({"name": "x", "file": "missing.png"})", L"画像が存在しません。( \"" + missing + L"\" )"},
        {R"({"name": "x", "file": ""})", L"画像が存在しません。( \"" + ThemePath(L"img\\normal\\") + L"\" )"},
        {R"({"name": "x", "file": "a.png", "alignH": "middle"})", L"\"alignH\"が不正です。( \"middle\" )"},
        {R"({"name": "x", "file": "a.png", "alignV": "botom"})", L"\"alignV\"が不正です。( \"botom\" )"},
        {R"({"name": "x", "file": "a.png", "alignV": ""})", L"\"alignV\"が不正です。( \"\" )"},
        {R"({"name": "x", "file": "../../theme/img/normal/a.png"})",
         L"\"file\"が不正です。( \"../../theme/img/normal/a.png\" )"},
        {R"({"name": "x", "file": "..\\normal\\a.png"})", L"\"file\"が不正です。( \"..\\normal\\a.png\" )"},
        {R"({"name": "x", "file": "C:\\windows\\win.ini"})", L"\"file\"が不正です。( \"C:\\windows\\win.ini\" )"},
        {R"({"name": "x", "file": "\\\\host\\share\\a.png"})", L"\"file\"が不正です。( \"\\\\host\\share\\a.png\" )"},
        {R"({"name": "x", "file": "a.png:hidden"})", L"\"file\"が不正です。( \"a.png:hidden\" )"},
        {R"({"name": "x", "file": "CON"})", L"\"file\"が不正です。( \"CON\" )"},
        {R"({"name": 1, "file": "a.png"})", L"\"name\"の型が不正です。"},
        {R"({"name": "x", "file": ["a.png"]})", L"\"file\"の型が不正です。"},
        {R"({"name": "x", "file": "a.png", "text": 3})", L"\"text\"の型が不正です。"},
        {R"({"name": "x", "file": "a.png", "alignH": null})", L"\"alignH\"の型が不正です。"},
        {R"({"name": "x", "file": "a.png", "scale": "2"})", L"\"scale\"の型が不正です。"},
        {R"({"name": "x", "file": "a.png", "alpha": true})", L"\"alpha\"の型が不正です。"},
        {R"("a.png")", L"\"image\"の型が不正です。"},
    };
    for (const auto& c : cases)
    {
        // The good image comes after the bad one, so it is only there if loading went on past the
        // failure.
        EXPECT_EQ(LoadItems(c.item + R"(, {"name": "kept", "file": "b.png"})"), E_FAIL) << c.item;
        // Comparing the whole list also catches a second message for the same fault.
        EXPECT_EQ(Errors(), (std::vector<std::wstring>{c.error, L"テーマ読み取り失敗"})) << c.item;
        EXPECT_EQ(m_theme.Images().count("x"), 0u) << c.item;
        ASSERT_EQ(m_theme.ImageGroups().size(), 1u);
        EXPECT_EQ(m_theme.ImageGroups()[0].imageNames, std::vector<std::string>{"kept"}) << c.item;
    }
}

TEST_F(ThemeLoadTest, NumbersOutOfRangeFallBackToTheirDefaults)
{
    // Scale has to be above 0 and at most 100, alpha from 0 to 1 with both ends included. Anything
    // else becomes the default 1 and is not pulled to the nearest limit, as the theme volume is: a
    // scale of 100.5 gives 1, not 100. The last case shows that each number is judged alone, as
    // its alpha of 0.7 survives.
    const struct
    {
        const char* members;
        double scale;
        float alpha;
    } cases[] = {
        {R"("scale": 0.5, "alpha": 0)", 0.5, 0.0f},   {R"("scale": 100, "alpha": 1)", 100.0, 1.0f},
        {R"("scale": 0, "alpha": 1.5)", 1.0, 1.0f},   {R"("scale": -2, "alpha": -0.1)", 1.0, 1.0f},
        {R"("scale": 1e9, "alpha": 1e9)", 1.0, 1.0f}, {R"("scale": 100.5, "alpha": 0.7)", 1.0, 0.7f},
    };
    for (const auto& c : cases)
    {
        // A number out of range does not fail the load, unlike one of the wrong type.
        ASSERT_EQ(LoadItems(std::string(R"({"name": "x", "file": "a.png", )") + c.members + "}"), S_OK) << c.members;
        EXPECT_DOUBLE_EQ(m_theme.Images().at("x")->scale, c.scale) << c.members;
        EXPECT_FLOAT_EQ(m_theme.Images().at("x")->alpha, c.alpha) << c.members;
    }
}

TEST_F(ThemeLoadTest, EachFailingVoiceCheckSkipsOnlyThatVoice)
{
    // Voices go through the same checks of name, file and type as images. "../voice/v1.wav" would
    // reach an existing file and is still refused for its form.
    const ItemErrorCase cases[] = {
        {R"({"file": "v1.wav"})", L"\"name\"が存在しません。"},
        {R"({"name": "x"})", L"\"file\"が存在しません。"},
        {R"({"name": "x", "file": "v3.wav"})", L"音声が存在しません。( \"" + ThemePath(L"voice\\v3.wav") + L"\" )"},
        {R"({"name": "x", "file": "../voice/v1.wav"})", L"\"file\"が不正です。( \"../voice/v1.wav\" )"},
        {R"({"name": "x", "file": "v1.wav", "enable": "no"})", L"\"enable\"の型が不正です。"},
        {R"({"name": "x", "file": "v1.wav", "text": {}})", L"\"text\"の型が不正です。"},
        {R"(["v1.wav"])", L"\"voice\"の型が不正です。"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(LoadItems("", c.item + R"(, {"name": "kept", "file": "v2.wav"})"), E_FAIL) << c.item;
        EXPECT_EQ(Errors(), (std::vector<std::wstring>{c.error, L"テーマ読み取り失敗"})) << c.item;
        EXPECT_EQ(m_theme.Voices().count("x"), 0u);
        ASSERT_EQ(m_theme.VoiceGroups().size(), 1u);
        EXPECT_EQ(m_theme.VoiceGroups()[0].voiceNames, std::vector<std::string>{"kept"}) << c.item;
        // The index of the group is stored with the voice, and a rejected neighbour must not
        // change it.
        EXPECT_EQ(m_theme.Voices().at("kept").groupIndex, 0);
    }
}

TEST_F(ThemeLoadTest, EachFailingGroupCheckDropsThatGroup)
{
    // The image is a good one, so if "x" is absent after the load, it went with its group.
    const std::string goodImage = R"("image": [{"name": "x", "file": "a.png"}])";
    // The folder "../theme/img/normal" would lead back into this very theme, so it is the form
    // that is refused, not the place. A group without an "image" member is the one case that
    // vanishes silently and leaves the load successful.
    const struct
    {
        std::string group;
        std::wstring error;  // empty: dropped without a message
    } cases[] = {
        {R"({"folder": "img/normal", )" + goodImage + "}", L"グループ\"name\"が存在しません。"},
        {R"({"name": "g", )" + goodImage + "}", L"グループ\"folder\"が存在しません。"},
        {R"({"name": "g", "folder": "../theme/img/normal", )" + goodImage + "}",
         L"グループ\"folder\"が不正です。( \"../theme/img/normal\" )"},
        {R"({"name": "g", "folder": "c:/img", )" + goodImage + "}", L"グループ\"folder\"が不正です。( \"c:/img\" )"},
        {R"({"name": "g", "folder": "/img", )" + goodImage + "}", L"グループ\"folder\"が不正です。( \"/img\" )"},
        {R"({"name": ["g"], "folder": "img/normal", )" + goodImage + "}", L"\"name\"の型が不正です。"},
        {R"({"name": "g", "folder": 1, )" + goodImage + "}", L"\"folder\"の型が不正です。"},
        {R"({"name": "g", "folder": "img/normal", "enable": 1, )" + goodImage + "}", L"\"enable\"の型が不正です。"},
        {R"({"name": "g", "folder": "img/normal", "image": {"name": "x", "file": "a.png"}})", L"\"image\"の型が不正です。"},
        {R"({"name": "g", "folder": "img/normal"})", L""},
        {R"("g")", L"\"images\"の型が不正です。"},
    };
    for (const auto& c : cases)
    {
        // The good group stands behind the faulty one, so it also proves that the loop over groups
        // goes on.
        WriteTheme(THEME, ThemeJson("\"images\": [" + c.group +
                                    R"(, {"name": "kept", "folder": "img/normal", "image": [{"name": "b", "file": "b.png"}]}])"));
        m_log.Clear();
        EXPECT_EQ(Load(THEME), c.error.empty() ? S_OK : E_FAIL) << c.group;
        if (c.error.empty())
            EXPECT_TRUE(Errors().empty()) << c.group;
        else
            EXPECT_EQ(Errors(), (std::vector<std::wstring>{c.error, L"テーマ読み取り失敗"})) << c.group;
        // A dropped group leaves no empty entry, so "kept" moves up to index 0.
        ASSERT_EQ(m_theme.ImageGroups().size(), 1u) << c.group;
        EXPECT_EQ(m_theme.ImageGroups()[0].name, "kept");
        EXPECT_EQ(m_theme.Images().count("x"), 0u);
    }
}

TEST_F(ThemeLoadTest, SectionsOfTheWrongTypeAreSkippedWithTheOthersKept)
{
    WriteTheme(THEME, ThemeJson(R"("images": {"name": "g"}, "voices": "v",
        "texts": [{"name": "t", "texts": [{"k": "v"}]}])"));
    // Each of the two bad sections reports its own error, then the closing line follows once for
    // the whole load.
    EXPECT_EQ(Load(THEME), E_FAIL);
    EXPECT_EQ(Errors(), (std::vector<std::wstring>{L"\"images\"の型が不正です。", L"\"voices\"の型が不正です。",
                                                   L"テーマ読み取り失敗"}));
    EXPECT_TRUE(m_theme.ImageGroups().empty());
    EXPECT_TRUE(m_theme.VoiceGroups().empty());
    EXPECT_EQ(m_theme.Texts().at("k"), L"v");
}

TEST_F(ThemeLoadTest, TheFirstOfTwoEqualNamesWinsAcrossGroups)
{
    // Names have to be unique among all images and among all voices, but not between the two
    // kinds: "same" is both an image and a voice, and "one" names a group of each.
    WriteTheme(THEME, ThemeJson(R"(
        "images": [
            {"name": "one", "folder": "img/normal", "image": [{"name": "same", "file": "a.png"}]},
            {"name": "two", "folder": "img/sd", "image": [{"name": "same", "file": "c.png"}, {"name": "bad"}]}],
        "voices": [
            {"name": "one", "folder": "voice", "voice": [{"name": "same", "file": "v1.wav"}]},
            {"name": "two", "folder": "voice", "voice": [{"name": "same", "file": "v2.wav"}]}])"));
    // A duplicate is a reported error and fails the load, though the first item stays usable.
    EXPECT_EQ(Load(THEME), E_FAIL);
    EXPECT_EQ(Errors(), (std::vector<std::wstring>{L"\"name\" = \"same\"が複数存在しています。", L"\"file\"が存在しません。",
                                                   L"\"name\" = \"same\"が複数存在しています。", L"テーマ読み取り失敗"}));
    EXPECT_EQ(m_theme.Images().at("same")->path, ThemePath(L"img\\normal\\a.png"));
    ASSERT_EQ(m_theme.ImageGroups().size(), 2u);
    EXPECT_TRUE(m_theme.ImageGroups()[1].imageNames.empty()) << "a group whose images all failed is kept";
    EXPECT_EQ(m_theme.Voices().at("same").path, ThemePath(L"voice\\v1.wav"));
    // The later voice is not listed in its group either, so the names in a group do not lead to an
    // item of another one.
    EXPECT_TRUE(m_theme.VoiceGroups()[1].voiceNames.empty());
}

TEST_F(ThemeLoadTest, TextsTakeTheFirstKeyOfEachObjectAndKeepTheFirstValue)
{
    // From the object with "b" and "a" the key "a" is taken, which matches sorted order and not
    // the order in the file. An empty object is skipped without a message.
    WriteTheme(THEME, ThemeJson(R"("texts": [
        {"name": "a", "texts": [{"b": "second", "a": "first"}, {}, {"c": "c1"}]},
        {"name": "b", "texts": [{"c": "c2"}, {"d": 4}, {"e": "e"}, "f"]},
        {"name": "c"},
        {"text": "no name", "texts": []},
        {"name": "d", "texts": []}])"));
    EXPECT_EQ(Load(THEME), E_FAIL);
    // The first two errors belong to the number 4 and the bare "f". The second "c" causes none: a
    // repeated text key is dropped silently, unlike a repeated image or voice name. A group
    // without "texts" is an error here, whereas an image group without "image" is not.
    EXPECT_EQ(Errors(), (std::vector<std::wstring>{L"\"texts\"の型が不正です。", L"\"texts\"の型が不正です。",
                                                   L"\"texts\"が存在しません。", L"グループ\"name\"が存在しません。",
                                                   L"テーマ読み取り失敗"}));
    EXPECT_EQ(m_theme.Texts(), (ThemeHelper_CL::TextMap{{"a", L"first"}, {"c", L"c1"}, {"e", L"e"}}));
    ASSERT_EQ(m_theme.TextGroups().size(), 3u);
    // Only keys whose value was taken are listed, so "c" belongs to the first group and not to the
    // second.
    EXPECT_EQ(m_theme.TextGroups()[0].keys, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(m_theme.TextGroups()[1].keys, std::vector<std::string>{"e"});
    // This is "d": an empty array is enough to keep a group, while "c" and the unnamed group
    // before it are gone.
    EXPECT_TRUE(m_theme.TextGroups()[2].keys.empty());
}

TEST_F(ThemeLoadTest, NamesWithLineBreaksStayOnTheTraceLineThatCarriesThem)
{
    m_theme.SetTrace(1);
    // The escapes stay as written in the raw string, and the JSON parser turns them into real
    // control characters. The theme name itself is harmless, because a line break there would get
    // the header rejected; in the version and the URL it is accepted.
    WriteTheme(THEME, R"({"application": "Corvelnaut", "themeName": "Theme", "version": "1.0\r\n[VERSION]",
        "licenseUrl": "", "downloadUrl": "\nx",
        "images": [{"name": "all\r\n[VERSION]", "folder": "img/normal", "text": "a\u2028b", "image": [
            {"name": "a\tb", "file": "a.png"}, {"name": "b", "file": "b.png", "text": "\u001b[2J"}]}],
        "texts": [{"name": "g", "texts": [{"k\n": "v\r"}]}]})");
    m_log.Clear();
    // The header lines are traced by this call and the groups and items by the load after it, so
    // both are needed for the list below.
    ASSERT_EQ(m_theme.ReadThemeHeader(m_root.File(THEME), L"Corvelnaut"), S_OK);
    EXPECT_EQ(Load(THEME), S_OK);
    const std::wstring traced[] = {
        L"バージョン      = \"1.0\\x0D\\x0A[VERSION]\"",
        L"ダウンロードURL = \"\\x0Ax\"",
        L"グループ\"name\" = \"all\\x0D\\x0A[VERSION]\"",
        L"\"text\" = \"a\\u2028b\"",
        L"\"name\" = \"a\\x09b\"",
        L"\"text\" = \"\\x1B[2J\"",
        L"\"k\\x0A\" = \"v\\x0D\"",
    };
    for (const std::wstring& line : traced)
        EXPECT_TRUE(m_log.Contains(line)) << Utf8(line);
    // Every line is one message with its time in front: none was started by a name.
    for (const std::wstring& message : m_log.Messages())
        EXPECT_FALSE(message.empty());
}

TEST_F(ThemeLoadTest, ALoadReplacesTheThemeBeforeAndAFileThatDoesNotParseLeavesNothing)
{
    // Fills images and voices first, so that the next load has something to remove.
    ASSERT_EQ(LoadItems(R"({"name": "x", "file": "a.png"})", R"({"name": "y", "file": "v1.wav"})"), S_OK);
    ASSERT_EQ(m_theme.Images().size(), 1u);

    WriteTheme(THEME, ThemeJson(R"("texts": [{"name": "t", "texts": [{"k": "v"}]}])"));
    // The new theme has no images or voices at all, so sections absent from the file must be
    // emptied too.
    EXPECT_EQ(Load(THEME), S_OK);
    EXPECT_TRUE(m_theme.Images().empty());
    EXPECT_TRUE(m_theme.ImageGroups().empty());
    EXPECT_TRUE(m_theme.Voices().empty());
    EXPECT_TRUE(m_theme.VoiceGroups().empty());

    m_log.Clear();
    EXPECT_EQ(m_theme.LoadTheme(m_root.File(L"none\\theme.json")), E_FAIL);
    // The old texts are gone, unlike after SelectTheme with an unknown name, which leaves the
    // loaded data alone.
    EXPECT_TRUE(m_theme.Texts().empty());
    ASSERT_EQ(Errors().size(), 2u);
    const std::wstring parseError = L"テーマ読み取りエラー( \"syntax error at line 1";
    EXPECT_EQ(Errors()[0].compare(0, parseError.size(), parseError), 0) << Utf8(Errors()[0]);
    EXPECT_EQ(Errors()[1], L"テーマ読み取り失敗");

    m_log.Clear();
    WriteTheme(THEME, "[\"not an object\"]");
    EXPECT_EQ(Load(THEME), E_FAIL);
    EXPECT_EQ(Errors(), (std::vector<std::wstring>{L"テーマ読み取りエラー( \"the root is not an object\" )",
                                                   L"テーマ読み取り失敗"}));

    m_log.Clear();
    WriteTheme(THEME, ThemeJson("\"scale\": 1e400"));
    EXPECT_EQ(Load(THEME), E_FAIL);
    // A number too large for a double fails the load as well, but only the closing line is logged,
    // without a reason.
    EXPECT_EQ(Errors(), std::vector<std::wstring>{L"テーマ読み取り失敗"});
}
}
