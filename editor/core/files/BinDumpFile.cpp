/*
 * Opens a file into the document and saves the document back, asking the user where a choice is
 * needed. Opening checks the attributes and size, then either fills a temporary work copy on a
 * BinDumpProgress_CL worker or goes direct, and finally hands the paths to the executor's Open.
 * Saving configures the same kind of worker and runs the save command on it. The window and the
 * executor are both reached through the view pointer, which is not owned and must stay valid for
 * as long as this object is used.
 */
#include "editor/core/files/BinDumpFile.h"

#include "editor/core/executor/BinDumpAction.h"
#include "editor/core/files/FileCopy.h"
#include "editor/core/viewmodel/BinDumpModel.h"
#include "editor/core/worker/BinDumpProgress.h"
#include "editor/core/executor/CommandIds.h"
#include "editor/core/document/FileHandle.h"
#include "library/log/LogFile.h"
#include "library/text/PathHelpers.h"
#include "library/windows/UserMessage.h"

namespace
{
const wchar_t WORK_COPY_PREFIX[] = L"CorvelnautTmp";
const wchar_t OPEN_TITLE[] = L"ファイル読み込み中 - Corvelnaut";
const wchar_t SAVE_TITLE[] = L"ファイルの保存中 - Corvelnaut";
const wchar_t CAPTION_ERROR[] = L"エラー";
const wchar_t CAPTION_FAILURE[] = L"エラーが発生しました";
const wchar_t NO_FILE_TEXT[] = L"ファイルが存在しません。";
const wchar_t READ_ONLY_QUESTION[] =
    L"このファイルは読み込み専用ファイルです。上書きで保存する事はできませんが開きますか？";
const wchar_t READ_ONLY_CAPTION[] = L"確認";
const wchar_t LARGE_FILE_QUESTION[] =
    L"オープンするファイルのサイズが大きい為、読み込みに時間がかかります。ファイルの編集に制限をかける事で、"
    L"素早くファイルをオープンする事が可能です。編集操作に制限をかけてオープンしますか？\r\n\r\n"
    L">>> 制限される編集操作 <<<\r\n"
    L"　・ファイル保存後にCTRL+Zでの戻す操作ができない。\r\n"
    L"　・ファイルが書き込み禁止のロック状態でオープンされる。";
const wchar_t LARGE_FILE_CAPTION[] = L"ユーザー確認 - Corvelnaut";
const wchar_t OPEN_CANCELLED_TEXT[] = L"ファイルのオープンをキャンセルしました。";
const wchar_t CAPTION_NOTICE[] = L"お知らせ";
const wchar_t SAVE_READ_ONLY_TEXT[] = L"読み込み専用ファイルです。このファイルには書き込めません。";
const int WORK_COPY_TRIES = 100;

// Shares reading, writing and deleting, so that a file another program holds open can still be
// measured. *size is set only on success.
HRESULT ReadFileSize(const std::wstring& path, int64_t* size)
{
    FileHandle_CL file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        return FileHandle_CL::LastErrorResult(ERROR_OPEN_FAILED);
    LARGE_INTEGER large = {};
    if (!GetFileSizeEx(file.Get(), &large))
        return FileHandle_CL::LastErrorResult(ERROR_READ_FAULT);
    *size = large.QuadPart;
    return S_OK;
}

// Picks a work-copy name and creates the file at once: editors started together draw the same
// random names, and a name that was merely free a moment ago could be taken by another editor,
// whose copy would then overwrite this document's work copy (which it shares for writing).
std::wstring ReserveWorkCopy()
{
    return CreateUnusedFile(WORK_COPY_TRIES,
                            [](int) { return MakeUnusedTempFileName(WORK_COPY_PREFIX, std::wstring()); });
}
}

BinDumpFile_CL::BinDumpFile_CL(BinDumpModel_CL* view) : m_pView(view)
{
}

HWND BinDumpFile_CL::ViewWindow() const
{
    return m_pView->GetViewWindow();
}

void BinDumpFile_CL::ShowFailure(HRESULT result) const
{
    const std::wstring text = GetSystemErrorTextWithCode(static_cast<DWORD>(result));
    ShowMessageBox(ViewWindow(), text.c_str(), CAPTION_FAILURE, MB_OK | MB_ICONWARNING);
}

HRESULT BinDumpFile_CL::OpenFile(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
    {
        ShowMessageBox(ViewWindow(), NO_FILE_TEXT, CAPTION_ERROR, MB_OK | MB_ICONWARNING);
        return E_FAIL;
    }
    // Declining counts as success, so S_OK alone does not tell the caller that a document was
    // opened; m_FilePath keeps its former value.
    if ((attributes & FILE_ATTRIBUTE_READONLY) &&
        ShowMessageBox(ViewWindow(), READ_ONLY_QUESTION, READ_ONLY_CAPTION, MB_YESNO | MB_ICONWARNING) != IDYES)
        return S_OK;

    int64_t size = 0;
    HRESULT result = ReadFileSize(path, &size);
    bool direct = false;
    std::wstring workCopy;
    // The question is asked only above the threshold: a file of exactly 104857600 bytes still gets
    // a work copy without being asked about.
    if (result == S_OK && size > RESTRICTED_OPEN_THRESHOLD)
        direct = ShowMessageBox(ViewWindow(), LARGE_FILE_QUESTION, LARGE_FILE_CAPTION, MB_YESNO | MB_ICONWARNING) ==
                 IDYES;
    if (result == S_OK && !direct)
    {
        workCopy = ReserveWorkCopy();
        // CreateUnusedFile answers only with an empty name and no reason, so one fixed error
        // stands for every cause.
        if (workCopy.empty())
            result = HRESULT_FROM_WIN32(ERROR_FILE_EXISTS);
        bool cancelled = false;
        if (result == S_OK)
            result = CopyToWorkCopy(path, workCopy, &cancelled);
        // Returns before ShowFailure, so that a cancel shows one notice and no error box.
        // CopyToWorkCopy has already deleted the partial copy.
        if (cancelled)
        {
            ShowMessageBox(ViewWindow(), OPEN_CANCELLED_TEXT, CAPTION_NOTICE, MB_OK | MB_ICONWARNING);
            return result;
        }
    }
    if (result == S_OK)
    {
        BinDumpAction_IF* action = m_pView->GetAction();
        // In direct mode workCopy is still empty, which tells Open that there is none.
        result = action ? action->Open(path, workCopy, direct) : E_POINTER;
        // A work copy that the document could not take would be left behind for good.
        if (result != S_OK && !workCopy.empty())
            DeleteFileW(workCopy.c_str());
    }
    if (result != S_OK)
        ShowFailure(result);
    // Also reached when the open failed; the earlier returns leave the previous path in place.
    m_FilePath = path;
    return result;
}

HRESULT BinDumpFile_CL::CopyToWorkCopy(const std::wstring& path, const std::wstring& workCopy, bool* cancelled)
{
    BinDumpProgress_CL worker(m_pView);
    worker.SetTitle(OPEN_TITLE);
    worker.m_SourcePath = path;
    worker.m_WorkCopyPath = workCopy;
    // Runs after the paths are set and before the job starts, so the hook can still override any
    // of the worker's settings.
    if (m_PrepareWorker)
        m_PrepareWorker(worker);
    // The cancel flag and m_Result are read straight afterwards, so RunCommand must not return
    // before the job has ended.
    worker.RunCommand(m_pView->m_DialogOwner, CMD_FILE_COPY_TO_TEMP);
    // A cancel that came after the last byte was copied is too late to matter.
    *cancelled = worker.Job().IsCancelled() && worker.m_Result != S_OK;
    // The name was reserved as a real file, so even a copy that never began leaves something to
    // delete.
    if (worker.m_Result != S_OK)
        DeleteFileW(workCopy.c_str());
    return worker.m_Result;
}

HRESULT BinDumpFile_CL::SaveFile(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A missing target answers INVALID_FILE_ATTRIBUTES, which has every bit set and would look
    // read-only; the first test lets a save to a new path go ahead.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    {
        ShowMessageBox(ViewWindow(), SAVE_READ_ONLY_TEXT, CAPTION_ERROR, MB_OK | MB_ICONWARNING);
        return E_FAIL;
    }
    BinDumpProgress_CL worker(m_pView);
    worker.SetTitle(SAVE_TITLE);
    worker.m_TargetPath = path;
    worker.m_PlaySaveVoice = m_PlaySaveVoice;
    if (m_PrepareWorker)
        m_PrepareWorker(worker);
    worker.RunCommand(ViewWindow(), CMD_FILE_SAVE);
    if (worker.m_Result != S_OK)
        ShowFailure(worker.m_Result);
    return worker.m_Result;
}

void BinDumpFile_CL::ReadData(void* buffer, int64_t offset, int32_t length)
{
    // Without an executor the buffer is left untouched.
    if (BinDumpAction_IF* action = m_pView->GetAction())
        action->ReadRange(buffer, offset, length);
}
