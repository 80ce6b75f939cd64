/*
 * Checks the path and file helpers by their results: the pure text helpers run through tables of
 * cases, while tests that need files create them in a ScratchFolder of their own. The splitting
 * helpers are also used to take apart the module path and the temporary names, so a change in them
 * shows up in those tests too. Two tests reseed the C random generator with srand so that
 * MakeUnusedTempFileName comes upon the same name again. ASSERT lines guard what later lines rely
 * on; EXPECT lines let the remaining cases run.
 */
#include "library/text/PathHelpers.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

namespace
{
// True for folders as well as files; a path whose attributes cannot be read counts as absent.
bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool EndsWith(const std::wstring& text, const std::wstring& tail)
{
    // The size test must come first, or the pointer would start before the text. For "a.exe" and
    // ".exe" the comparison starts at 5 - 4 = 1; letter case is ignored, so ".EXE" passes too.
    return text.size() >= tail.size() && _wcsicmp(text.c_str() + text.size() - tail.size(), tail.c_str()) == 0;
}

TEST(PathSplitTest, FolderAndFileName)
{
    struct Case
    {
        const wchar_t* path;
        const wchar_t* folder;
        const wchar_t* fileName;
    };
    // The split is at the last backslash, which goes to neither part: in "c:\dir\file.txt" it is
    // at index 6, so the folder is the first 6 characters and the name starts at 7.
    const Case cases[] = {
        {L"c:\\dir\\file.txt", L"c:\\dir", L"file.txt"},
        {L"file.txt", L"", L"file.txt"},
        {L"c:\\dir\\", L"c:\\dir", L""},
        {L"\\\\server\\share\\a.b", L"\\\\server\\share", L"a.b"},
        {L"c:/dir/file.txt", L"", L"c:/dir/file.txt"},  // only backslashes separate
        {L"", L"", L""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GetFolderOfPath(c.path), c.folder) << testing::PrintToString(std::wstring(c.path));
        EXPECT_EQ(GetFileNameOfPath(c.path), c.fileName) << testing::PrintToString(std::wstring(c.path));
    }
}

TEST(ModulePathTest, NamesTheRunningProgram)
{
    const std::wstring path = GetModulePath();
    EXPECT_TRUE(EndsWith(path, L".exe")) << testing::PrintToString(path);
    EXPECT_TRUE(Exists(path));
    // The folder comes without a closing backslash, so one is put between the parts to rebuild the
    // path.
    EXPECT_EQ(GetModuleFolder() + L"\\" + GetFileNameOfPath(path), path);
    // A null name gives the handle of the program itself, so equal handles show that the path is
    // this program's and not just some existing .exe.
    EXPECT_EQ(GetModuleHandleW(path.c_str()), GetModuleHandleW(nullptr));
}

TEST(NameWithNumberTest, AppendsTheNumberInDecimal)
{
    EXPECT_EQ(NameWithNumber(L"Corvelnaut-CompareMapping", 3), L"Corvelnaut-CompareMapping3");
    EXPECT_EQ(NameWithNumber(L"slot", -12), L"slot-12");
    EXPECT_EQ(NameWithNumber(L"", 0), L"0");
}

TEST(TempFolderTest, IsAnExistingFolderEndingInABackslash)
{
    const std::wstring folder = GetTempFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), L'\\');
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    // Must precede the folder test: the error value has all bits set and would pass as a folder.
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

TEST(MakeUnusedTempFileNameTest, NamesAFileThatDoesNotExistAndCreatesNone)
{
    ScratchFolder scratch;
    const std::wstring name = MakeUnusedTempFileName(L"corvel", scratch.Path());
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(GetFolderOfPath(name), scratch.Path());
    // Looks at three characters only, so it holds whether or not the rest of "corvel" is kept.
    EXPECT_EQ(GetFileNameOfPath(name).substr(0, 3), L"cor");
    EXPECT_TRUE(EndsWith(name, L".tmp")) << testing::PrintToString(name);
    EXPECT_FALSE(Exists(name));
    WIN32_FIND_DATAW found;
    // The wildcard also finds a leftover under another name, which the check of the returned name
    // alone would miss.
    HANDLE search = FindFirstFileW(scratch.File(L"*.tmp").c_str(), &found);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "a file was left behind";
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
}

TEST(MakeUnusedTempFileNameTest, SkipsANameThatIsTaken)
{
    ScratchFolder scratch;
    srand(1234);
    const std::wstring first = MakeUnusedTempFileName(L"tst", scratch.Path());
    ASSERT_FALSE(first.empty());
    // The helper only proposes a name, so the file has to be written here to make it taken.
    ASSERT_TRUE(WriteFileBytes(first, "taken"));
    srand(1234);  // the same numbers again: the first one is now taken
    const std::wstring second = MakeUnusedTempFileName(L"tst", scratch.Path());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(second, first);
    EXPECT_FALSE(Exists(second));
}

TEST(MakeUnusedTempFileNameTest, GivesUpAfterTheTriesGiven)
{
    ScratchFolder scratch;
    srand(99);
    const std::wstring taken = MakeUnusedTempFileName(L"tst", scratch.Path(), 1);
    ASSERT_FALSE(taken.empty());
    ASSERT_TRUE(WriteFileBytes(taken, "taken"));
    srand(99);
    // With the same seed the single try meets the taken name again, and running out of tries gives
    // an empty name.
    EXPECT_EQ(L"", MakeUnusedTempFileName(L"tst", scratch.Path(), 1));
    srand(99);
    // A second try is enough, as only the first name of this sequence is taken.
    EXPECT_FALSE(MakeUnusedTempFileName(L"tst", scratch.Path(), 2).empty());
}

TEST(FullPathTest, ResolvesDotsAndSlashesWithoutTheFileSystem)
{
    struct Case
    {
        const wchar_t* path;
        const wchar_t* full;
    };
    // A ".." at the root stays there: "c:\a\..\..\..\b" reaches "c:\" after the first and remains
    // there for the other two. A closing slash is kept, and empty text does not become the current
    // folder.
    const Case cases[] = {
        {L"c:\\a\\b\\..\\c.txt", L"c:\\a\\c.txt"},
        {L"c:/a/./b/", L"c:\\a\\b\\"},
        {L"c:\\a\\..\\..\\..\\b", L"c:\\b"},
        {L"c:\\no such\\file", L"c:\\no such\\file"},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.full, GetFullPath(c.path)) << testing::PrintToString(std::wstring(c.path));
}

TEST(PathBelowTest, OnlyPathsInsideTheFolderAtAnyDepth)
{
    struct Case
    {
        const wchar_t* path;
        bool below;
    };
    // Paths are judged after resolving: "a\..\..\x" ends up as "c:\data\x", outside. "themes"
    // begins with the same letters as the folder, so a match has to end at a backslash.
    const Case cases[] = {
        {L"c:\\data\\theme\\a", true},
        {L"C:\\DATA\\Theme\\a\\b\\c.txt", true},
        {L"c:/data/theme/a", true},
        {L"c:\\data\\theme", false},
        {L"c:\\data\\theme\\", false},
        {L"c:\\data\\theme\\.", false},
        {L"c:\\data\\theme\\a\\..\\..\\x", false},
        {L"c:\\data\\themes\\a", false},
        {L"c:\\data", false},
        {L"d:\\data\\theme\\a", false},
        {L"", false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.below, IsPathBelow(c.path, L"c:\\data\\theme")) << testing::PrintToString(std::wstring(c.path));
        // A closing backslash on the folder must not change any answer.
        EXPECT_EQ(c.below, IsPathBelow(c.path, L"c:\\data\\theme\\")) << testing::PrintToString(std::wstring(c.path));
    }
}

// Any spelling of a file names that file (letter case, "..", a hard link, one held open
// without sharing for writing); another file, even of the same name elsewhere, is another.
// Files that cannot be opened are compared by their full paths.
TEST(SameFileTest, TheFileItselfByAnySpellingAndNothingElse)
{
    ScratchFolder folder;
    ASSERT_TRUE(CreateDirectoryW(folder.File(L"sub").c_str(), nullptr));
    const std::wstring file = folder.File(L"data.bin");
    ASSERT_TRUE(WriteFileBytes(file, "data"));
    ASSERT_TRUE(WriteFileBytes(folder.File(L"sub\\data.bin"), "data"));
    // All three files hold the same bytes, so comparing contents would wrongly match them.
    ASSERT_TRUE(WriteFileBytes(folder.File(L"other.bin"), "data"));
    ASSERT_TRUE(CreateHardLinkW(folder.File(L"link.bin").c_str(), file.c_str(), nullptr));
    // Held as the restricted mode holds its file: others may read it, not write it.
    HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // The link.bin row depends on the held file still being opened for comparison: by full paths
    // alone, the link would count as another file.
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    struct Case
    {
        std::wstring other;
        bool same;
    } cases[] = {
        {file, true},
        {folder.File(L"DATA.BIN"), true},
        {folder.File(L"sub\\..\\data.bin"), true},
        {folder.File(L"link.bin"), true},
        {folder.File(L"sub\\data.bin"), false},
        {folder.File(L"other.bin"), false},
        {folder.File(L"missing.bin"), false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.same, IsSameFile(file, c.other)) << testing::PrintToString(c.other);
        // The order of the arguments must not matter, also when only one of the files exists or is
        // held.
        EXPECT_EQ(c.same, IsSameFile(c.other, file)) << testing::PrintToString(c.other);
    }
    // Closed before the scratch folder goes away: the handle does not share deletion, so the file
    // could not be removed while held.
    CloseHandle(held);
    EXPECT_TRUE(IsSameFile(folder.File(L"missing.bin"), folder.File(L"sub\\..\\MISSING.bin")));
    EXPECT_FALSE(IsSameFile(folder.File(L"missing.bin"), folder.File(L"missing2.bin")));
    // Equal texts are not enough: an empty path names no file.
    EXPECT_FALSE(IsSameFile(L"", L""));
}

TEST(MakeUnusedTempFileNameTest, EmptyFolderMeansTheTemporaryFolder)
{
    const std::wstring name = MakeUnusedTempFileName(L"tst", L"");
    ASSERT_FALSE(name.empty());
    // The split drops the backslash that GetTempFolder ends with, so it is added back before
    // comparing.
    EXPECT_EQ(GetFolderOfPath(name) + L"\\", GetTempFolder());
}

TEST(ReadFileToStringTest, ReadsTheWholeFileWithCrLfAsLf)
{
    ScratchFolder scratch;
    struct Case
    {
        std::string stored;
        std::string read;
    };
    const Case cases[] = {
        {"a\r\nb\rc\n\r", "a\nb\rc\n\r"},
        {std::string("x\0\x1a" "y\r\n", 6), std::string("x\0\x1a" "y\n", 5)},  // zero and Ctrl+Z are data
        {"", ""},
    };
    for (const Case& c : cases)
    {
        const std::wstring path = scratch.File(L"case.txt");
        ASSERT_TRUE(WriteFileBytes(path, c.stored));
        EXPECT_EQ(ReadFileToString(path), c.read) << testing::PrintToString(c.stored);
    }
}

TEST(ReadFileToStringTest, ReadsAcrossBlockBoundaries)
{
    ScratchFolder scratch;
    // A CR LF pair split by the 1 MiB read block still becomes one LF.
    std::string stored(1048575, 'z');
    stored += "\r\n";
    // CR is the last byte of the first block and LF the first of the second. With these bytes the
    // file has 2097153, one more than two blocks, so the last 'y' is read alone in a third.
    stored += std::string(1048576, 'y');
    const std::wstring path = scratch.File(L"big.bin");
    ASSERT_TRUE(WriteFileBytes(path, stored));
    const std::string read = ReadFileToString(path);
    // Only the CR is lost. This has to hold before the lines below, since substr throws when it
    // starts past the end.
    ASSERT_EQ(read.size(), stored.size() - 1);
    EXPECT_EQ(read.substr(1048574, 3), "z\ny");
    EXPECT_EQ(read.back(), 'y');
}

TEST(ReadFileToStringTest, MissingFileGivesEmptyText)
{
    ScratchFolder scratch;
    // The result alone does not tell a missing file from an empty one.
    EXPECT_EQ(ReadFileToString(scratch.File(L"missing.txt")), "");
}
}
