// Archives dropped on the main dialog: what is ignored, what is refused with which message,
// the licence dialog of a good theme and its install, and the unpack folder always removed.
#include "tests/installer/dialogs/MainDialogTest.h"

#include <algorithm>

#include "editor/options/theme/ThemeRules.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/MessageBoxRecorder.h"

using namespace installertest;

namespace
{
// Each test here also checks the clean-up of the unpack folders: their list is taken before the
// dialog opens and compared at the end. A folder left by an earlier run is in both lists and so
// does no harm.
class DroppedFiles : public MainDialogTest
{
protected:
    void SetUp() override
    {
        unpackFoldersBefore = UnpackFolders();
        Open();
    }
    void TearDown() override
    {
        EXPECT_EQ(unpackFoldersBefore, UnpackFolders()) << "an unpack folder was left behind";
        MainDialogTest::TearDown();
    }
    // Drops the files with the message boxes answered OK; returns "caption: text" of each.
    std::vector<std::wstring> DropAndRecord(const std::vector<std::wstring>& paths, size_t boxes)
    {
        // The recorder has to be in place before Drop(), which sends WM_DROPFILES: the boxes come
        // up and are answered inside that call. With boxes at 0 no answer is prepared, and the
        // caller checks that the returned list is empty.
        MessageBoxRecorder recorder;
        for (size_t i = 0; i < boxes; ++i)
            recorder.Expect(IDOK);
        Drop(paths);
        std::vector<std::wstring> texts;
        for (const RecordedMessageBox& box : recorder.Boxes())
        {
            EXPECT_EQ(main.Window(), box.owner);
            // Compared as a whole value, not as a bit: MB_OK is 0, so this also demands a box with
            // the OK button alone. With OK and Cancel the type would be 0x11 instead of 0x10.
            EXPECT_EQ(static_cast<UINT>(MB_ICONHAND), box.type);
            texts.push_back(box.caption + L": " + box.text);
        }
        return texts;
    }
    // Drops a good theme archive and installs it from the licence dialog; the install ends
    // with the message given.
    void DropAndInstall(const std::wstring& archive, const std::wstring& told = L"テーマのインストールが完了しました。",
                        UINT icon = MB_ICONINFORMATION)
    {
        // The driver and the recorder are both set up before Drop(), because the licence dialog
        // and the closing message run one after the other inside it.
        DialogDriver driver;
        driver.OnNextDialog([](DialogView& licence) {
            EXPECT_EQ(L"テーマのインストール", licence.Title());
            EXPECT_TRUE(SendMessageW(licence.Window(), WM_GETICON, ICON_SMALL, 0)) << "no small icon";
            licence.Click(licence.ItemByText(L"このテーマをインストールする"));
        });
        MessageBoxRecorder recorder;
        recorder.Expect(IDOK);
        Drop({archive});
        EXPECT_EQ(1u, driver.Done());
        // Guards the two reads of Boxes()[0]. A failed ASSERT leaves this helper but not the test
        // that called it, which goes on with its own checks.
        ASSERT_EQ(1u, recorder.Boxes().size());
        EXPECT_EQ(told, recorder.Boxes()[0].text);
        EXPECT_EQ(icon, recorder.Boxes()[0].type);
    }

    // The names directly in the themes folder, folders ending in a backslash.
    std::vector<std::wstring> ThemesFolderEntries()
    {
        std::vector<std::wstring> entries;
        for (const std::wstring& entry : ListTree(data.Themes()))
        {
            // Keeps an entry with no backslash (find gives npos) or with its first one at the very
            // end. "Spring\" has 7 characters and its backslash at 6, so 6 >= 6 keeps it;
            // "Spring\theme.json" has 17, and 6 >= 16 fails, so it is left out.
            if (entry.find(L'\\') >= entry.size() - 1)
                entries.push_back(entry);
        }
        return entries;
    }

    std::vector<std::wstring> unpackFoldersBefore;
};
}

TEST_F(DroppedFiles, SeveralFilesOrAnotherKindOfFileAreIgnored)
{
    const std::wstring first = Archive(L"first.zip", ThemeEntries(ThemeJsonOf(L"First")));
    const std::wstring second = Archive(L"second.zip", ThemeEntries(ThemeJsonOf(L"Second")));
    // The contents are a good theme, so it is the last extension, .txt, that gets this file
    // ignored; the .zip in the middle of the name must not count.
    const std::wstring renamed = Archive(L"theme.zip.txt", ThemeEntries(ThemeJsonOf(L"Renamed")));
    for (const std::vector<std::wstring>& paths :
         {std::vector<std::wstring>{first, second}, std::vector<std::wstring>{renamed}, std::vector<std::wstring>{}})
    {
        // Ignored means without a word: no message box as well as no theme installed.
        EXPECT_TRUE(DropAndRecord(paths, 0).empty());
        EXPECT_TRUE(ListTree(data.Themes()).empty());
    }
}

TEST_F(DroppedFiles, ArchivesThatAreNoThemeAreRefused)
{
    std::vector<TestZipEntry> noJson = ThemeEntries(ThemeJsonOf(L"NoJson"));
    // Relies on theme.json being the second entry that ThemeEntries returns. If that order
    // changes, this case takes out another file and no longer tests a missing theme.json.
    noJson.erase(noJson.begin() + 1);
    std::string damaged = BuildTestZip(ThemeEntries(ThemeJsonOf(L"Damaged"))).bytes;
    // A zip file ends with its end record, 22 bytes long when there is no archive comment. Cutting
    // 30 bytes takes that record and the end of the directory before it, so the archive cannot be
    // opened, though its first bytes still look right.
    damaged.resize(damaged.size() - 30);
    ASSERT_TRUE(WriteFileBytes(scratch.File(L"damaged.ZIP"), damaged));
    ASSERT_TRUE(WriteFileBytes(scratch.File(L"text.zip"), "only text"));

    struct Case
    {
        std::wstring archive;
        const wchar_t* message;
    };
    // An archive that can be read but lacks its theme.json gets one message, and a file that
    // cannot be read as an archive gets the other. The name damaged.ZIP also shows that the
    // extension is matched whatever its case, since the file is refused with a message and not
    // ignored.
    const Case cases[] = {
        {Archive(L"no json.zip", noJson), L"お知らせ: 不正なテーマファイルです。"},
        {scratch.File(L"damaged.ZIP"), L"お知らせ: テーマファイルが壊れています。"},
        {scratch.File(L"text.zip"), L"お知らせ: テーマファイルが壊れています。"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(std::vector<std::wstring>{c.message}, DropAndRecord({c.archive}, 1)) << Utf8(c.archive);
        EXPECT_TRUE(ListTree(data.Themes()).empty());
    }
}

TEST_F(DroppedFiles, GoodThemeIsShownInstalledAndListed)
{
    // The mixed case of .Zip and the Japanese name are part of the test. The version 1.5 from
    // theme.json is listed with a full-width stop.
    DropAndInstall(Archive(L"春.Zip", ThemeEntries(ThemeJsonOf(L"春", "1.5"))));
    EXPECT_EQ(std::vector<std::wstring>{L"1．5 | 春"}, Table());
    EXPECT_EQ((std::vector<std::wstring>{L"images\\", L"images\\a.png", L"license.html", L"theme.json"}),
              ListTree(data.Theme(L"春")));
}

TEST_F(DroppedFiles, ArchivesOfOtherZipToolsInstall)
{
    struct Case
    {
        const wchar_t* name;
        uint16_t madeBy;
        uint32_t file;
        uint32_t folder;
    };
    // The high 16 bits of the first case are Unix modes: 0x81A4 is octal 100644, a plain file, and
    // 0x41ED is octal 040755, a folder, with the DOS folder bit 0x10 in the low part. The second
    // case has no attributes at all, so the slash at the end of its name is all that marks a
    // folder.
    const Case cases[] = {
        // Python's zipfile and Info-ZIP on Linux: Unix modes in the high bits.
        {L"Unix", 0x0314, 0x81A40000, 0x41ED0010},
        {L"NoBits", 20, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Utf8(c.name));
        std::vector<TestZipEntry> entries = ThemeEntries(ThemeJsonOf(c.name));
        for (TestZipEntry& entry : entries)
        {
            // Zip names use a forward slash, and a folder's entry ends in one. back() needs a name
            // that is not empty.
            entry.madeBy = c.madeBy;
            entry.attributes = entry.name.back() == '/' ? c.folder : c.file;
        }
        DropAndInstall(Archive(std::wstring(c.name) + L".zip", entries));
        EXPECT_EQ((std::vector<std::wstring>{L"images\\", L"images\\a.png", L"license.html", L"theme.json"}),
                  ListTree(data.Theme(c.name)));
    }
    // Sorted because the test is about which themes are listed, not about the order of their rows.
    std::vector<std::wstring> listed = Table();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ((std::vector<std::wstring>{L"1．0 | NoBits", L"1．0 | Unix"}), listed);
}

TEST_F(DroppedFiles, ThemeOfAnInstalledNameReplacesIt)
{
    ASSERT_TRUE(WriteThemeFolder(data.Theme(L"Spring"), ThemeJsonOf(L"Spring", "1.0")));
    // The new archive has no old.wav, so its absence at the end proves that the old folder was
    // replaced and not merely written over.
    ASSERT_TRUE(WriteFileBytes(data.Theme(L"Spring") + L"\\old.wav", "old"));
    // SetUp opened the dialog before this theme was written, so the list has to be read again to
    // show it.
    main.RefreshThemeList();
    ASSERT_EQ(std::vector<std::wstring>{L"1．0 | Spring"}, Table());
    DropAndInstall(Archive(L"spring.zip", ThemeEntries(ThemeJsonOf(L"Spring", "2.0"))));
    EXPECT_EQ(std::vector<std::wstring>{L"2．0 | Spring"}, Table());
    EXPECT_FALSE(FileExists(data.Theme(L"Spring") + L"\\old.wav"));
}

TEST_F(DroppedFiles, ClosingTheLicenceDialogInstallsNothing)
{
    DialogDriver driver;
    driver.OnNextDialog([](DialogView& licence) { licence.Close(); });
    Drop({Archive(L"theme.zip", ThemeEntries(ThemeJsonOf(L"Closed")))});
    EXPECT_EQ(1u, driver.Done());
    // The archive is a good theme, so nothing but closing the dialog can have kept it out of the
    // themes folder. TearDown checks that its unpack folder went as well.
    EXPECT_TRUE(ListTree(data.Themes()).empty());
    EXPECT_TRUE(Table().empty());
}

TEST_F(DroppedFiles, AReplacedThemeThatCannotBeDeletedYetIsToldNeverListedAndGoesAtTheNextInstall)
{
    ASSERT_TRUE(WriteThemeFolder(data.Theme(L"Spring"), ThemeJsonOf(L"Spring", "1.0")));
    const std::wstring voice = data.Theme(L"Spring") + L"\\voice";
    ASSERT_TRUE(CreateDirectoryW(voice.c_str(), nullptr));
    ASSERT_TRUE(WriteFileBytes(voice + L"\\hello.wav", "RIFF"));
    // Another program plays the voice and lets others delete it: the file goes only when
    // that program lets it go, so its folder cannot be removed before.
    HANDLE held = CreateFileW((voice + L"\\hello.wav").c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    DropAndInstall(Archive(L"spring.zip", ThemeEntries(ThemeJsonOf(L"Spring", "2.0"))),
                   L"テーマのインストールが完了しました。\r\n古いテーマのフォルダを削除できませんでした。\r\n"
                   L"次回の起動時かインストール時に削除します。",
                   MB_ICONWARNING);
    EXPECT_EQ(std::vector<std::wstring>{L"2．0 | Spring"}, Table());
    std::vector<std::wstring> folders = ThemesFolderEntries();
    ASSERT_EQ(2u, folders.size());
    // The two entries are the new theme and the old one under its aside name, which is not known
    // beforehand; whichever is not "Spring\" is the aside folder.
    const std::wstring aside = folders[0] == L"Spring\\" ? folders[1] : folders[0];
    // The entry ends in a backslash, which is cut off because the check is made on the bare folder
    // name.
    EXPECT_TRUE(IsThemeAsideFolderName(aside.substr(0, aside.size() - 1))) << Utf8(aside);
    // Nor does the editor take it for a theme, or complain about it at its start.
    {
        // In a block of its own, so that this capture covers the editor's enumeration and is over
        // before the next install.
        LogCapture editorLog;
        ThemeHelper_CL editorThemes;
        EXPECT_EQ(S_OK, editorThemes.EnumerateThemes(data.Themes(), L"Corvelnaut"));
        ASSERT_EQ(1u, editorThemes.ThemeList().size());
        EXPECT_EQ(L"2.0", editorThemes.ThemeList()[0].version);
        EXPECT_TRUE(editorLog.Messages().empty());
    }

    // From here the old folder can be removed. The next install is of another theme, which shows
    // that the clean-up is not tied to the theme that was replaced.
    CloseHandle(held);
    DropAndInstall(Archive(L"summer.zip", ThemeEntries(ThemeJsonOf(L"Summer"))));
    folders = ThemesFolderEntries();
    EXPECT_EQ((std::vector<std::wstring>{L"Spring\\", L"Summer\\"}), folders);
    std::vector<std::wstring> listed = Table();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ((std::vector<std::wstring>{L"1．0 | Summer", L"2．0 | Spring"}), listed);
}
