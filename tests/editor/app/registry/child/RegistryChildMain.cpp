// Helper program of the registry tests: one editor-like process on a test registry.
//   child hold <mapping> <mutex> <ready event> <quit event> [path]
//       claims a record; with a path, publishes it and a window of its own
//   child untitled <mapping> <mutex> <ready event> <quit event>
//       claims a record and takes an untitled number as the title logic does
// Then it sets the ready event, waits for the quit event and releases its record.
// Exit code: the claimed slot (hold) or the untitled number (untitled); 100 when no
// record could be claimed; 200 and above for a failure of the helper itself.
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "editor/app/registry/SharedMemoryManager2.h"

namespace
{
constexpr int NO_RECORD = 100;

int Run(int argc, wchar_t** argv)
{
    if (argc < 6)
        return 200;
    const std::wstring command = argv[1];
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[4]);
    HANDLE quit = OpenEventW(SYNCHRONIZE, FALSE, argv[5]);
    if (!ready || !quit)
        return 201;

    SharedMemoryManager2_CL manager(argv[2], argv[3]);
    if (!manager.OpenAndClaimSlot())
        return 202;
    InstanceRecord_ST* own = manager.OwnRecord();
    if (!own)
    {
        SetEvent(ready);
        return NO_RECORD;
    }

    // A message-only window: its handle is what the record publishes.
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    int result = own->slot;
    {
        Mutex_CL::Lock_CL lock(manager, 10000);
        if (!lock.Owns())
            return 203;
        if (command == L"untitled")
        {
            // Taken again inside: the title logic relies on the mutex being recursive.
            result = manager.AllocUntitledNumber();
            own->untitledNumber = static_cast<uint16_t>(result);
        }
        else if (argc > 6)
        {
            PublishWindowAndPath(*own, window, argv[6]);
        }
    }
    SetEvent(ready);
    if (WaitForSingleObject(quit, 60000) != WAIT_OBJECT_0)
        result = 204;
    if (window)
        DestroyWindow(window);
    return result;
}
}

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv)
        return 200;
    int result = Run(argc, argv);
    LocalFree(argv);
    return result;
}
