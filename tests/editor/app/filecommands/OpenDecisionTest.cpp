// Where an opened file goes: the decision table over real paths (a file, one with spaces and
// Japanese characters, a missing one, a folder), the editor that has the file found through
// the registry and raised, a new editor started with the path as one argument, and failures
// to start one reported.
#include <windows.h>

#include <gtest/gtest.h>

#include <shellapi.h>

#include <string>

#include "editor/app/filecommands/NewEditorProcess.h"
#include "editor/app/filecommands/OpenDecision.h"
#include "editor/app/registry/SharedMemoryManager2.h"
#include "library/text/PathHelpers.h"
#include "tests/support/HelperProcess.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestRegistryNames.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
enum class Path
{
    File,
    SpacedJapanese,
    Missing,
    Folder,
};

// One row of the table. The two flags go straight to DecideOpen, so no row needs a running editor.
// The path is only a kind, because the scratch folder it lies in does not exist until the fixture
// is built.
struct OpenCase
{
    Path path;
    bool heldByEditor;
    bool documentHeld;
    OpenStep_EN expected;
    const wchar_t* caption;  // of the report of a refused path; null: no report
};

class OpenDecisionTable : public testing::TestWithParam<OpenCase>
{
protected:
    // Only composes a name; SetUp decides what exists under it. The return after the switch serves
    // values outside the enumeration.
    std::wstring PathOf(Path path) const
    {
        switch (path)
        {
        case Path::File:
            return folder.File(L"data.bin");
        case Path::SpacedJapanese:
            return folder.File(L"データ ファイル (1).bin");
        case Path::Missing:
            return folder.File(L"missing.bin");
        case Path::Folder:
            return folder.File(L"sub folder");
        }
        return std::wstring();
    }
    void SetUp() override
    {
        // Missing is deliberately not created here. A failed assertion in SetUp keeps the test
        // body from running on a half-built folder.
        ASSERT_TRUE(WriteFileBytes(PathOf(Path::File), "x"));
        ASSERT_TRUE(WriteFileBytes(PathOf(Path::SpacedJapanese), "y"));
        ASSERT_TRUE(CreateDirectoryW(PathOf(Path::Folder).c_str(), nullptr));
    }

    ScratchFolder folder;
};
}

TEST_P(OpenDecisionTable, DecidesAndReportsARefusal)
{
    const OpenCase& c = GetParam();
    const OpenablePath_ST path = CheckOpenable(PathOf(c.path));
    EXPECT_EQ(DecideOpen(c.heldByEditor, c.documentHeld, path), c.expected);

    // Rows that are not refused carry a null caption, which must not reach the caption comparison
    // below.
    if (c.expected != OpenStep_EN::Refuse)
        return;
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    TestParentWindow owner;
    ReportUnopenable(owner.Window(), path);
    // Fatal, because the next line indexes the first box.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const RecordedMessageBox box = boxes.Boxes()[0];
    EXPECT_EQ(box.owner, owner.Window());
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    // A missing file has a fixed sentence. Other refusals must show an error code: 0x8007 begins
    // every HRESULT made from a Win32 error, for instance 0x80070005 for error 5, so the last four
    // digits are left open.
    if (c.path == Path::Missing)
        EXPECT_EQ(box.text, L"ファイルが存在しません。");
    else
        EXPECT_NE(box.text.find(L"(0x8007"), std::wstring::npos) << Utf8(box.text);
}

// Being held by an editor outranks the rest: the last row sets both flags and still expects
// RaiseHolder. The path's own state matters only in the middle group, where File gives
// StartNewEditor and Missing gives Refuse.
INSTANTIATE_TEST_SUITE_P(
    Table, OpenDecisionTable,
    testing::Values(
        // This editor holds nothing: it opens the path itself, and its dump view reports what fails.
        OpenCase{Path::File, false, false, OpenStep_EN::OpenHere, nullptr},
        OpenCase{Path::SpacedJapanese, false, false, OpenStep_EN::OpenHere, nullptr},
        OpenCase{Path::Missing, false, false, OpenStep_EN::OpenHere, nullptr},
        OpenCase{Path::Folder, false, false, OpenStep_EN::OpenHere, nullptr},
        // It holds a document (open, or untitled with edits): a new editor, for a file it can open.
        OpenCase{Path::File, false, true, OpenStep_EN::StartNewEditor, nullptr},
        OpenCase{Path::SpacedJapanese, false, true, OpenStep_EN::StartNewEditor, nullptr},
        OpenCase{Path::Missing, false, true, OpenStep_EN::Refuse, L"エラー"},
        OpenCase{Path::Folder, false, true, OpenStep_EN::Refuse, L"エラーが発生しました"},
        // An editor has the file (this one too): that editor comes to the front.
        OpenCase{Path::File, true, false, OpenStep_EN::RaiseHolder, nullptr},
        OpenCase{Path::SpacedJapanese, true, true, OpenStep_EN::RaiseHolder, nullptr}));

namespace
{
// The stand-in of a running editor: a process holding a record of the test's registry with
// a window and a path.
class EditorStandIn : public HelperProcess
{
public:
    EditorStandIn(const TestRegistryNames& names, const std::wstring& recordFile, const std::wstring& path)
        : HelperProcess(names.prefix)
    {
        Start(L"\"" + ProgramBesideTest(L"editor_app_filecommands_standin.exe") + L"\" receiver " + names.mapping +
              L" " + names.mutex + L" " + ReadyName() + L" " + QuitName() + L" \"" + recordFile + L"\" \"" + path +
              L"\"");
    }
};

using OpenElsewhereTest = WindowTest;
}

TEST_F(OpenElsewhereTest, TheEditorThatHasTheFileIsFoundWhateverTheCaseAndRaised)
{
    ScratchFolder folder;
    TestRegistryNames names;
    const std::wstring path = folder.File(L"データ ファイル.bin");
    ASSERT_TRUE(WriteFileBytes(path, "x"));
    EditorStandIn other(names, folder.File(L"record.txt"), path);
    ASSERT_TRUE(other.WaitReady());

    SharedMemoryManager2_CL registry(names.mapping.c_str(), names.mutex.c_str());
    ASSERT_NE(registry.OpenWithoutSlot(), nullptr);
    std::wstring shouted = path;
    // Converts the buffer in place. The Japanese characters have no case, so it is the Latin
    // letters that change, such as .bin to .BIN.
    CharUpperW(&shouted[0]);
    const InstanceRecord_ST* record = FindOpenRecord(*registry.Registry(), shouted);
    ASSERT_NE(record, nullptr);
    // A path nobody holds must give null; otherwise a lookup that returned the first record for
    // everything would pass.
    EXPECT_EQ(FindOpenRecord(*registry.Registry(), folder.File(L"other.bin")), nullptr);

    const HWND holder = RecordWindow(*record);
    // Minimized first so that raising leaves a visible trace. The window belongs to another
    // process, so both changes of state are waited for rather than read at once.
    ShowWindow(holder, SW_MINIMIZE);
    ASSERT_TRUE(PumpUntil([&] { return IsIconic(holder) != FALSE; }));
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    RaiseHolder(holder);

    EXPECT_TRUE(PumpUntil([&] { return !IsIconic(holder); }));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].owner, holder);
    EXPECT_EQ(boxes.Boxes()[0].text, L"既にオープンされています。");
    EXPECT_EQ(boxes.Boxes()[0].caption, L"Corvelnaut");
    EXPECT_EQ(boxes.Boxes()[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(other.Quit(), 0);
}

TEST(NewEditorTest, TheNewEditorGetsThePathAsOneArgument)
{
    ScratchFolder folder;
    const std::wstring path = folder.File(L"データ ファイル (2).bin");
    const std::wstring program = ProgramBesideTest(L"editor_app_filecommands_standin.exe");
    const std::wstring recorded = GetFolderOfPath(program) + L"\\commandline.txt";
    DeleteFileW(recorded.c_str());

    ASSERT_EQ(StartEditorForFile(nullptr, program, path), S_OK);

    ASSERT_TRUE(PumpUntil([&] { return GetFileAttributesW(recorded.c_str()) != INVALID_FILE_ATTRIBUTES; }, 20000));
    std::string bytes;
    // The file can exist before its contents do, so a second wait reads it until something comes
    // back.
    ASSERT_TRUE(PumpUntil([&] { return !(bytes = ReadFileBytes(recorded)).empty(); }));
    // The file holds raw UTF-16, two bytes a character: 80 bytes make a line of 40. The length is
    // passed because the bytes need no terminator.
    const std::wstring line(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(line.c_str(), &argc);
    ASSERT_NE(argv, nullptr);
    // The program and the path, nothing more. Unquoted, the file name alone would split at its two
    // spaces into three arguments.
    ASSERT_EQ(argc, 2) << Utf8(line);
    EXPECT_EQ(std::wstring(argv[1]), path);
    // CommandLineToArgvW returns the array and its strings as one block, so a single LocalFree
    // releases them all.
    LocalFree(argv);
    DeleteFileW(recorded.c_str());
}

TEST(NewEditorTest, AnEditorThatCannotStartIsReported)
{
    ScratchFolder folder;
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    TestParentWindow owner;

    // The scratch folder is new, so no program of this name can be there. The document is not
    // created either: the start fails before anyone could open it.
    const HRESULT result = StartEditorForFile(owner.Window(), folder.File(L"no such editor.exe"), folder.File(L"a.bin"));

    EXPECT_TRUE(FAILED(result));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].owner, owner.Window());
    EXPECT_EQ(boxes.Boxes()[0].caption, L"エラーが発生しました");
    // Searching backwards from position 0 can only match at the front, so this tests the beginning
    // of the text and leaves what follows the line break open.
    EXPECT_EQ(boxes.Boxes()[0].text.rfind(L"新しいCorvelnautを起動できませんでした。\r\n", 0), 0u)
        << Utf8(boxes.Boxes()[0].text);
}
