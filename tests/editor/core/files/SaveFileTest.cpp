// The view's save through the editing worker behind its progress dialog: the read-only
// refusal, a save that works, and the two messages of one that fails.
#include <windows.h>

#include <gtest/gtest.h>

#include "editor/core/files/BinDumpFile.h"
#include "editor/core/worker/BinDumpProgress.h"
#include "editor/core/files/SaveToFile.h"
#include "tests/editor/core/support/SaveTestSupport.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
// Saves an edited document with BinDumpFile_CL::SaveFile and checks the file, the modified state
// and the messages. SetUp writes "before", opens it and inserts "edited " at the start, so a
// completed save gives "edited before" and a refused one leaves "before". The m_PrepareWorker hook
// serves to show whether a worker was started, or to swap the worker's write function for one that
// fails.
class SaveFileTest : public ViewWindowTest
{
protected:
    void SetUp() override
    {
        ViewWindowTest::SetUp();
        ASSERT_TRUE(WriteFileBytes(path, "before"));
        ASSERT_EQ(OpenDocument(view, folder, path, false), S_OK);
        MemoryEditor_CL& document = view.action->GetDocument();
        document.BeginGroup(0);
        // Seven bytes: the word and its space, without the terminating zero.
        document.InsertBytes(0, "edited ", 7);
    }

    BinDumpFile_CL file{&view};
    const std::wstring path = folder.File(L"data.bin");
};
}

TEST_F(SaveFileTest, AReadOnlyFileIsRefusedBeforeAnythingIsWritten)
{
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    bool workerRan = false;
    file.m_PrepareWorker = [&](BinDumpProgress_CL&) { workerRan = true; };
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);

    EXPECT_EQ(file.SaveFile(path), E_FAIL);

    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, L"読み込み専用ファイルです。このファイルには書き込めません。");
    EXPECT_EQ(boxes.Boxes()[0].caption, L"エラー");
    EXPECT_FALSE(workerRan);
    EXPECT_EQ(ReadFileBytes(path), "before");
    // No temporary copy may be left beside the file, since the refusal comes before any writing.
    EXPECT_TRUE(FilesIn(folder.Path(), L"Cor*.tmp").empty());
    EXPECT_TRUE(view.action->IsModified());
    // Cleared again because Windows does not delete read-only files.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(SaveFileTest, SavesThroughTheWorkerWithABackup)
{
    view.m_BackupGenerations = 2;
    int voices = 0;
    DWORD voiceThread = 0;
    file.m_PlaySaveVoice = [&] {
        ++voices;
        // Written on the worker's thread and read only after SaveFile has returned.
        voiceThread = GetCurrentThreadId();
    };

    EXPECT_EQ(file.SaveFile(path), S_OK);

    EXPECT_EQ(ReadFileBytes(path), "edited before");
    EXPECT_EQ(ReadFileBytes(BackupFileName(path, 1)), "before");
    EXPECT_FALSE(view.action->IsModified());
    EXPECT_EQ(voices, 1);
    // The save job plays it on its worker, not on the user-interface thread.
    EXPECT_NE(voiceThread, GetCurrentThreadId());
}

TEST_F(SaveFileTest, AFailedSaveIsReportedByTheJobAndWithTheSystemText)
{
    file.m_PrepareWorker = [](BinDumpProgress_CL& worker) {
        worker.m_SaveIo.writeFile = [](HANDLE, const void*, DWORD, DWORD*) -> BOOL {
            // The error has to be set before returning FALSE, as it is the one that SaveFile's
            // result and the second message carry.
            SetLastError(ERROR_DISK_FULL);
            return FALSE;
        };
    };
    MessageBoxRecorder boxes;
    boxes.Expect(IDOK);
    // Two boxes in a fixed order: first the job's own message, then the one with the system's
    // text.
    boxes.Expect(IDOK);

    EXPECT_EQ(file.SaveFile(path), HRESULT_FROM_WIN32(ERROR_DISK_FULL));

    const std::vector<RecordedMessageBox> shown = boxes.Boxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text.rfind(L"ファイルの保存に失敗しました。", 0), 0u);
    EXPECT_EQ(shown[0].owner, parent.Window());
    EXPECT_EQ(shown[1].caption, L"エラーが発生しました");
    // ERROR_DISK_FULL is 112, or 0x70, which HRESULT_FROM_WIN32 turns into 0x80070070.
    EXPECT_NE(shown[1].text.find(L"0x80070070"), std::wstring::npos) << Utf8(shown[1].text);
    // The edits still count as unsaved after the failure, so the document is not taken for saved.
    EXPECT_TRUE(view.action->IsModified());
}
