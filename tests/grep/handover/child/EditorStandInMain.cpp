// Stands in for the editor in the hand-over tests.
//   standin receiver <mapping> <mutex> <ready event> <quit event> <record file> <path>
//       claims a registry record, publishes a window of its own and the path, and writes one
//       line to the record file for every message the window receives:
//         "goto <high 32 bits> <low 32 bits>"                 UM_GOTO_OFFSET
//         "frame <tag> <sender> <frame bytes>"               any WM_COPYDATA, as delivered
//         "select <address> <length>"                        a MSGID_NOTIFY_GREP_ADRS it accepted
//       all in upper-case hexadecimal; until the quit event is set.
//   standin <anything else>
//       started as the editor: writes its command line into "commandline.txt" beside itself.
#include <windows.h>

#include <shellapi.h>

#include <cwchar>
#include <string>

#include "editor/app/messages/MessageNumbers.h"
#include "editor/app/messages/MsgNotifyGrepAdrs.h"
#include "editor/app/registry/SharedMemoryManager2.h"
#include "library/messaging/WmCopyDataHelper.h"
#include "library/text/PathHelpers.h"
#include "tests/support/StandInLoop.h"

namespace
{
std::wstring g_recordFile;

void AppendUtf16(const std::wstring& file, const std::wstring& text)
{
    HANDLE out = CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(out, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(out);
}

void Record(const wchar_t* format, ...)
{
    wchar_t line[1024];
    va_list args;
    va_start(args, format);
    vswprintf(line, 1024, format, args);
    va_end(args);
    AppendUtf16(g_recordFile, std::wstring(line) + L"\n");
}

class StandInHelper : public WmCopyDataHelper_CL
{
public:
    MsgBase_CL* CreateMessage(uint32_t number) override
    {
        return number == MSGID_NOTIFY_GREP_ADRS ? new MsgNotifyGrepAdrs_CL : nullptr;
    }
    MsgBase_CL* HandleMessage(MsgBase_CL* message) override
    {
        const auto* range = static_cast<MsgNotifyGrepAdrs_CL*>(message);
        Record(L"select %016llX %016llX", static_cast<unsigned long long>(range->address),
               static_cast<unsigned long long>(range->length));
        return message;
    }
};
StandInHelper g_frames;

LRESULT CALLBACK StandInProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UM_GOTO_OFFSET)
    {
        Record(L"goto %08X %08X", static_cast<unsigned>(lParam), static_cast<unsigned>(wParam));
        return 0;
    }
    if (message == WM_COPYDATA)
    {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        std::wstring bytes;
        const uint8_t* frame = static_cast<const uint8_t*>(data->lpData);
        for (DWORD i = 0; frame && i < data->cbData; ++i)
        {
            wchar_t hex[4];
            swprintf(hex, 4, L"%02X", frame[i]);
            bytes += hex;
        }
        Record(L"frame %08X %08X %ls", static_cast<unsigned>(data->dwData), HandleToULong(reinterpret_cast<HWND>(wParam)),
               bytes.c_str());
        g_frames.Receive(data);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int RunReceiver(int argc, wchar_t** argv)
{
    if (argc < 8)
        return 200;
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[4]);
    HANDLE quit = OpenEventW(SYNCHRONIZE, FALSE, argv[5]);
    if (!ready || !quit)
        return 201;
    g_recordFile = argv[6];

    SharedMemoryManager2_CL manager(argv[2], argv[3]);
    if (!manager.OpenAndClaimSlot() || !manager.OwnRecord())
        return 202;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = StandInProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"EditorStandIn";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, L"EditorStandIn", L"stand-in", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                  nullptr, wc.hInstance, nullptr);
    if (!window)
        return 203;
    {
        Mutex_CL::Lock_CL lock(manager, 10000);
        if (!lock.Owns())
            return 204;
        PublishWindowAndPath(*manager.OwnRecord(), window, argv[7]);
    }
    SetEvent(ready);
    ServeMessagesUntil(quit);
    DestroyWindow(window);
    return 0;
}
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int)
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv)
        return 200;
    int result = 0;
    if (argc > 1 && std::wstring(argv[1]) == L"receiver")
        result = RunReceiver(argc, argv);
    else
        AppendUtf16(GetModuleFolder() + L"\\commandline.txt", GetCommandLineW());
    LocalFree(argv);
    return result;
}
