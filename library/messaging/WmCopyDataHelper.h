#pragma once
// Typed messages between the suite's programs, carried as WM_COPYDATA frames: a 32-bit total
// length, a 32-bit message number and the message's own fields, little-endian and packed.
// The sender builds the frame in its own buffer; a receiver derives a helper that turns a
// message number into a message object (CreateMessage) and acts on it (HandleMessage).
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// dwData of every frame: the bytes 44 43 4D 57.
constexpr ULONG_PTR WMCOPYDATA_SIGNATURE = 0x574D4344;
constexpr uint32_t MSG_BUFFER_BYTES = 4096;
constexpr uint32_t MSG_HEADER_BYTES = 8;
// What a receiver answers to a frame it refuses only for now, because it is busy: the
// sender is told so (HRESULT_FROM_WIN32(ERROR_BUSY)) and may ask again later. Any other
// non-zero answer accepts the frame, 0 refuses it.
constexpr LRESULT WMCOPYDATA_ANSWER_BUSY = 2;

// Output cursor over a send buffer. A field that would pass the limit is not written and
// marks the writer overflowed; the frame is then not sent.
struct MsgWriter_ST
{
    uint8_t* begin;
    uint8_t* current;
    uint8_t* limit;
    bool overflowed;

    void Write(const void* data, size_t size);
    template <typename T>
    void Put(T value)
    {
        static_assert(std::is_arithmetic<T>::value, "fields are plain numbers");
        Write(&value, sizeof(value));
    }
};

// Input cursor over a received frame. A field that would pass the end of the data received
// is not read (left as it was) and marks the reader short; the frame is then dropped.
struct MsgReader_ST
{
    const uint8_t* current;
    const uint8_t* end;
    bool shortRead;

    void Read(void* data, size_t size);
    template <typename T>
    void Get(T* value)
    {
        static_assert(std::is_arithmetic<T>::value, "fields are plain numbers");
        Read(value, sizeof(*value));
    }
};

class WmCopyDataHelper_CL
{
public:
    struct MsgHeader_ST
    {
        uint32_t length;   // 0 when built for sending; the frame's length field on receipt
        uint32_t capacity; // the most bytes a frame of this message may take
        uint32_t number;
    };

    class MsgBase_CL : public MsgHeader_ST
    {
    public:
        explicit MsgBase_CL(uint32_t messageNumber) : MsgHeader_ST{0, MSG_BUFFER_BYTES, messageNumber} {}
        // Receivers delete the objects their handlers give back through this base.
        virtual ~MsgBase_CL() = default;
        // Appends the message's fields; a message without fields writes nothing.
        virtual void Serialize(MsgWriter_ST& writer) const {}
        // Reads the message's fields in the order Serialize writes them.
        virtual void UnSerialize(MsgReader_ST& reader) {}
    };

    WmCopyDataHelper_CL();
    virtual ~WmCopyDataHelper_CL();
    WmCopyDataHelper_CL(const WmCopyDataHelper_CL&) = delete;
    WmCopyDataHelper_CL& operator=(const WmCopyDataHelper_CL&) = delete;

    // A new message object for the number, or nullptr for a number that names no message.
    virtual MsgBase_CL* CreateMessage(uint32_t number);
    // Acts on a received message; returns the object for the caller to delete, or nullptr
    // when the handler keeps it.
    virtual MsgBase_CL* HandleMessage(MsgBase_CL* message);

    // Builds the frame and sends it synchronously to the target window. S_OK when the target
    // accepts it, E_FAIL when it answers 0, HRESULT_FROM_WIN32(ERROR_BUSY) when it answers
    // WMCOPYDATA_ANSWER_BUSY; HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER) when the fields do
    // not fit, and nothing is sent.
    HRESULT Send(WPARAM wParam, HWND target, const MsgBase_CL& message);
    // As Send, but waits at most timeoutMs for the target to handle the frame, and not at all
    // when the system regards the target's thread as hung: a partner that stopped answering
    // cannot hold the sender. HRESULT_FROM_WIN32 of the failure (ERROR_TIMEOUT for a time-out).
    HRESULT SendWithTimeout(WPARAM wParam, HWND target, const MsgBase_CL& message, UINT timeoutMs);

    // The receiving side of a WM_COPYDATA (its lParam). Frames with another tag, fewer than 8
    // bytes, a number that names no message, or fewer bytes than the message's fields need
    // are dropped. True when a message reached HandleMessage. The window answers 0 either way.
    bool Receive(const COPYDATASTRUCT* data);

private:
    // What the receiver's answer means for the sender.
    static HRESULT AnswerResult(LRESULT answer);
    // Builds the frame in the send buffer and describes it in data; false when the fields
    // do not fit.
    bool BuildFrame(const MsgBase_CL& message, COPYDATASTRUCT* data);

    uint8_t* m_pBuffer;
    uint32_t m_bufferSize;
    uint8_t* m_pWriteBase;
};
