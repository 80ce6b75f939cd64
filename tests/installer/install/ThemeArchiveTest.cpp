// A dropped archive on its way in: the extension, the unpack folder, and what unpacking a
// good, incomplete, damaged or hostile archive gives.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "installer/install/FolderTree.h"
#include "installer/install/ThemeArchive.h"
#include "library/text/PathHelpers.h"
#include "tests/installer/InstallerTestFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WindowTestHelpers.h"

using namespace installertest;

TEST(ThemeArchive, OnlyAZipExtensionInAnyCaseCounts)
{
    struct Case
    {
        const wchar_t* path;
        bool zip;
    };
    // What counts is the end of the last path part. In "C:\t.zip\theme" the dot belongs to a
    // folder, "themezip" has no dot at all, and ".zip" counts although nothing stands before the
    // extension.
    const Case cases[] = {
        {L"C:\\t\\theme.zip", true},  {L"C:\\t\\theme.ZIP", true},     {L"C:\\t\\テーマ.Zip", true},
        {L".zip", true},              {L"C:\\t\\theme.zip.txt", false}, {L"C:\\t\\theme.zipx", false},
        {L"C:\\t\\theme", false},     {L"C:\\t.zip\\theme", false},     {L"C:\\t\\themezip", false},
        {L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.zip, HasZipExtension(c.path)) << Utf8(c.path);
}

TEST(ThemeArchive, UnpackFolderIsANewEmptyFolderInTheTemporaryFolder)
{
    srand(5);
    const std::wstring first = MakeUnpackFolder();
    // Seeding again with 5 makes rand repeat its sequence, so a name drawn from it comes out as
    // the one the first folder already holds. The second call then has to move on to another name
    // instead of failing or sharing the folder.
    srand(5);
    const std::wstring second = MakeUnpackFolder();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second) << "the taken name is passed over";
    for (const std::wstring& folder : {first, second})
    {
        // GetTempFolder ends with a backslash and GetFolderOfPath does not, hence the one added
        // here.
        EXPECT_EQ(GetTempFolder(), GetFolderOfPath(folder) + L"\\");
        EXPECT_EQ(L"Qui", GetFileNameOfPath(folder).substr(0, 3));
        EXPECT_TRUE(GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
        EXPECT_TRUE(ListTree(folder).empty());
        // These folders lie in the real temporary folder and not in a scratch folder, so the test
        // has to remove them itself.
        EXPECT_EQ(S_OK, DeleteFolderTree(folder));
    }
}

TEST(ThemeArchive, UnpackReportsWhatTheArchiveHeld)
{
    // The entry order matters below: index 0 is the licence page, 1 is theme.json and 3 is
    // images/a.png. A change to the order in ThemeEntries would make the variants spoil the wrong
    // entry.
    std::vector<TestZipEntry> good = ThemeEntries(ThemeJsonOf(L"Good"));
    std::vector<TestZipEntry> noLicence(good.begin() + 1, good.end());
    std::vector<TestZipEntry> noJson = good;
    noJson.erase(noJson.begin() + 1);
    std::vector<TestZipEntry> nested = good;
    nested[0].name = "Good/license.html";
    nested[1].name = "Good/theme.json";
    std::vector<TestZipEntry> escaping = good;
    escaping[3].name = "../../escaped.png";
    std::string truncated = BuildTestZip(good).bytes;
    // A zip keeps its central directory at the end, so cutting off the second half takes the
    // directory away with it.
    truncated.resize(truncated.size() / 2);
    TestZipLayout badCrc = BuildTestZip(good);
    // Changes one byte in the data of entry 1, theme.json. XOR with a nonzero value is certain to
    // alter the byte, so the stored CRC no longer fits while the archive's structure stays intact.
    badCrc.bytes[badCrc.data[1]] ^= 0x55;

    struct Case
    {
        const char* name;
        std::string bytes;
        ThemeUnpack_EN result;
    };
    // A readable archive that lacks one of the two files at its top level is reported as
    // incomplete; one that cannot be read, or whose entry would land outside the folder, counts as
    // damaged. The nested case shows that the files are not searched for in subfolders.
    const Case cases[] = {
        {"good", BuildTestZip(good).bytes, THEME_UNPACKED},
        {"no licence page", BuildTestZip(noLicence).bytes, THEME_FILES_MISSING},
        {"no theme.json", BuildTestZip(noJson).bytes, THEME_FILES_MISSING},
        {"files one folder down", BuildTestZip(nested).bytes, THEME_FILES_MISSING},
        {"a name leaving the folder", BuildTestZip(escaping).bytes, THEME_DAMAGED},
        {"cut short", truncated, THEME_DAMAGED},
        {"wrong bytes in an entry", badCrc.bytes, THEME_DAMAGED},
        {"not an archive", "PK but nothing more", THEME_DAMAGED},
        {"empty", "", THEME_DAMAGED},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new log for each case, because the message counts below must not include those of the
        // case before.
        LogCapture log;
        ScratchFolder scratch;
        const std::wstring archive = scratch.File(L"テーマ.zip");
        const std::wstring folder = scratch.File(L"unpacked");
        ASSERT_TRUE(WriteFileBytes(archive, c.bytes));
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        EXPECT_EQ(c.result, UnpackThemeArchive(archive, folder));
        EXPECT_FALSE(FileExists(scratch.File(L"escaped.png")));
        EXPECT_FALSE(FileExists(GetFolderOfPath(scratch.Path()) + L"\\escaped.png"));
        if (c.result == THEME_UNPACKED)
        {
            EXPECT_EQ(good[3].data, ReadFileBytes(folder + L"\\images\\a.png"));
            EXPECT_TRUE(log.Messages().empty());
        }
        // A damaged archive leaves exactly one line in the log. For THEME_FILES_MISSING the test
        // fixes no count.
        if (c.result == THEME_DAMAGED)
        {
            EXPECT_EQ(1u, log.Messages().size());
        }
    }
    // An archive that cannot be opened at all gets the same result as a damaged one.
    EXPECT_EQ(THEME_DAMAGED, UnpackThemeArchive(L"C:\\no such folder\\theme.zip", GetTempFolder()));
}
