#pragma once
// Plays one sound file at a time through a DirectShow filter graph, with a volume in 21
// steps. The graph's events arrive at the owner's window as message base + 1; the owner
// then calls HandleGraphEvents. Not thread-safe: an owner shared by threads serialises.
#include <windows.h>
#include <dshow.h>

#include <string>

class DShowAudio_CL
{
public:
    static constexpr int VOLUME_STEPS = 21;
    // Longest wait for the graph to finish a state change after Run.
    static constexpr DWORD STATE_CHANGE_WAIT_MS = 5000;
    // Sent to the notify window as wParam of the message base after a graph event.
    static constexpr WPARAM NOTIFY_COMPLETE = EC_COMPLETE;
    static constexpr WPARAM NOTIFY_PAUSED = EC_PAUSED;

    DShowAudio_CL();
    virtual ~DShowAudio_CL();
    DShowAudio_CL(const DShowAudio_CL&) = delete;
    DShowAudio_CL& operator=(const DShowAudio_CL&) = delete;

    // Stops and releases what played before, then builds a graph for the file. A file that
    // cannot be rendered fails here (nothing would ever play or complete).
    HRESULT Open(const std::wstring& path);
    // Starts the graph and waits (bounded) until it runs; E_FAIL without one, a failure
    // when it does not get to running.
    HRESULT Play();
    // index 0 (silence) to 20 (full volume); a failure without a graph.
    HRESULT SetVolume(int index);
    // Stops and releases the graph; nothing when closed.
    void Close();

    // The window that receives the graph's events as messageBase + 1; used by the next Open.
    void SetNotifyWindow(HWND window, UINT messageBase);
    HWND NotifyWindow() const { return m_hNotifyWindow; }
    UINT NotifyMessageBase() const { return m_NotifyMessageBase; }

    // Takes every pending graph event: the end of the sound clears the playing flag and is
    // passed on to the notify window as (NOTIFY_COMPLETE, 0), a pause as (NOTIFY_PAUSED, 0).
    void HandleGraphEvents();
    // Waits at most timeoutMs for the sound to end; true when it ended or nothing plays.
    bool WaitForCompletion(DWORD timeoutMs);
    // Milliseconds of the sound still to play; -1 when the graph cannot tell.
    LONGLONG RemainingMs() const;

    bool HasGraph() const { return m_pGraph != nullptr; }
    bool IsPlaying() const { return m_Playing != 0; }
    // The level of a volume index in hundredths of a decibel, clamped to the table.
    static long VolumeLevel(int index);

protected:
    // The filter graph a file is played through: a new one of the system's.
    virtual HRESULT CreateGraph(IGraphBuilder** graph);

private:
    IGraphBuilder* m_pGraph;
    IMediaControl* m_pMediaControl;
    IMediaEvent* m_pMediaEvent;
    IMediaEventEx* m_pMediaEventEx;
    IBasicAudio* m_pBasicAudio;
    IMediaSeeking* m_pMediaSeeking;
    HWND m_hNotifyWindow;
    UINT m_NotifyMessageBase;
    int m_Playing;
};
