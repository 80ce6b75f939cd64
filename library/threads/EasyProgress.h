#pragma once
// A modal progress dialog that is also the worker thread of the job it shows: Run starts the
// job when the dialog opens and returns when the job has closed it. The job (the derived
// class's Run) reports progress with AddTotal/AddDone/SetDone, polls IsCancelled and posts
// WM_CLOSE (PostClose) when it ends. The window appears only after the show delay.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "library/controls/ControlFactory.h"
#include "library/threads/EasyThreadBase.h"
#include "library/system/HighDpiHelper.h"
#include "library/windows/SubClassDialogBase.h"

class EasyProgress_CL : public SubClassDialogBase_CL, public EasyThreadBase_CL
{
public:
    static constexpr int32_t PROGRESS_STEPS = 2000;
    static constexpr UINT_PTR TIMER_PROGRESS_SHOW = 0x11221234;
    static constexpr int WINDOW_WIDTH = 480;  // at 96 dots per inch
    static constexpr int WINDOW_HEIGHT = 56;

    EasyProgress_CL(const wchar_t* title, bool showCancel);
    // Waits for the worker.
    ~EasyProgress_CL() override;
    INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Esc presses the cancel button; where the button is hidden, it does nothing: only the
    // job ends the dialog.
    void OnCancelCommand(HWND dialog) override;
    // Sends the position to the bar and remembers it.
    virtual void SetBarPos(int32_t position);
    virtual void JoinWorker();

    // Runs the dialog modally over owner; its set-up starts the job with the two arguments.
    // Returns when the dialog and the job have ended: 0, or -1 when it could not be shown.
    INT_PTR Run(UINT_PTR ignored1, UINT_PTR ignored2, HWND owner, UINT_PTR argument1, UINT_PTR argument2);
    using EasyThreadBase_CL::Run;
    // The title of the next dialog (and of the open one).
    void SetTitle(const wchar_t* title);
    // Milliseconds before the window appears; 0 shows it at once.
    void SetShowDelay(uint32_t milliseconds) { m_showDelay = milliseconds; }
    // While Run lasts, the variable names this object as the thread of the job that runs, so
    // that others can wait for the job to end; its earlier value comes back once the job's
    // thread has ended.
    void SetJobSlot(EasyThreadBase_CL** slot) { m_jobSlot = slot; }

    // From the job: the counters and the bar follow.
    void AddTotal(int64_t n);
    void AddDone(int64_t n);
    void SetDone(int64_t value);
    // From the job: ends the dialog (when it is still open).
    void PostClose();

    int64_t GetTotal() const { return m_total; }
    int64_t GetDone() const { return m_done; }
    int32_t GetLastBarPos() const { return m_lastPos; }
    HWND BarWindow() const { return m_bar.load(); }
    HWND CancelButtonWindow() const;

private:
    void SetUp(HWND dialog);
    void ShowAfterDelay(HWND dialog);
    void UpdateBar();

    ControlFactory_CL m_factory;
    int m_barIndex;
    int m_cancelIndex;
    std::wstring m_title;
    int32_t m_showCancel;
    int32_t m_startOnInit;
    int64_t m_total;
    int64_t m_done;
    int32_t m_lastPos;
    uint32_t m_showDelay;
    UINT_PTR m_argument1;
    UINT_PTR m_argument2;
    EasyThreadBase_CL** m_jobSlot;
    HighDpiHelper_CL m_dpi;
    // Read by the worker while the user-interface thread may be closing the dialog.
    std::atomic<HWND> m_bar;
    std::atomic<HWND> m_window;
};
