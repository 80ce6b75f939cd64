#include "library/sound/DShowAudio.h"

#include "library/log/LogFile.h"

namespace
{
// Index 0 is silence; 1 to 20 rise in steps of 2.5 dB to full volume.
constexpr long VOLUME_TABLE[DShowAudio_CL::VOLUME_STEPS] = {
    -10000, -4750, -4500, -4250, -4000, -3750, -3500, -3250, -3000, -2750, -2500,
    -2250,  -2000, -1750, -1500, -1250, -1000, -750,  -500,  -250,  0};

constexpr LONGLONG UNITS_PER_MS = 10000;  // IMediaSeeking's 100 ns units

template <class T>
void ReleaseInterface(T*& pointer)
{
    if (pointer)
    {
        pointer->Release();
        pointer = nullptr;
    }
}

// Queries the graph for one interface; a failure is logged under the interface's name.
template <class T>
HRESULT QueryGraph(IGraphBuilder* graph, REFIID iid, T** result, const wchar_t* name, const std::wstring& path)
{
    const HRESULT hr = graph->QueryInterface(iid, reinterpret_cast<void**>(result));
    if (FAILED(hr))
    {
        *result = nullptr;
        WriteLog(g_LogFile, L"%lsの生成失敗(%d, %ls)", name, static_cast<int>(hr), path.c_str());
    }
    return hr;
}
}

DShowAudio_CL::DShowAudio_CL()
    : m_pGraph(nullptr),
      m_pMediaControl(nullptr),
      m_pMediaEvent(nullptr),
      m_pMediaEventEx(nullptr),
      m_pBasicAudio(nullptr),
      m_pMediaSeeking(nullptr),
      m_hNotifyWindow(nullptr),
      m_NotifyMessageBase(0),
      m_Playing(0)
{
}

DShowAudio_CL::~DShowAudio_CL()
{
    Close();
}

long DShowAudio_CL::VolumeLevel(int index)
{
    if (index < 0)
        index = 0;
    if (index >= VOLUME_STEPS)
        index = VOLUME_STEPS - 1;
    return VOLUME_TABLE[index];
}

void DShowAudio_CL::SetNotifyWindow(HWND window, UINT messageBase)
{
    m_hNotifyWindow = window;
    m_NotifyMessageBase = messageBase;
}

HRESULT DShowAudio_CL::Open(const std::wstring& path)
{
    Close();
    HRESULT hr = CreateGraph(&m_pGraph);
    if (FAILED(hr) || !m_pGraph)
    {
        ReleaseInterface(m_pGraph);
        hr = FAILED(hr) ? hr : E_POINTER;
        WriteLog(g_LogFile, L"IGraphBuilderの生成失敗(%d, %ls)", static_cast<int>(hr), path.c_str());
        return hr;
    }
    if (FAILED(hr = QueryGraph(m_pGraph, IID_IMediaControl, &m_pMediaControl, L"IMediaControl", path)) ||
        FAILED(hr = QueryGraph(m_pGraph, IID_IMediaEvent, &m_pMediaEvent, L"IMediaEvent", path)) ||
        FAILED(hr = QueryGraph(m_pGraph, IID_IMediaEventEx, &m_pMediaEventEx, L"IMediaEventEx", path)) ||
        FAILED(hr = QueryGraph(m_pGraph, IID_IBasicAudio, &m_pBasicAudio, L"IBasicAudio", path)) ||
        FAILED(hr = QueryGraph(m_pGraph, IID_IMediaSeeking, &m_pMediaSeeking, L"IMediaSeeking", path)))
        return hr;

    m_pMediaEventEx->SetNotifyWindow(reinterpret_cast<OAHWND>(m_hNotifyWindow), m_NotifyMessageBase + 1, 0);

    // A graph that cannot be built would still answer Run with success and then never
    // complete (Wine does exactly that without a sound device), so the failure ends here.
    hr = m_pGraph->RenderFile(path.c_str(), nullptr);
    if (FAILED(hr))
    {
        WriteLog(g_LogFile, L"RenderFile失敗(%d, %ls)", static_cast<int>(hr), path.c_str());
        Close();
        return hr;
    }

    // A file with a picture must not open a video window of its own.
    IVideoWindow* video = nullptr;
    if (SUCCEEDED(m_pGraph->QueryInterface(IID_IVideoWindow, reinterpret_cast<void**>(&video))))
    {
        video->put_AutoShow(OAFALSE);
        video->put_Visible(OAFALSE);
        video->put_Owner(0);
        video->Release();
    }
    return hr;
}

HRESULT DShowAudio_CL::CreateGraph(IGraphBuilder** graph)
{
    return CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                            reinterpret_cast<void**>(graph));
}

HRESULT DShowAudio_CL::Play()
{
    if (!m_pMediaControl)
    {
        WriteLog(g_LogFile, L"MediaControlが存在しない");
        return E_FAIL;
    }
    const HRESULT hr = m_pMediaControl->Run();
    if (FAILED(hr))
        return hr;
    if (hr != S_OK)
    {
        // The graph is still changing state; bounded, so that a graph that never settles
        // cannot hold the caller.
        OAFilterState state = State_Stopped;
        const HRESULT reached = m_pMediaControl->GetState(STATE_CHANGE_WAIT_MS, &state);
        // S_FALSE only says that the change goes on: a graph that never gets to running
        // plays nothing, and no end of the sound will ever come.
        if (reached != S_OK || state != State_Running)
        {
            WriteLog(g_LogFile, L"再生を開始できなかった(0x%08x, 状態 = %d)", static_cast<unsigned>(reached),
                     static_cast<int>(state));
            m_pMediaControl->Stop();
            return FAILED(reached) ? reached : VFW_E_WRONG_STATE;
        }
    }
    m_Playing = 1;
    return hr;
}

HRESULT DShowAudio_CL::SetVolume(int index)
{
    if (!m_pBasicAudio)
        return E_FAIL;
    return m_pBasicAudio->put_Volume(VolumeLevel(index));
}

void DShowAudio_CL::Close()
{
    // Stopping first ends the sound at once, whatever other references keep the graph alive.
    if (m_pMediaControl)
        m_pMediaControl->Stop();
    if (m_pMediaEventEx)
        m_pMediaEventEx->SetNotifyWindow(0, 0, 0);
    ReleaseInterface(m_pMediaSeeking);
    ReleaseInterface(m_pBasicAudio);
    ReleaseInterface(m_pMediaEventEx);
    ReleaseInterface(m_pMediaEvent);
    ReleaseInterface(m_pMediaControl);
    ReleaseInterface(m_pGraph);
    m_Playing = 0;
}

void DShowAudio_CL::HandleGraphEvents()
{
    if (!m_pMediaEventEx)
        return;
    long code = 0;
    LONG_PTR parameter1 = 0, parameter2 = 0;
    while (m_pMediaEventEx && m_pMediaEventEx->GetEvent(&code, &parameter1, &parameter2, 0) == S_OK)
    {
        m_pMediaEventEx->FreeEventParams(code, parameter1, parameter2);
        if (code == EC_COMPLETE)
        {
            m_Playing = 0;
            if (m_hNotifyWindow)
                SendMessageW(m_hNotifyWindow, m_NotifyMessageBase, NOTIFY_COMPLETE, 0);
        }
        else if (code == EC_PAUSED && m_hNotifyWindow)
        {
            SendMessageW(m_hNotifyWindow, m_NotifyMessageBase, NOTIFY_PAUSED, 0);
        }
    }
}

bool DShowAudio_CL::WaitForCompletion(DWORD timeoutMs)
{
    if (!m_pMediaEvent || !m_Playing)
        return true;
    long code = 0;
    if (m_pMediaEvent->WaitForCompletion(static_cast<long>(timeoutMs), &code) != S_OK)
        return false;
    m_Playing = 0;
    return true;
}

LONGLONG DShowAudio_CL::RemainingMs() const
{
    if (!m_pMediaSeeking)
        return -1;
    LONGLONG duration = 0, position = 0;
    if (FAILED(m_pMediaSeeking->GetDuration(&duration)) || FAILED(m_pMediaSeeking->GetCurrentPosition(&position)))
        return -1;
    return duration > position ? (duration - position) / UNITS_PER_MS : 0;
}
