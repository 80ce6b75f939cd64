/*
 * Plays generated wave files through DShowAudio_CL and checks its return values, its log and the
 * notices sent to a window. The end of a tone is seen in two ways: by pumping messages until the
 * notify window has the notice, with HandleGraphEvents as the window's callback, or by
 * WaitForCompletion. A graph that never finishes starting is made by overriding CreateGraph to add
 * a filter that stays in transition. The fixture initialises COM before a file is opened and
 * closes the player before COM goes away.
 */
#include "library/sound/DShowAudio.h"

#include "tests/support/LogCapture.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SoundNotifyWindow.h"
#include "tests/support/ToneWave.h"
#include "tests/support/WindowTestHelpers.h"

#include <gtest/gtest.h>


namespace
{
// Lies in the range from WM_APP on, which Windows leaves to applications, so it cannot be mistaken
// for a system message.
constexpr UINT NOTIFY_BASE = WM_APP + 0x125;
// An upper bound for slow machines, not a delay: it is far longer than the tones of 200 and 300 ms
// awaited with it.
constexpr DWORD COMPLETION_TIMEOUT_MS = 10000;

// Reference counting and QueryInterface of a small COM object of the tests.
template <class Interface>
class TestComObject : public Interface
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        // One pointer can answer for each interface offered, because they all lie on the single
        // line of bases of Interface; IBaseFilter, for example, derives from IMediaFilter, then
        // IPersist, then IUnknown.
        if (iid == IID_IUnknown || Offers(iid))
        {
            *object = static_cast<Interface*>(this);
            // The reference handed out belongs to the caller, who has to release it.
            this->AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_references); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is copied to a local because the member no longer exists once the object has
        // deleted itself.
        const LONG left = InterlockedDecrement(&m_references);
        if (left == 0)
            delete this;
        return left;
    }

protected:
    // Protected, so that code outside cannot delete the object or put it on the stack; its life
    // ends in Release. Virtual, so that deleting from this base also destroys the derived part.
    virtual ~TestComObject() = default;
    virtual bool Offers(REFIID iid) const = 0;

private:
    // Starts at one: whoever creates the object owns the first reference and must release it.
    LONG m_references = 1;
};

// An enumeration that is always at its end, by which a filter tells the graph that it has nothing
// to connect. It has no position, so a clone is simply another new one.
class NoPins final : public TestComObject<IEnumPins>
{
public:
    HRESULT STDMETHODCALLTYPE Next(ULONG, IPin**, ULONG* fetched) override
    {
        // COM lets a caller who asks for a single item pass null here. S_FALSE then says that
        // fewer items came than were asked for.
        if (fetched)
            *fetched = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE Reset() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Clone(IEnumPins** clone) override
    {
        *clone = new NoPins();
        return S_OK;
    }

private:
    bool Offers(REFIID iid) const override { return iid == IID_IEnumPins; }
};

// A filter without pins that never finishes pausing, as a renderer waiting for data that
// never comes: the graph's state change stays in its intermediate state.
class NeverReadyFilter final : public TestComObject<IBaseFilter>
{
public:
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override
    {
        *id = CLSID{};
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Stop() override
    {
        m_state = State_Stopped;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Pause() override
    {
        m_state = State_Paused;
        // S_FALSE means accepted but not finished, so the graph has to ask GetState whether the
        // change is complete.
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Run(REFERENCE_TIME) override
    {
        m_state = State_Running;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE GetState(DWORD, FILTER_STATE* state) override
    {
        *state = m_state;
        // The timeout is ignored and the answer comes at once. VFW_S_STATE_INTERMEDIATE is a
        // success code, delivered together with the state aimed at, so a caller must look at the
        // exact code. Stopped counts as finished, so that the graph can still be stopped and
        // closed.
        return m_state == State_Stopped ? S_OK : VFW_S_STATE_INTERMEDIATE;
    }
    HRESULT STDMETHODCALLTYPE SetSyncSource(IReferenceClock*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetSyncSource(IReferenceClock** clock) override
    {
        *clock = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumPins(IEnumPins** pins) override
    {
        *pins = new NoPins();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE FindPin(LPCWSTR, IPin** pin) override
    {
        *pin = nullptr;
        return VFW_E_NOT_FOUND;
    }
    HRESULT STDMETHODCALLTYPE QueryFilterInfo(FILTER_INFO* info) override
    {
        info->achName[0] = 0;
        // The caller of QueryFilterInfo releases the graph it finds here, so a reference is added
        // for it.
        info->pGraph = m_graph;
        if (m_graph)
            m_graph->AddRef();
        return S_OK;
    }
    // The graph calls this with itself on adding the filter and with null on removing it, so the
    // plain pointer is cleared when the filter leaves.
    HRESULT STDMETHODCALLTYPE JoinFilterGraph(IFilterGraph* graph, LPCWSTR) override
    {
        // Not held: the graph holds the filter.
        m_graph = graph;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE QueryVendorInfo(LPWSTR* info) override
    {
        *info = nullptr;
        return E_NOTIMPL;
    }

private:
    // Names the whole line of bases of IBaseFilter except IUnknown, which QueryInterface of the
    // base class answers itself.
    bool Offers(REFIID iid) const override
    {
        return iid == IID_IPersist || iid == IID_IMediaFilter || iid == IID_IBaseFilter;
    }

    FILTER_STATE m_state = State_Stopped;
    IFilterGraph* m_graph = nullptr;
};

// The player's graph with such a filter in it besides what the file needs.
class PlayerWithStuckGraph : public DShowAudio_CL
{
protected:
    HRESULT CreateGraph(IGraphBuilder** graph) override
    {
        // The real graph is built first, so the file still renders and only the change to running
        // gets stuck.
        HRESULT hr = DShowAudio_CL::CreateGraph(graph);
        if (FAILED(hr))
            return hr;
        NeverReadyFilter* filter = new NeverReadyFilter();
        hr = (*graph)->AddFilter(filter, L"never ready");
        // Gives up the creator's reference. After a successful AddFilter the graph holds its own
        // and keeps the filter alive; after a failed one the count falls from 1 to 0 and the
        // filter is deleted here.
        filter->Release();
        return hr;
    }
};

class DShowAudioTest : public testing::Test
{
protected:
    // The members are built before this body runs, so the player exists before COM is initialised
    // and may need COM only from Open on.
    DShowAudioTest()
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        m_audio.SetNotifyWindow(m_notify.Window(), NOTIFY_BASE);
    }
    ~DShowAudioTest() override
    {
        // The graph has to be released while COM is still initialised. Leaving it to the
        // destructor of the member would be too late, as that runs after this body.
        m_audio.Close();
        CoUninitialize();
    }

    // Uses EXPECT because ASSERT returns without a value and works only in functions returning
    // void; a failed write then shows up again in the test's Open.
    std::wstring Tone(const wchar_t* name, unsigned milliseconds)
    {
        const std::wstring path = m_scratch.File(name);
        EXPECT_TRUE(WriteToneWave(path, milliseconds));
        return path;
    }

    ScratchFolder m_scratch;
    LogCapture m_log;
    DShowAudio_CL m_audio;
    // Declared after the player its callback uses, so it is destroyed first and cannot call into a
    // player that is gone.
    SoundNotifyWindow m_notify{NOTIFY_BASE, [this] { m_audio.HandleGraphEvents(); }};
};

TEST(DShowAudioVolumeTest, IndexesMapToTheTableAndOutOfRangeIndexesClamp)
{
    // Levels are in hundredths of a decibel. From 1 to 20 they follow (index - 20) * 250, so 10
    // gives -2500 and 20 gives 0, full volume. Index 0 leaves that line: it is -10000, silence,
    // and not -5000.
    const struct
    {
        int index;
        long level;
    } cases[] = {{0, -10000}, {1, -4750}, {2, -4500}, {10, -2500}, {19, -250}, {20, 0}, {-1, -10000}, {21, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(DShowAudio_CL::VolumeLevel(c.index), c.level) << "index " << c.index;
}

TEST_F(DShowAudioTest, ClosedPlayerRefusesPlayAndVolumeAndClosesQuietly)
{
    // Closing a player that was never opened, and closing it once more, must both be harmless.
    m_audio.Close();
    m_audio.Close();
    EXPECT_FALSE(m_audio.HasGraph());
    EXPECT_EQ(m_audio.Play(), E_FAIL);
    EXPECT_FALSE(m_audio.IsPlaying());
    EXPECT_TRUE(FAILED(m_audio.SetVolume(10)));
    EXPECT_TRUE(m_audio.WaitForCompletion(0)) << "nothing to wait for";
    EXPECT_TRUE(m_log.Contains(L"MediaControlが存在しない"));
}

TEST_F(DShowAudioTest, ToneIsPlayedToItsEndAndTheEndIsNoticed)
{
    ASSERT_EQ(m_audio.Open(Tone(L"tone.wav", 300)), S_OK);
    EXPECT_EQ(m_audio.SetVolume(5), S_OK);
    ASSERT_TRUE(SUCCEEDED(m_audio.Play()));
    EXPECT_TRUE(m_audio.IsPlaying());
    // Messages have to be pumped here, since the notice comes to a window of this thread; the
    // window's callback then lets the player handle the event and stop reporting that it plays.
    ASSERT_TRUE(PumpUntil([&] { return m_notify.CompleteArrived(); }, COMPLETION_TIMEOUT_MS));
    EXPECT_FALSE(m_audio.IsPlaying());
    EXPECT_TRUE(m_audio.HasGraph()) << "the graph stays until closed";
}

TEST_F(DShowAudioTest, AGraphThatNeverGetsToRunningIsNotReportedPlaying)
{
    PlayerWithStuckGraph player;
    ASSERT_EQ(player.Open(Tone(L"tone.wav", 300)), S_OK);
    // Tick counts are unsigned, so the difference below stays right even if the counter wraps
    // during the wait. The 20000 ms on top of the player's own bound allow for a slow machine.
    const DWORD start = GetTickCount();
    const HRESULT played = player.Play();
    // Unbounded, the wait would last as long as the graph stays stuck: for ever.
    EXPECT_LT(GetTickCount() - start, DShowAudio_CL::STATE_CHANGE_WAIT_MS + 20000) << "the wait is bounded";
    // An unfinished state change is a success code in DirectShow, so Play has to turn it into a
    // failure itself.
    EXPECT_TRUE(FAILED(played)) << std::hex << played;
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(m_log.Contains(L"再生を開始できなかった("));
    player.Close();
}

TEST_F(DShowAudioTest, FilesThatCannotPlayFailOpen)
{
    const std::wstring garbage = m_scratch.File(L"garbage.wav");
    ASSERT_TRUE(WriteFileBytes(garbage, std::string(4096, '\x5a')));
    const std::wstring empty = m_scratch.File(L"empty.wav");
    ASSERT_TRUE(WriteFileBytes(empty, ""));
    // One player goes through all three files, so each failed Open must leave it without a graph
    // and ready for the next Open.
    for (const std::wstring& path : {m_scratch.File(L"missing.wav"), garbage, empty})
    {
        EXPECT_TRUE(FAILED(m_audio.Open(path))) << Utf8(path);
        EXPECT_FALSE(m_audio.HasGraph());
        EXPECT_EQ(m_audio.Play(), E_FAIL);
        EXPECT_FALSE(m_audio.IsPlaying());
    }
    EXPECT_TRUE(m_log.Contains(L"RenderFile失敗("));
}

TEST_F(DShowAudioTest, OpeningAnotherFileStopsTheFirst)
{
    // The long tone lasts far beyond the wait for an end, so that the end seen can only be
    // the short tone's, however busy the machine.
    ASSERT_EQ(m_audio.Open(Tone(L"long.wav", 60000)), S_OK);
    ASSERT_TRUE(SUCCEEDED(m_audio.Play()));
    // There is no Close in between: Open itself has to end the first graph.
    ASSERT_EQ(m_audio.Open(Tone(L"short.wav", 200)), S_OK);
    ASSERT_TRUE(SUCCEEDED(m_audio.Play()));
    ASSERT_TRUE(PumpUntil([&] { return m_notify.CompleteArrived(); }, COMPLETION_TIMEOUT_MS));
    // Gives a late notice of the first graph time to arrive before the notices are counted.
    PumpMessages(300);
    EXPECT_EQ(m_notify.Notices().size(), 1u) << "the first graph sends nothing more";
}

TEST_F(DShowAudioTest, CloseWhilePlayingStopsWithoutAnEndNotice)
{
    ASSERT_EQ(m_audio.Open(Tone(L"tone.wav", 400)), S_OK);
    ASSERT_TRUE(SUCCEEDED(m_audio.Play()));
    m_audio.Close();
    EXPECT_FALSE(m_audio.IsPlaying());
    EXPECT_FALSE(m_audio.HasGraph());
    // Pumping for 800 ms outlasts the 400 ms tone, so a graph that had played on would have sent
    // its end by now.
    PumpMessages(800);
    EXPECT_TRUE(m_notify.Notices().empty());
}

TEST_F(DShowAudioTest, WaitForCompletionIsBoundedAndSeesTheEnd)
{
    // Long enough that a busy machine reaches none of the checks below only after its end.
    ASSERT_EQ(m_audio.Open(Tone(L"tone.wav", 6000)), S_OK);
    ASSERT_TRUE(SUCCEEDED(m_audio.Play()));
    const LONGLONG remaining = m_audio.RemainingMs();
    EXPECT_GT(remaining, 1000);
    EXPECT_LE(remaining, 6000);

    // Bounded: it gives up while the tone plays on (unbounded, it would see the end).
    EXPECT_FALSE(m_audio.WaitForCompletion(200));
    EXPECT_TRUE(m_audio.IsPlaying());

    // And it sees the end (missed, the wait would answer false at its bound).
    EXPECT_TRUE(m_audio.WaitForCompletion(6000 + COMPLETION_TIMEOUT_MS));
    // The test pumps no messages here, so WaitForCompletion itself must bring the playing state up
    // to date.
    EXPECT_FALSE(m_audio.IsPlaying());
}
}
