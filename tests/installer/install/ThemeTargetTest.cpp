// Where a theme is installed: only a themeName that is one plain folder name gives a target,
// and nothing outside the themes folder is ever touched, whatever the archive names.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "installer/install/ThemeInstall.h"
#include "installer/install/ThemeTarget.h"
#include "tests/installer/InstallerTestFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WindowTestHelpers.h"

using namespace installertest;

namespace
{
// Both tests that walk this list depend on plain: it decides whether a target is expected and
// whether the install must succeed.
struct NameCase
{
    std::wstring name;
    bool plain;
};

// Names an archive can put into theme.json.
const std::vector<NameCase>& ThemeNames()
{
    // Windows drops trailing dots and spaces, so "a." would mean the folder "a". A colon names a
    // drive or a stream. Device names are reserved in any case and with any extension, so
    // "nul.tar.gz" is refused, while "CONSOLE" and "COM10" merely begin like one. The length limit
    // lies somewhere from 120 to 200 characters: 120 must pass and 201 must not.
    static const std::vector<NameCase> names = {
        {L"MyTheme", true},
        {L"テーマ 春 1", true},
        {L"a.b", true},
        {L".hidden", true},
        {L"CONSOLE", true},
        {L"COM10", true},
        {std::wstring(120, L'x'), true},
        {L"", false},
        {L".", false},
        {L"..", false},
        {L"...", false},
        {L". ", false},
        {L".. ", false},
        {L"..\\..", false},
        {L"..\\theme2", false},
        {L"a\\b", false},
        {L"a/b", false},
        {L"/", false},
        {L"\\", false},
        {L"C:", false},
        {L"C:\\Windows", false},
        {L"C:..", false},
        {L"\\\\server\\share", false},
        {L"\\\\?\\C:\\x", false},
        {L"a:stream", false},
        {L"*", false},
        {L"a?b", false},
        {L"a\"b", false},
        {L"a<b>", false},
        {L"a|b", false},
        {L"a\tb", false},
        {L"a.", false},
        {L"a ", false},
        {L"CON", false},
        {L"con", false},
        {L"Con.txt", false},
        {L"NUL ", false},
        {L"nul.tar.gz", false},
        {L"PRN", false},
        {L"AUX", false},
        {L"COM1", false},
        {L"lpt9.html", false},
        {L"CONIN$", false},
        {std::wstring(201, L'x'), false},
    };
    return names;
}

// The reason a refused install gives is one line of the log, word for word; it begins with
// what was expected (and, for a failing system call, ends with the path it concerns).
void ExpectReason(const std::wstring& reason, const LogCapture& log, const std::wstring& begins,
                  const std::wstring& ends = std::wstring())
{
    EXPECT_EQ(0u, reason.find(begins)) << Utf8(reason);
    // The size is tested first because the subtraction would wrap round for a reason shorter than
    // ends, and compare would then throw. The default empty ends fits any reason.
    EXPECT_TRUE(reason.size() >= ends.size() && reason.compare(reason.size() - ends.size(), ends.size(), ends) == 0)
        << Utf8(reason);
    const std::vector<std::wstring> lines = log.Messages();
    // The whole line must be equal, so what the user is told can be found in the log by searching
    // for it.
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), reason)) << "not in the log: " << Utf8(reason);
}

// Every path below the scratch folder with the bytes of each file.
std::vector<std::wstring> Snapshot(const std::wstring& folder)
{
    std::vector<std::wstring> entries = ListTree(folder);
    for (std::wstring& entry : entries)
    {
        // Folders end in a backslash and stay as they are; a file gets its size in bytes, so
        // document.txt with "the user's" becomes "document.txt = 10". Contents of equal length
        // look the same here, and a test that needs more has to compare the bytes itself.
        if (entry.back() != L'\\')
            entry += L" = " + std::to_wstring(ReadFileBytes(folder + L"\\" + entry).size());
    }
    return entries;
}
}

TEST(ThemeTarget, OnlyAPlainFolderNameGivesATargetDirectlyInTheThemesFolder)
{
    const std::wstring themes = L"C:\\data\\theme";
    for (const NameCase& c : ThemeNames())
    {
        EXPECT_EQ(c.plain, IsPlainFolderName(c.name)) << Utf8(c.name);
        // A refused name gives an empty target, which callers can tell from any real path.
        EXPECT_EQ(c.plain ? themes + L"\\" + c.name : L"", ThemeInstallTarget(themes, c.name)) << Utf8(c.name);
    }
    // The separator is added whatever the folder ends in, so a trailing backslash is doubled.
    // Windows treats the doubled one inside a path as a single separator.
    EXPECT_EQ(L"C:\\data\\theme\\\\a", ThemeInstallTarget(L"C:\\data\\theme\\", L"a"));
    // Without a themes folder even a plain name gives no target; joining would otherwise produce
    // "\a", a folder in the root of the current drive.
    EXPECT_EQ(L"", ThemeInstallTarget(L"", L"a"));
}

TEST(ThemeTarget, InstallTouchesNothingOutsideItsOwnFolderInTheThemesFolder)
{
    LogCapture log;
    // Each name gets a complete scratch folder of its own, so a theme installed for one name
    // cannot hide what the next one does.
    for (const NameCase& c : ThemeNames())
    {
        SCOPED_TRACE(Utf8(c.name));
        // scratch\data\theme holds an installed theme; the data folder and the scratch folder
        // hold files of their own, as Documents would.
        ScratchFolder scratch;
        const std::wstring data = scratch.File(L"data");
        const std::wstring themes = data + L"\\theme";
        ASSERT_TRUE(CreateDirectoryW(data.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW(themes.c_str(), nullptr));
        ASSERT_TRUE(WriteThemeFolder(themes + L"\\Installed", ThemeJsonOf(L"Installed")));
        ASSERT_TRUE(WriteFileBytes(data + L"\\Corvelnaut.ini", "settings"));
        ASSERT_TRUE(WriteFileBytes(scratch.File(L"document.txt"), "the user's"));
        const std::wstring unpacked = scratch.File(L"unpacked");
        ASSERT_TRUE(WriteThemeFolder(unpacked, ThemeJsonOf(c.name)));
        ASSERT_TRUE(WriteFileBytes(unpacked + L"\\picture.png", "png"));
        // Taken over the whole scratch folder and not just the themes folder, so a file written or
        // removed at any level inside it shows up in the comparison.
        const std::vector<std::wstring> before = Snapshot(scratch.Path());

        HRESULT result = InstallThemeFolder(unpacked, themes);
        std::vector<std::wstring> after = Snapshot(scratch.Path());
        if (!c.plain)
        {
            EXPECT_NE(S_OK, result);
            // The unpacked folder is part of the snapshot, so a refused install must not have
            // moved or deleted any of it either.
            EXPECT_EQ(before, after);
            continue;
        }
        ASSERT_EQ(S_OK, result);
        // The unpacked files moved to theme\<name>; everything else stayed as it was.
        std::vector<std::wstring> expected;
        for (const std::wstring& entry : before)
        {
            // Nine characters are "unpacked" and its backslash, and substr(8) keeps that
            // backslash. For MyTheme, "unpacked\picture.png = 3" becomes
            // "data\theme\MyTheme\picture.png = 3", and the folder's own entry "unpacked\" becomes
            // "data\theme\MyTheme\".
            if (entry.compare(0, 9, L"unpacked\\") == 0)
                expected.push_back(L"data\\theme\\" + c.name + entry.substr(8));
            else
                expected.push_back(entry);
        }
        // The renamed entries no longer stand where their new names belong, and the vectors are
        // compared in order.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, after);
    }
}

TEST(ThemeTarget, InstallReplacesTheThemeOfTheSameNameOnly)
{
    ScratchFolder scratch;
    const std::wstring themes = scratch.File(L"theme");
    ASSERT_TRUE(CreateDirectoryW(themes.c_str(), nullptr));
    // The folder of the same name holds an older version with a file the new one lacks.
    ASSERT_TRUE(WriteThemeFolder(themes + L"\\Spring", ThemeJsonOf(L"Spring", "1.0")));
    ASSERT_TRUE(WriteFileBytes(themes + L"\\Spring\\old.png", "old"));
    ASSERT_TRUE(WriteThemeFolder(themes + L"\\Summer", ThemeJsonOf(L"Summer")));
    const std::wstring unpacked = scratch.File(L"unpacked");
    ASSERT_TRUE(WriteThemeFolder(unpacked, ThemeJsonOf(L"Spring", "2.0")));

    ASSERT_EQ(S_OK, InstallThemeFolder(unpacked, themes));
    // The old folder is replaced and not merged with the new one, or files of the older version
    // would live on inside the new theme.
    EXPECT_FALSE(FileExists(themes + L"\\Spring\\old.png"));
    EXPECT_EQ(ThemeJsonOf(L"Spring", "2.0"), ReadFileBytes(themes + L"\\Spring\\theme.json"));
    EXPECT_TRUE(FileExists(themes + L"\\Summer\\theme.json"));
    // The unpacked folder became the installed one; a leftover here would mean it had been copied.
    EXPECT_FALSE(FileExists(unpacked));
}

TEST(ThemeTarget, ThemesFolderIsMadeWhenTheEditorHasNotMadeItYet)
{
    ScratchFolder scratch;
    const std::wstring unpacked = scratch.File(L"unpacked");
    ASSERT_TRUE(WriteThemeFolder(unpacked, ThemeJsonOf(L"First")));
    // The theme folder has not been created, so the install has to make it before it can move
    // anything in.
    ASSERT_EQ(S_OK, InstallThemeFolder(unpacked, scratch.File(L"theme")));
    EXPECT_TRUE(FileExists(scratch.File(L"theme\\First\\license.html")));
}

// A theme the editor would not list is refused with the reader's trace lines in the log and
// a reason that says what the reader refused.
TEST(ThemeTarget, ThemeTheEditorWouldNotListIsRefusedWithTheReadersLinesInTheLog)
{
    struct Case
    {
        const char* name;
        std::string json;
        std::wstring reason;  // what it begins with
    };
    const std::wstring check = L"テーマの確認に失敗しました。";
    // ThemeJsonOf takes name, version and application in that order. The expected text for broken
    // JSON stops after the opening quotation mark, as what follows is left open. The last case
    // cuts the closing brace off a valid theme, appends an images group without a name and closes
    // the object again, so the JSON parses and just the group is at fault.
    const Case cases[] = {
        {"another application", ThemeJsonOf(L"Other", "1.0", "SomethingElse"),
         check + L"\"application\"がCorvelnautではありません。( \"SomethingElse\" )"},
        {"no application", "{\"themeName\": \"A\", \"version\": \"1.0\", \"licenseUrl\": \"\", \"downloadUrl\": \"\"}",
         check + L"\"application\"が存在しません。"},
        {"no theme name", "{\"application\": \"Corvelnaut\", \"version\": \"1.0\", \"licenseUrl\": \"\", \"downloadUrl\": \"\"}",
         check + L"\"themeName\"が存在しません。"},
        {"no version", "{\"application\": \"Corvelnaut\", \"themeName\": \"A\", \"licenseUrl\": \"\", \"downloadUrl\": \"\"}",
         check + L"\"version\"が存在しません。"},
        {"a theme name the settings cannot hold", ThemeJsonOf(L"a[b]"),
         check + L"\"themeName\"に設定ファイルに書けない文字があります。"},
        {"not JSON", "{\"application\": \"Corvelnaut\", ", check + L"テーマファイルの読み込みに失敗しました。( \""},
        {"a broken group", ThemeJsonOf(L"Broken").substr(0, ThemeJsonOf(L"Broken").size() - 1) +
                               ", \"images\": [{\"folder\": \"img\", \"image\": []}]}",
         check + L"グループ\"name\"が存在しません。"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        ScratchFolder scratch;
        const std::wstring themes = scratch.File(L"theme");
        const std::wstring unpacked = scratch.File(L"unpacked");
        ASSERT_TRUE(WriteThemeFolder(unpacked, c.json));
        std::wstring reason;
        // The reason is an optional argument; other tests call the function without it.
        EXPECT_NE(S_OK, InstallThemeFolder(unpacked, themes, &reason));
        ExpectReason(reason, log, c.reason);
        EXPECT_TRUE(FileExists(unpacked + L"\\theme.json")) << "the unpacked theme stays for the drop to remove";
        // A theme that is refused must not leave even an empty folder of its own among the
        // installed ones.
        EXPECT_TRUE(ListTree(themes).empty());
        std::vector<std::wstring> messages = log.Messages();
        ASSERT_FALSE(messages.empty());
        // The reader's opening line must come first, so that the log shows which file was being
        // read before it says what was wrong.
        EXPECT_NE(std::wstring::npos, messages.front().find(L"★テーマファイルを読み込みます。")) << Utf8(messages.front());
    }
}

TEST(ThemeTarget, AReplaceThatFailsKeepsTheInstalledThemeWhole)
{
    struct Case
    {
        const char* name;
        bool otherVolume;     // the themes folder lies on another volume than the unpacked theme
        bool heldFile;        // a file of the new theme cannot be read, so its copy fails
        bool readOnly;        // the installed theme holds a read-only file
        const wchar_t* reason;  // what it begins with; it ends with the installed theme's folder
    };
    // The two cases fail at different steps: in the first the new theme cannot be brought over, in
    // the second the old one cannot be removed. In both, the old theme must come out as it was.
    const Case cases[] = {
        {"a copy to another volume that fails", true, true, false, L"テーマをテーマフォルダへ移動できません。"},
        {"a read-only file in the installed theme", false, false, true, L"インストール済みのテーマを削除できません。"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        OtherVolumeFolder other;
        if (c.otherVolume)
        {
            ASSERT_TRUE(other.Made());
        }
        const std::wstring themes = c.otherVolume ? other.File(L"theme") : scratch.File(L"theme");
        ASSERT_TRUE(CreateDirectoryW(themes.c_str(), nullptr));
        // The installed version holds a file the user added.
        const std::wstring installed = themes + L"\\Spring";
        ASSERT_TRUE(WriteThemeFolder(installed, ThemeJsonOf(L"Spring", "1.0")));
        ASSERT_TRUE(CreateDirectoryW((installed + L"\\voice").c_str(), nullptr));
        ASSERT_TRUE(WriteFileBytes(installed + L"\\voice\\mine.wav", "the user's"));
        // The name sorts after the others, so a deletion in name order would already have removed
        // theme.json and the user's recording before it met this file. That makes a half-finished
        // deletion visible.
        ASSERT_TRUE(WriteFileBytes(installed + L"\\zz.png", "picture"));
        if (c.readOnly)
        {
            ASSERT_TRUE(SetFileAttributesW((installed + L"\\zz.png").c_str(), FILE_ATTRIBUTE_READONLY));
        }
        const std::wstring unpacked = scratch.File(L"unpacked");
        ASSERT_TRUE(WriteThemeFolder(unpacked, ThemeJsonOf(L"Spring", "2.0")));
        ASSERT_TRUE(WriteFileBytes(unpacked + L"\\new.png", "new"));
        const std::vector<std::wstring> before = Snapshot(themes);
        // Share mode 0 keeps the copy from reading new.png. It is closed right after the install,
        // before the checks look at the unpacked folder.
        HANDLE held = c.heldFile ? CreateFileW((unpacked + L"\\new.png").c_str(), GENERIC_READ, 0, nullptr,
                                               OPEN_EXISTING, 0, nullptr)
                                 : INVALID_HANDLE_VALUE;

        LogCapture log;
        std::wstring reason;
        EXPECT_NE(S_OK, InstallThemeFolder(unpacked, themes, &reason));
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        // The quoted path at the end is the installed theme's folder in both cases, also when it
        // was the copying that failed.
        ExpectReason(reason, log, c.reason, L" \"" + installed + L"\"");
        EXPECT_EQ(before, Snapshot(themes)) << "nothing of the themes folder changed";
        // The snapshot holds sizes, and the two versions of theme.json are equally long since just
        // "1.0" and "2.0" differ. The bytes show which version is really there.
        EXPECT_EQ(ThemeJsonOf(L"Spring", "1.0"), ReadFileBytes(installed + L"\\theme.json"));
        EXPECT_TRUE(FileExists(unpacked + L"\\new.png")) << "the unpacked theme stays for the drop to remove";
        EXPECT_FALSE(log.Messages().empty());
        // Clears the attribute so that the folder can be removed; in the case without it this
        // changes nothing that matters.
        SetFileAttributesW((installed + L"\\zz.png").c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// A themeName that is no plain folder name, and a themes folder that cannot be made, refuse
// the install with a reason that names the name or the folder.
TEST(ThemeTarget, ANameOrAThemesFolderThatCannotBeUsedIsRefusedWithItsReason)
{
    struct Case
    {
        const char* name;
        std::wstring themeName;
        bool fileForThemes;  // a file stands where the themes folder would be made
        std::wstring reason;   // what it begins with
    };
    const Case cases[] = {
        {"a name that leaves the themes folder", L"..\\victim", false,
         L"themeNameがフォルダ名として使えません \"..\\victim\""},
        {"a device name", L"CON", false, L"themeNameがフォルダ名として使えません \"CON\""},
        {"a file in the themes folder's place", L"Spring", true, L"テーマフォルダを作成できません。"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        ScratchFolder scratch;
        const std::wstring themes = scratch.File(L"theme");
        if (c.fileForThemes)
        {
            // A file of that name makes it impossible to create the folder, and theme.json itself
            // is valid, so this step alone is to blame for the refusal.
            ASSERT_TRUE(WriteFileBytes(themes, "not a folder"));
        }
        const std::wstring unpacked = scratch.File(L"unpacked");
        ASSERT_TRUE(WriteThemeFolder(unpacked, ThemeJsonOf(c.themeName)));
        std::wstring reason;
        EXPECT_NE(S_OK, InstallThemeFolder(unpacked, themes, &reason));
        // A name is refused without a path in the message, so the ending is checked just where a
        // system call failed on the folder.
        ExpectReason(reason, log, c.reason, c.fileForThemes ? L" \"" + themes + L"\"" : std::wstring());
        EXPECT_TRUE(FileExists(unpacked + L"\\theme.json")) << "the unpacked theme stays for the drop to remove";
    }
}

TEST(ThemeTarget, AShortAliasOfAnotherThemesFolderIsNoName)
{
    ScratchFolder scratch;
    const std::wstring themes = scratch.File(L"theme");
    ASSERT_TRUE(CreateDirectoryW(themes.c_str(), nullptr));
    const std::wstring installed = themes + L"\\Spring Theme";
    ASSERT_TRUE(WriteThemeFolder(installed, ThemeJsonOf(L"Spring Theme")));
    wchar_t shortPath[MAX_PATH] = L"";
    ASSERT_NE(0u, GetShortPathNameW(installed.c_str(), shortPath, MAX_PATH));
    // Takes the part after the last backslash, such as "SPRING~1" from a path ending in
    // "theme\SPRING~1".
    const std::wstring alias = std::wstring(shortPath).substr(std::wstring(shortPath).rfind(L'\\') + 1);
    // On a volume without short names the call gives back the long name, and the checks below
    // would then test nothing.
    ASSERT_NE(L"Spring Theme", alias) << "the system gave the folder no short alias";
    // The alias passes as text, so the refusal that follows has to come from comparing it with the
    // folders on disk.
    ASSERT_TRUE(IsPlainFolderName(alias));

    // Installing under the alias would open the folder "Spring Theme" and replace a theme that has
    // another name.
    EXPECT_EQ(L"", ThemeInstallTarget(themes, alias)) << Utf8(alias);
    // Another spelling in upper case is the same name to Windows, so it still counts as replacing
    // that theme and keeps the spelling it was given.
    EXPECT_EQ(themes + L"\\SPRING THEME", ThemeInstallTarget(themes, L"SPRING THEME")) << "its own name in any case";
    const std::wstring unpacked = scratch.File(L"unpacked");
    ASSERT_TRUE(WriteThemeFolder(unpacked, ThemeJsonOf(alias)));
    const std::vector<std::wstring> before = Snapshot(themes);
    EXPECT_NE(S_OK, InstallThemeFolder(unpacked, themes));
    // The installed theme whose alias was used must be untouched, and no new folder may have
    // appeared beside it.
    EXPECT_EQ(before, Snapshot(themes));
}
