// The view's open: the question for large files exactly above the threshold, the work copy
// made behind the progress dialog and gone when that copy is cancelled, read-only and
// missing files, and failures.
#include <windows.h>

#include <gtest/gtest.h>

#include "editor/core/files/BinDumpFile.h"
#include "editor/core/worker/BinDumpProgress.h"
#include "tests/editor/core/support/SaveTestSupport.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// Opens files through BinDumpFile_CL and checks the questions asked, the resulting state of the
// view and what becomes of the work copy. The fixture hooks m_PrepareWorker, which counts the
// workers, notes the path of the work copy and sets its chunk size; a count of zero therefore
// shows that no copy was begun. Answers for message boxes and the click in the progress dialog are
// queued before OpenFile, because it shows them before it returns.
const wchar_t LARGE_FILE_CAPTION[] = L"ユーザー確認 - Corvelnaut";

class OpenFileTest : public ViewWindowTest
{
protected:
    void SetUp() override
    {
        ViewWindowTest::SetUp();
        file.m_PrepareWorker = [this](BinDumpProgress_CL& worker) {
            ++workers;
            // Copied out because the tests look for this file after OpenFile has returned or the
            // document has closed.
            workCopy = worker.m_WorkCopyPath;
            // Read when the hook runs, so a test can still choose the chunk size after SetUp.
            worker.m_CopyChunkBytes = copyChunk;
        };
    }
    FileRead_CL& Source() { return view.action->GetDocument().GetSource(); }

    BinDumpFile_CL file{&view};
    const std::wstring path = folder.File(L"data.bin");
    std::wstring workCopy;
    int workers = 0;
    uint32_t copyChunk = 0;
};

struct ThresholdCase
{
    int64_t size;
    int answer;  // 0: no question may be asked
    // Direct means the source file itself is locked and used, with no work copy and no worker;
    // otherwise all three are the other way round.
    bool direct;
};

class OpenThreshold : public OpenFileTest, public testing::WithParamInterface<ThresholdCase>
{
};
}

TEST_P(OpenThreshold, OnlyFilesAboveTheThresholdMayOpenDirectly)
{
    const ThresholdCase& c = GetParam();
    // A sparse file has the full size without its bytes being written, which keeps these large
    // cases quick.
    ASSERT_TRUE(MakeSparseFile(path, c.size));
    MessageBoxRecorder boxes;
    if (c.answer)
        boxes.Expect(c.answer);

    ASSERT_EQ(file.OpenFile(path), S_OK);

    ASSERT_EQ(boxes.Boxes().size(), c.answer ? 1u : 0u);
    if (c.answer)
    {
        EXPECT_EQ(boxes.Boxes()[0].caption, LARGE_FILE_CAPTION);
        EXPECT_EQ(boxes.Boxes()[0].type, static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
        // Searching backwards from position 0 can only match at the start, so this tests the
        // beginning of the text and leaves the rest open.
        EXPECT_EQ(boxes.Boxes()[0].text.rfind(L"オープンするファイルのサイズが大きい為", 0), 0u);
    }
    EXPECT_EQ(view.action->GetSize(), c.size);
    EXPECT_EQ(Source().HasWorkCopy(), !c.direct);
    EXPECT_EQ(Source().IsLocked(), c.direct);
    EXPECT_EQ(workers, c.direct ? 0 : 1);
    EXPECT_EQ(view.action->GetFileName(), path);
    EXPECT_EQ(file.GetFilePath(), path);
    // The work copy belongs to the open document, so it can be expected to be gone only after the
    // close.
    view.action->Close();
    if (!c.direct)
    {
        EXPECT_FALSE(Exists(workCopy));
    }
}

// The threshold itself still counts as small: no question and a copy. One byte more brings the
// question, where Yes opens directly and No falls back to the copy.
INSTANTIATE_TEST_SUITE_P(Table, OpenThreshold,
                         testing::Values(ThresholdCase{BinDumpFile_CL::RESTRICTED_OPEN_THRESHOLD, 0, false},
                                         ThresholdCase{BinDumpFile_CL::RESTRICTED_OPEN_THRESHOLD + 1, IDYES, true},
                                         ThresholdCase{BinDumpFile_CL::RESTRICTED_OPEN_THRESHOLD + 1, IDNO, false}));

TEST_F(OpenFileTest, CancellingTheCopyLeavesNoWorkCopy)
{
    // With the 64 KiB chunks below, 1 GiB takes 16384 steps.
    ASSERT_TRUE(MakeSparseFile(path, int64_t(1) << 30));
    copyChunk = 64 * 1024;  // many small steps, so the cancel comes long before the end
    DialogDriver driver;
    driver.OnNextDialog([](DialogView& dialog) { dialog.Click(dialog.ItemByText(L"キャンセル")); });
    MessageBoxRecorder boxes;
    boxes.Expect(IDNO);  // no direct mode: copy it
    boxes.Expect(IDOK);

    EXPECT_EQ(file.OpenFile(path), HRESULT_FROM_WIN32(ERROR_REQUEST_ABORTED));

    EXPECT_EQ(driver.Done(), 1u);
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].text, L"ファイルのオープンをキャンセルしました。");
    EXPECT_EQ(boxes.Boxes()[1].caption, L"お知らせ");
    // With an empty path the next check would pass without proving anything.
    ASSERT_FALSE(workCopy.empty());
    EXPECT_FALSE(Exists(workCopy));
    EXPECT_FALSE(view.action->IsOpen());
    EXPECT_TRUE(file.GetFilePath().empty());
}

TEST_F(OpenFileTest, AMissingFileIsReported)
{
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    EXPECT_EQ(file.OpenFile(folder.File(L"missing.bin")), E_FAIL);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"ファイルが存在しません。");
    EXPECT_EQ(boxes.Boxes()[0].caption, L"エラー");
    EXPECT_EQ(boxes.Boxes()[0].owner, parent.Window());
    EXPECT_TRUE(file.GetFilePath().empty());
}

TEST_F(OpenFileTest, AReadOnlyFileOpensOnlyWhenTheUserAgrees)
{
    ASSERT_TRUE(WriteFileBytes(path, "abc"));
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    {
        MessageBoxRecorder boxes;
        boxes.Expect(IDNO);
        // Declining is not a failure: the result is S_OK with nothing opened, so only IsOpen tells
        // the two answers apart.
        EXPECT_EQ(file.OpenFile(path), S_OK);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].caption, L"確認");
        EXPECT_FALSE(view.action->IsOpen());
        EXPECT_EQ(workers, 0);
        EXPECT_TRUE(file.GetFilePath().empty());
    }
    {
        // A recorder of its own for the second attempt, apart from the boxes of the first.
        MessageBoxRecorder boxes;
        boxes.Expect(IDYES);
        EXPECT_EQ(file.OpenFile(path), S_OK);
        EXPECT_TRUE(view.action->IsOpen());
        EXPECT_EQ(view.Bytes(), "abc");
    }
    view.action->Close();
    // The work copy of a read-only file must still go when the document closes.
    EXPECT_FALSE(Exists(workCopy));
    // Windows refuses to delete a read-only file, so the attribute is cleared for the folder's
    // cleanup.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(OpenFileTest, AFileThatCannotBeReadIsReportedAndStillRemembered)
{
    ASSERT_TRUE(WriteFileBytes(path, "abc"));
    // Share mode 0 makes any other open of the file fail with a sharing violation while this
    // handle exists.
    HANDLE exclusive = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);

    EXPECT_EQ(file.OpenFile(path), HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION));

    // Closed before the assertions, since a failing ASSERT returns at once and would leave the
    // handle open.
    CloseHandle(exclusive);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, L"エラーが発生しました");
    EXPECT_FALSE(view.action->IsOpen());
    // Unlike a missing file or a declined question, this failure keeps the path.
    EXPECT_EQ(file.GetFilePath(), path);
    EXPECT_EQ(workers, 0);
}
