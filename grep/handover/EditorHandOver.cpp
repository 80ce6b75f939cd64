#include "grep/handover/EditorHandOver.h"

#include <shellapi.h>

#include <cwchar>

#include "editor/app/messages/MessageNumbers.h"
#include "editor/app/messages/MsgNotifyGrepAdrs.h"
#include "editor/app/registry/SharedMemoryManager.h"
#include "library/log/LogFile.h"
#include "library/messaging/TimedSend.h"
#include "library/messaging/WmCopyDataHelper.h"
#include "library/text/PathHelpers.h"

namespace
{
const wchar_t EDITOR_PROGRAM_NAME[] = L"Corvelnaut.exe";

// The editor that shows the hit comes to the front, restored when minimised. The grep tool
// may hand the foreground on: the double click that asked for the hit made it the foreground
// window. The restore is asynchronous so that a hung editor cannot hold the grep tool.
void BringToFront(HWND editor)
{
    if (IsIconic(editor))
        ShowWindowAsync(editor, SW_RESTORE);
    SetForegroundWindow(editor);
}

std::wstring SixteenHexDigits(int64_t value)
{
    uint64_t bits = static_cast<uint64_t>(value);
    wchar_t text[17];
    swprintf(text, 17, L"%08X%08X", static_cast<unsigned>(bits >> 32), static_cast<unsigned>(bits & 0xFFFFFFFFu));
    return text;
}
}

EditorHandOver_CL::EditorHandOver_CL()
    : m_mappingName(REGISTRY_MAPPING_NAME), m_mutexName(REGISTRY_MUTEX_NAME), m_programFolder(GetModuleFolder)
{
}

void EditorHandOver_CL::SetRegistryNames(const std::wstring& mapping, const std::wstring& mutex)
{
    m_mappingName = mapping;
    m_mutexName = mutex;
}

EditorHandOver_CL::Outcome EditorHandOver_CL::OpenHit(HWND sender, const std::wstring& path, int64_t offset,
                                                      int64_t length)
{
    Outcome outcome = Outcome::SentToEditor;
    if (SendToRunningEditor(sender, path, offset, length, &outcome))
        return outcome;
    return StartEditor(path, offset, length);
}

bool EditorHandOver_CL::SendToRunningEditor(HWND sender, const std::wstring& path, int64_t offset, int64_t length,
                                            Outcome* outcome)
{
    // Opened for this one hand-over and closed again when the manager goes; the grep tool
    // holds no record, so closing releases none.
    SharedMemoryManager_CL manager(m_mappingName.c_str(), m_mutexName.c_str());
    const InstanceRegistry_ST* registry = manager.OpenWithoutSlot();
    if (!registry)
    {
        // Without the registry no running editor can be found: a new one opens the file.
        WriteLog(g_LogFile, L"エディタの管理情報を開けません。新しいエディタで開きます。");
        return false;
    }
    // Read without the registry mutex: a record counts only while it is in use, and an
    // editor publishes its window and path under the mutex before anyone looks.
    const InstanceRecord_ST* record = FindOpenRecord(*registry, path);
    if (!record)
        return false;
    HWND editor = RecordWindow(*record);
    const uint64_t bits = static_cast<uint64_t>(offset);
    // A window that no longer exists answers both at once; the hand-over counts as done.
    // An editor that does not answer in time must not freeze the grep tool with it: that
    // hand-over fails as a start that failed does.
    bool timedOut = SendMessageWithTimeout(editor, UM_GOTO_OFFSET, static_cast<WPARAM>(bits & 0xFFFFFFFFu),
                                           static_cast<LPARAM>(bits >> 32), SEND_TIMEOUT_MS,
                                           nullptr) == HRESULT_FROM_WIN32(ERROR_TIMEOUT);
    if (!timedOut)
    {
        WmCopyDataHelper_CL frames;
        timedOut = frames.SendWithTimeout(reinterpret_cast<WPARAM>(sender), editor, MsgNotifyGrepAdrs_CL(offset, length),
                                          SEND_TIMEOUT_MS) == HRESULT_FROM_WIN32(ERROR_TIMEOUT);
    }
    if (timedOut)
        WriteLog(g_LogFile, L"エディタが応答しません。ヒットを渡せませんでした \"%ls\"", path.c_str());
    else
        BringToFront(editor);
    *outcome = timedOut ? Outcome::StartFailed : Outcome::SentToEditor;
    return true;
}

EditorHandOver_CL::Outcome EditorHandOver_CL::StartEditor(const std::wstring& path, int64_t offset, int64_t length)
{
    const std::wstring folder = m_programFolder();
    if (folder.empty())
    {
        // Without its own folder the program would run whatever lies at the drive's root.
        WriteLog(g_LogFile, L"エディタを起動できませんでした (プログラムのフォルダが分かりません)");
        return Outcome::StartFailed;
    }
    std::wstring program = EditorProgram(folder);
    std::wstring parameters = EditorParameters(path, offset, length);
    WriteLog(g_LogFile, L"%ls", program.c_str());
    WriteLog(g_LogFile, L"%ls", parameters.c_str());
    HINSTANCE result = ShellExecuteW(nullptr, L"open", program.c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL);
    const INT_PTR code = reinterpret_cast<INT_PTR>(result);
    if (code <= 32)
    {
        WriteLog(g_LogFile, L"エディタを起動できませんでした (%d)", static_cast<int>(code));
        return Outcome::StartFailed;
    }
    return Outcome::EditorStarted;
}

std::wstring EditorHandOver_CL::EditorProgram(const std::wstring& folder)
{
    return L"\"" + folder + L"\\" + EDITOR_PROGRAM_NAME + L"\"";
}

std::wstring EditorHandOver_CL::EditorParameters(const std::wstring& path, int64_t offset, int64_t length)
{
    // Quoted so that a path with spaces stays one argument; a file name cannot hold a quote.
    return L"\"" + path + L"\" /line=" + SixteenHexDigits(offset) + L" /size=" + SixteenHexDigits(length);
}
