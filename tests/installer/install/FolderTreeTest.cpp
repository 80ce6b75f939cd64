// Deleting a theme folder tree and moving an unpacked theme into place, with the copy that
// stands in for a move the system refuses.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "installer/install/FolderTree.h"
#include "tests/installer/InstallerTestFiles.h"
#include "tests/support/FolderLinks.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WindowTestHelpers.h"

using namespace installertest;

namespace
{
// A theme-like tree: files at two depths, an empty folder and Japanese names.
void MakeTree(const std::wstring& folder)
{
    // An ASSERT_ in this void helper ends the helper and not the calling test, so a step that
    // fails here shows up later as a tree that differs from TREE. Parents come before children
    // because CreateDirectoryW makes just the last folder of a path.
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((folder + L"\\画像").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((folder + L"\\画像\\空").c_str(), nullptr));
    ASSERT_TRUE(WriteFileBytes(folder + L"\\theme.json", "{}"));
    // CopiesToAnotherVolume calls TestBytes with the same three arguments to check the copied
    // picture, so the two calls have to change together.
    ASSERT_TRUE(WriteFileBytes(folder + L"\\画像\\春.png", TestBytes(70000, 3, false)));
}

// What ListTree gives for MakeTree's folder: paths relative to it, folders marked by a trailing
// backslash and listed before their contents. The tests compare whole vectors, so an added,
// missing or reordered entry fails them.
const std::vector<std::wstring> TREE = {L"theme.json", L"画像\\", L"画像\\春.png", L"画像\\空\\"};
}

TEST(DeleteFolderTree, DeletesTheWholeTree)
{
    ScratchFolder scratch;
    const std::wstring tree = scratch.File(L"テーマ");
    MakeTree(tree);
    // Proves the tree was really built; otherwise a deletion that found nothing to do could pass
    // for a good one.
    ASSERT_EQ(TREE, ListTree(tree));
    EXPECT_EQ(S_OK, DeleteFolderTree(tree));
    EXPECT_FALSE(FileExists(tree));
    // Deleting a tree that is already gone is an error and not a quiet success.
    // CanDeleteFolderTree reports a missing folder with ERROR_FILE_NOT_FOUND instead, so the two
    // codes are not interchangeable.
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), DeleteFolderTree(tree));
}

TEST(DeleteFolderTree, ReadOnlyFileFailsTheDeletionAndStays)
{
    ScratchFolder scratch;
    const std::wstring tree = scratch.File(L"theme");
    MakeTree(tree);
    // Windows refuses to delete a file with this attribute and reports access denied, whose
    // HRESULT form is E_ACCESSDENIED. The file lies one folder down, so the failure has to travel
    // up from the nested level to the caller.
    ASSERT_TRUE(SetFileAttributesW((tree + L"\\画像\\春.png").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(E_ACCESSDENIED, DeleteFolderTree(tree));
    EXPECT_TRUE(FileExists(tree + L"\\画像\\春.png"));
    // The attribute is cleared before the scratch folder goes out of scope, since it would block a
    // plain deletion of the file there too.
    SetFileAttributesW((tree + L"\\画像\\春.png").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(DeleteFolderTree, LinkedFoldersAreRemovedAsLinksNotEmptied)
{
    ScratchFolder scratch;
    const std::wstring elsewhere = scratch.File(L"elsewhere");
    MakeTree(elsewhere);
    const std::wstring tree = scratch.File(L"theme");
    ASSERT_TRUE(CreateDirectoryW(tree.c_str(), nullptr));
    // Declared after scratch, so it is destroyed first, while the folders the links stand in still
    // exist.
    FolderLinks links;
    ASSERT_TRUE(links.Make(tree + L"\\inside", elsewhere));
    // The second link is itself the root handed to DeleteFolderTree, while the first is met during
    // the walk. A check made just for child entries would miss this one.
    ASSERT_TRUE(links.Make(scratch.File(L"linked theme"), elsewhere));

    // The results are left unchecked here; what counts is that the tree behind both links is
    // complete afterwards.
    DeleteFolderTree(tree);
    DeleteFolderTree(scratch.File(L"linked theme"));
    EXPECT_EQ(TREE, ListTree(elsewhere)) << "a link was followed";
}

TEST(CanDeleteFolderTree, FindsWhatWouldStopTheDeletionAndDeletesNothing)
{
    struct Case
    {
        const char* name;
        const wchar_t* readOnly;  // relative to the tree; nullptr for none
        const wchar_t* held;      // a file another handle holds without sharing deletion
        HRESULT expected;
    };
    // The read-only case sets an attribute on a nested file, the held case opens a file at the top
    // level. Each must give the code the real deletion would meet, so that a caller can learn of
    // it before anything is lost.
    const Case cases[] = {
        {"nothing in the way", nullptr, nullptr, S_OK},
        {"a read-only file", L"画像\\春.png", nullptr, E_ACCESSDENIED},
        {"a file held open", nullptr, L"theme.json", HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        const std::wstring tree = scratch.File(L"theme");
        MakeTree(tree);
        if (c.readOnly)
        {
            ASSERT_TRUE(SetFileAttributesW((tree + L"\\" + c.readOnly).c_str(), FILE_ATTRIBUTE_READONLY));
        }
        // The handle shares reading but not deletion, so a request for delete access to theme.json
        // fails with ERROR_SHARING_VIOLATION. It has to stay open across the call below.
        HANDLE held = c.held ? CreateFileW((tree + L"\\" + c.held).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, 0, nullptr)
                             : INVALID_HANDLE_VALUE;
        EXPECT_EQ(c.expected, CanDeleteFolderTree(tree));
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        // Holds for the S_OK case as well: even when nothing stands in the way, the check leaves
        // the deleting to DeleteFolderTree.
        EXPECT_EQ(TREE, ListTree(tree));
        if (c.readOnly)
            SetFileAttributesW((tree + L"\\" + c.readOnly).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    // A linked folder is removed as a link: what lies behind it does not count.
    ScratchFolder scratch;
    const std::wstring elsewhere = scratch.File(L"elsewhere");
    MakeTree(elsewhere);
    // The same attribute that gives E_ACCESSDENIED in the table above, but on a file reached just
    // through the link, so the expected answer turns to S_OK.
    ASSERT_TRUE(SetFileAttributesW((elsewhere + L"\\theme.json").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(CreateDirectoryW(scratch.File(L"theme").c_str(), nullptr));
    FolderLinks links;
    ASSERT_TRUE(links.Make(scratch.File(L"theme\\inside"), elsewhere));
    EXPECT_EQ(S_OK, CanDeleteFolderTree(scratch.File(L"theme")));
    SetFileAttributesW((elsewhere + L"\\theme.json").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), CanDeleteFolderTree(scratch.File(L"gone")));
}

TEST(MoveOrCopyFolder, MovesWithinAVolume)
{
    ScratchFolder scratch;
    MakeTree(scratch.File(L"unpacked"));
    ASSERT_EQ(S_OK, MoveOrCopyFolder(scratch.File(L"unpacked"), scratch.File(L"theme")));
    EXPECT_EQ(TREE, ListTree(scratch.File(L"theme")));
    // A move takes the source away, unlike the copy to another volume, which leaves it in place.
    EXPECT_FALSE(FileExists(scratch.File(L"unpacked")));
}

TEST(MoveOrCopyFolder, CopiesToAnotherVolume)
{
    OtherVolumeFolder other;
    ASSERT_TRUE(other.Made());
    ScratchFolder scratch;
    MakeTree(scratch.File(L"unpacked"));
    // Windows refuses a folder's move to another volume with ERROR_NOT_SAME_DEVICE; Wine says
    // ERROR_ACCESS_DENIED. Either way the folder is copied.
    ASSERT_FALSE(MoveFileW(scratch.File(L"unpacked").c_str(), other.File(L"probe").c_str()));
    // Read straight after the refused move, before another system call can overwrite the thread's
    // last error.
    const DWORD refused = GetLastError();
    ASSERT_TRUE(refused == ERROR_NOT_SAME_DEVICE || refused == ERROR_ACCESS_DENIED) << refused;

    ASSERT_EQ(S_OK, MoveOrCopyFolder(scratch.File(L"unpacked"), other.File(L"theme")));
    EXPECT_EQ(TREE, ListTree(other.File(L"theme")));
    // TREE holds names and no contents, so the copied bytes are compared separately; the 70000
    // byte picture would show a copy that stopped part way.
    EXPECT_EQ(TestBytes(70000, 3, false), ReadFileBytes(other.File(L"theme\\画像\\春.png")));
    EXPECT_EQ(TREE, ListTree(scratch.File(L"unpacked"))) << "a copy leaves the folder for its owner to remove";
}

TEST(MoveOrCopyFolder, OtherFailuresAreLoggedAndMoveNothing)
{
    LogCapture log;
    ScratchFolder scratch;
    MakeTree(scratch.File(L"unpacked"));
    struct Case
    {
        const wchar_t* target;
        DWORD error;
    };
    // The folder exists and is empty, so the first case collides with it and the last check can
    // tell whether anything was put inside.
    ASSERT_TRUE(CreateDirectoryW(scratch.File(L"taken").c_str(), nullptr));
    // Neither code is one of the two refusals that lead to a copy, so both must come back to the
    // caller as they are. ERROR_ALREADY_EXISTS is 183 and ERROR_PATH_NOT_FOUND is 3, which makes
    // the expected log lines "エラーコード = 183" and "エラーコード = 3".
    const Case cases[] = {
        {L"taken", ERROR_ALREADY_EXISTS},
        {L"no such folder\\theme", ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(HRESULT_FROM_WIN32(c.error), MoveOrCopyFolder(scratch.File(L"unpacked"), scratch.File(c.target)));
        // One log serves both cases, so the newest message is the one that belongs to the call
        // just made.
        EXPECT_EQ(L"エラーコード = " + std::to_wstring(c.error), log.Messages().back());
    }
    EXPECT_EQ(TREE, ListTree(scratch.File(L"unpacked")));
    EXPECT_TRUE(ListTree(scratch.File(L"taken")).empty());
}

TEST(MoveOrCopyFolder, CopyThatFailsLeavesNoHalfTheme)
{
    OtherVolumeFolder other;
    ASSERT_TRUE(other.Made());
    ScratchFolder scratch;
    MakeTree(scratch.File(L"unpacked"));
    // A file that cannot be read while this handle holds it.
    HANDLE held = CreateFileW(scratch.File(L"unpacked\\画像\\春.png").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
    // A share mode of 0 lets nobody else open the file while the handle lives. The test depends on
    // that, so a failed open must stop it here.
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    LogCapture log;
    // Just failure is asked for, not a particular code. The target is on the other volume, so this
    // takes the copying path and fails at the held picture.
    EXPECT_NE(S_OK, MoveOrCopyFolder(scratch.File(L"unpacked"), other.File(L"theme")));
    CloseHandle(held);
    // Files copied before the failure must be taken away again, together with the target folder,
    // or a later look at the themes would find an incomplete one.
    EXPECT_FALSE(FileExists(other.File(L"theme")));
    ASSERT_FALSE(log.Messages().empty());
    // A position of 0 means the message begins with this text; the number after it is left open,
    // as the result code was.
    EXPECT_EQ(0u, log.Messages().back().find(L"エラーコード = ")) << Utf8(log.Messages().back());
}
