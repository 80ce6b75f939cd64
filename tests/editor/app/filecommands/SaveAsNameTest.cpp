// The name and folder save-as proposes: the first free "新しいファイル<n>" with the document's
// extension, and the folder last chosen (the Desktop before any).
#include <windows.h>

#include <gtest/gtest.h>

#include <shlobj.h>

#include <string>
#include <vector>

#include "editor/app/filecommands/SaveAsName.h"
#include "library/settings/Inifile.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ScratchSettings.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// Fills a scratch folder with the names a case calls taken, then compares the proposal of
// ProposeSaveAsName with the expected one. The remaining tests cover the end of the number range
// and the folder kept in the settings between StoreSaveAsFolder and LoadSaveAsFolder.
struct NameCase
{
    const wchar_t* documentName;
    std::vector<const wchar_t*> existing;  // files already in the folder
    const wchar_t* expected;
};

class SaveAsNameTable : public testing::TestWithParam<NameCase>
{
};
}

TEST_P(SaveAsNameTable, TakesTheFirstFreeNumberWithTheDocumentsExtension)
{
    const NameCase& c = GetParam();
    ScratchFolder folder;
    // Empty files are enough, since only their names count.
    for (const wchar_t* name : c.existing)
        ASSERT_TRUE(WriteFileBytes(folder.File(name), ""));
    EXPECT_EQ(ProposeSaveAsName(folder.Path(), c.documentName), c.expected) << Utf8(c.documentName);
}

// Gaps are filled: with 1 and 3 taken the answer is 2. The number in an untitled name plays no
// part, only the last extension is kept (.gz of data.tar.gz), and a taken 1.bin does not block
// 1.gz. Without an extension .bin is used.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveAsNameTable,
    testing::Values(NameCase{L"無題(1)", {}, L"新しいファイル1.bin"},
                    NameCase{L"無題(3)", {L"新しいファイル1.bin"}, L"新しいファイル2.bin"},
                    NameCase{L"無題(1)", {L"新しいファイル1.bin", L"新しいファイル3.bin"}, L"新しいファイル2.bin"},
                    NameCase{L"data.tar.gz", {L"新しいファイル1.bin"}, L"新しいファイル1.gz"},
                    NameCase{L"name ends in a dot.", {}, L"新しいファイル1."},
                    NameCase{L"データ.テキスト", {}, L"新しいファイル1.テキスト"},
                    NameCase{L"", {}, L"新しいファイル1.bin"}));

TEST(SaveAsNameTest, WhenEveryNumberIsTakenTheLastIsProposed)
{
    ScratchFolder folder;
    // Takes 1 to 1000, so the name expected below belongs to an existing file.
    for (int number = 1; number <= SAVE_AS_NAME_NUMBERS; ++number)
        ASSERT_TRUE(WriteFileBytes(folder.File(L"新しいファイル" + std::to_wstring(number) + L".bin"), ""));
    EXPECT_EQ(ProposeSaveAsName(folder.Path(), L"a.bin"), L"新しいファイル1000.bin");
}

TEST(SaveAsNameTest, TheFolderIsTheDesktopUntilOneWasChosen)
{
    ScratchSettings settings;
    wchar_t desktop[MAX_PATH] = L"";
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_DESKTOP, nullptr, SHGFP_TYPE_CURRENT, desktop)));
    EXPECT_EQ(LoadSaveAsFolder(), desktop);

    // Given a whole file path, it must keep the folder alone. The setting is also read directly,
    // which fixes the section and key it is stored under.
    StoreSaveAsFolder(L"C:\\作業 フォルダ\\sub\\保存.bin");
    EXPECT_EQ(LoadSaveAsFolder(), L"C:\\作業 フォルダ\\sub");
    EXPECT_EQ(g_Inifile.GetString(L"APP_INFO", L"name_save_path", L""), L"C:\\作業 フォルダ\\sub");
}
