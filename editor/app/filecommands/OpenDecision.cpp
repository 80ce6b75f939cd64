/*
 * Decides where a file to be opened goes and carries out the steps that need only a message or a
 * window. CheckOpenable gathers the facts, DecideOpen turns them into a step without side effects,
 * and the last two functions report a refusal or raise the editor that has the file.
 */
#include "editor/app/filecommands/OpenDecision.h"

#include "editor/core/document/FileHandle.h"
#include "library/log/LogFile.h"
#include "library/windows/UserMessage.h"

namespace
{
const wchar_t NO_FILE_TEXT[] = L"ファイルが存在しません。";
const wchar_t CAPTION_ERROR[] = L"エラー";
const wchar_t CAPTION_FAILURE[] = L"エラーが発生しました";
const wchar_t ALREADY_OPEN_TEXT[] = L"既にオープンされています。";
const wchar_t EDITOR_CAPTION[] = L"Corvelnaut";
}

OpenablePath_ST CheckOpenable(const std::wstring& path)
{
    OpenablePath_ST result;
    result.exists = GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (!result.exists)
        return result;
    // As the dump view opens it to read its size: full sharing, so only what would stop the
    // view stops it here.
    FileHandle_CL file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // A folder passes the existence check but fails here. The error is fetched at once, before
    // another call can replace it.
    if (!file.IsValid())
        result.openError = FileHandle_CL::LastErrorResult(ERROR_OPEN_FAILED);
    return result;
}

OpenStep_EN DecideOpen(bool heldByEditor, bool documentHeld, const OpenablePath_ST& path)
{
    // The order matters: a held file raises its holder even when the path could not be opened now.
    if (heldByEditor)
        return OpenStep_EN::RaiseHolder;
    if (!documentHeld)
        return OpenStep_EN::OpenHere;
    if (!path.exists || path.openError != 0)
        return OpenStep_EN::Refuse;
    return OpenStep_EN::StartNewEditor;
}

void ReportUnopenable(HWND owner, const OpenablePath_ST& path)
{
    // A missing path has openError 0, for which the system text would describe success.
    if (!path.exists)
    {
        ShowMessageBox(owner, NO_FILE_TEXT, CAPTION_ERROR, MB_OK | MB_ICONWARNING);
        return;
    }
    const std::wstring text = GetSystemErrorTextWithCode(static_cast<DWORD>(path.openError));
    ShowMessageBox(owner, text.c_str(), CAPTION_FAILURE, MB_OK | MB_ICONWARNING);
}

void RaiseHolder(HWND holder)
{
    // Only a minimised window is restored, since SW_SHOWNORMAL would also shrink a maximised one.
    if (IsIconic(holder))
        ShowWindow(holder, SW_SHOWNORMAL);
    SetWindowPos(holder, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ShowMessageBox(holder, ALREADY_OPEN_TEXT, EDITOR_CAPTION, MB_OK | MB_ICONWARNING);
}
