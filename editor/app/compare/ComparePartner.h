#pragma once
// How an editor reaches the other editors it may compare with: whether a registry record
// still stands for a running editor, and sending to one with a time-out, so that an editor
// that hangs cannot hang its partner.
#include <windows.h>

#include "editor/app/registry/InstanceRegistry.h"
#include "library/messaging/WmCopyDataHelper.h"

class Mutex_CL;

class ComparePartner_CL
{
public:
    // Long enough for the partner to copy a mapping's worth of its document.
    static constexpr UINT SEND_TIMEOUT_MS = 10000;

    static DWORD ProcessOf(HWND window);
    // In use and published by an editor whose window still exists: a process that ended
    // without running its exit code leaves its record in use.
    static bool IsRunning(const InstanceRecord_ST& record);
    // IsRunning, and its window still belongs to the process that had it when the
    // comparison started (a window handle can be given to a new window later).
    static bool IsStillRunning(const InstanceRecord_ST& record, DWORD process);
    // A running editor other than the own one is comparing.
    static bool AnotherIsComparing(const InstanceRegistry_ST& registry, const InstanceRecord_ST* own);
    // Sends to the record's window through the helper with SEND_TIMEOUT_MS.
    static HRESULT Send(WmCopyDataHelper_CL& helper, WPARAM sender, const InstanceRecord_ST& record,
                        const WmCopyDataHelper_CL::MsgBase_CL& message);
    // What Send gave for a partner that is busy with work of its own (it refused for now, or
    // did not answer in time): it may take the request later.
    static bool IsBusy(HRESULT sent);
    // The record's editor is searching its partner's document.
    static bool IsSearching(const InstanceRecord_ST& record);

    // Marks the own record as searching (INSTANCE_FLAG_SEARCHING) for as long as it lives,
    // under the registry mutex.
    class SearchMark_CL
    {
    public:
        SearchMark_CL(const Mutex_CL& registryMutex, InstanceRecord_ST* own);
        ~SearchMark_CL();
        SearchMark_CL(const SearchMark_CL&) = delete;
        SearchMark_CL& operator=(const SearchMark_CL&) = delete;

    private:
        const Mutex_CL& m_mutex;
        InstanceRecord_ST* m_own;
    };
};

// Told to the user for a partner that is busy.
constexpr const wchar_t* PARTNER_BUSY_TEXT = L"比較対象は処理中です。しばらくしてから再度お試しください。";
