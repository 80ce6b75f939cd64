// Closing the main window and the end of the session: the save question, the window state
// kept for the next start, and the wait for the theme's end voice. A close that arrives while
// the document gate is closed (a job, the compare partner's search, a dialog or question)
// waits at the gate; the end of the session, which cannot wait in a queue, holds the system's
// answer until the document is free, and keeps the gate closed from the answer "may end" on.
#include "editor/app/mainwindow/MainWindow.h"

#include <cstdlib>
#include <string>

#include "editor/app/settings/EditorSettings.h"
#include "editor/app/startup/SaveData.h"
#include "library/log/LogFile.h"
#include "library/settings/Inifile.h"
#include "library/threads/DispatchingWait.h"
#include "library/windows/ModalUi.h"
#include "library/windows/UserMessage.h"

namespace
{
constexpr size_t SAVE_QUESTION_CHARS = 2048;
}

bool MainWindow_CL::OnClose()
{
    if (m_closeWithoutAsking)
        return true;
    if (!AskToSaveChanges())
        return false;
    m_theme.PlayRandomVoice("app_end", false);
    EndDocument();
    if (IsVoicePlaying())
    {
        ShowWindow(m_window, SW_HIDE);
        m_closeTimerRunning = SetTimer(m_window, TIMER_CLOSE_AFTER_SOUND, CLOSE_AFTER_SOUND_MS, nullptr) != 0;
        // Without the timer nothing would ever close the hidden window.
        return !m_closeTimerRunning;
    }
    return true;
}

bool MainWindow_CL::AskToSaveChanges()
{
    if (!IsDocumentModified())
        return true;
    std::wstring question = L"\"" + g_SaveData.GetDocumentName() + L"\"への変更を保存しますか？";
    if (question.size() >= SAVE_QUESTION_CHARS)
        question.resize(SAVE_QUESTION_CHARS - 1);
    const int answer = ShowMessageBox(m_window, question.c_str(), EDITOR_NAME, MB_YESNOCANCEL | MB_ICONWARNING);
    if (answer == IDCANCEL)
        return false;
    // A save that fails or is cancelled keeps the window and the document as they are.
    return answer != IDYES || Save() == 0;
}

void MainWindow_CL::EndDocument()
{
    if (!IsIconic(m_window) && !IsZoomed(m_window))
    {
        RECT rect;
        GetWindowRect(m_window, &rect);
        g_Inifile.WriteStruct(SECTION_DISP_INFO, KEY_WINDOW_RECT, &rect, sizeof(rect));
        g_Inifile.WriteInt(m_splitFrame.GetPaneSize(), SECTION_DISP_INFO, KEY_SPLIT);
    }
    CloseDocument();
    g_SaveData.EndCompare();
}

void MainWindow_CL::WaitUntilDocumentFree()
{
    // The job's progress dialog is drawn and takes its cancel button meanwhile: a long search
    // can be cut short, and the session need not wait for all of it (a save cannot be). The
    // gate stays closed until the system has been answered: a close run inside this wait
    // would destroy the window under its own handler.
    m_gate.BeginSessionWait();
    if (m_dumpView)
        m_dumpView->WaitForJobThread();
    DispatchingWait_CL::Until([this] { return !IsPartnerSearching(); }, HELD_REQUESTS_POLL_MS);
    m_gate.EndSessionWait();
}

LRESULT MainWindow_CL::OnQueryEndSession()
{
    if (m_gate.SessionEnded())
        return TRUE;
    // The system waits for the answer: the session ends no sooner than a running job, which
    // may be writing the file, or the partner's search through this document.
    WaitUntilDocumentFree();
    m_gate.BeginSessionWait();
    const bool mayEnd = AskToSaveChanges();
    m_gate.EndSessionWait();
    // From "may end" until the system decides, nothing changes the document: what changed it
    // now would be lost without a question.
    m_gate.SetSessionMayEnd(mayEnd);
    return mayEnd ? TRUE : FALSE;
}

void MainWindow_CL::OnEndSession(bool ending)
{
    if (!ending)
    {
        // The session goes on: what waited for its decision runs now.
        m_gate.SetSessionMayEnd(false);
        ScheduleHeldRequests();
        return;
    }
    if (m_gate.SessionEnded())
        return;
    // Nothing that waits, and nothing that comes, runs any more.
    m_gate.EndSession();
    // The process may be ended as soon as this returns: the document is closed here (which
    // removes its work copy), once nothing uses it.
    WaitUntilDocumentFree();
    EndDocument();
    m_closeWithoutAsking = 1;
    // A dialog, a question or a job's own code still on this thread's stack would go on, once
    // this returns, with a document that is gone; the window cannot close under them. The
    // session has ended and all is stored: the process ends with it.
    if (ModalUiScope_CL::Depth() > 0 || IsWorkerRunning())
    {
        WriteLog(g_LogFile, L"セッションの終了: ダイアログまたは処理の途中で終了します");
        std::exit(0);
    }
    DestroyWindow(m_window);
}

void MainWindow_CL::OnCloseTimer(UINT_PTR timer)
{
    // Any program can post WM_TIMER: only the timer that closing started closes the window.
    if (timer != TIMER_CLOSE_AFTER_SOUND || !m_closeTimerRunning)
        return;
    KillTimer(m_window, TIMER_CLOSE_AFTER_SOUND);
    m_closeTimerRunning = false;
    WaitForVoice();
    m_closeWithoutAsking = 1;
    PostMessageW(m_window, WM_CLOSE, 0, 0);
}

void MainWindow_CL::OnDestroy()
{
    m_gate.Discard();
    if (m_mainMenu)
    {
        SetMenu(m_window, nullptr);
        DestroyMenu(m_mainMenu);
        m_mainMenu = nullptr;
    }
}

void MainWindow_CL::PlayVoice(const char* name)
{
    m_theme.PlayVoice(false, name);
}

bool MainWindow_CL::IsVoicePlaying()
{
    return m_theme.IsVoicePlaying();
}

void MainWindow_CL::WaitForVoice()
{
    m_theme.WaitForVoiceEnd();
}
