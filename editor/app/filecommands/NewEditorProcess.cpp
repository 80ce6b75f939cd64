#include "editor/app/filecommands/NewEditorProcess.h"

#include <shellapi.h>

#include "library/log/LogFile.h"
#include "library/windows/UserMessage.h"

namespace
{
const wchar_t START_FAILED_TEXT[] = L"新しいCorvelnautを起動できませんでした。\r\n";
const wchar_t CAPTION_FAILURE[] = L"エラーが発生しました";
}

HRESULT StartEditorForFile(HWND owner, const std::wstring& program, const std::wstring& path)
{
    // Paths hold no quotation marks, so the quoted path reaches the new editor as one argument.
    const std::wstring arguments = L"\"" + path + L"\"";
    SetLastError(0);
    const INT_PTR started = reinterpret_cast<INT_PTR>(
        ShellExecuteW(owner, L"open", program.c_str(), arguments.c_str(), nullptr, SW_SHOWNORMAL));
    if (started > 32)
        return S_OK;
    // The shell's own codes up to 32 mostly are system error numbers too.
    DWORD error = GetLastError();
    if (error == 0)
        error = started > 0 ? static_cast<DWORD>(started) : ERROR_OUTOFMEMORY;
    const HRESULT result = HRESULT_FROM_WIN32(error);
    WriteLog(g_LogFile, L"ShellExecute失敗 err = %d : %ls", static_cast<int>(error), program.c_str());
    const std::wstring text = START_FAILED_TEXT + GetSystemErrorTextWithCode(static_cast<DWORD>(result));
    ShowMessageBox(owner, text.c_str(), CAPTION_FAILURE, MB_OK | MB_ICONWARNING);
    return result;
}
