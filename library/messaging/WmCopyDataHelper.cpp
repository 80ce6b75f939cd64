/*
 * Packs message objects into WM_COPYDATA frames and turns received frames back into objects. Send
 * and SendWithTimeout share BuildFrame, which serializes into the helper's one buffer, and
 * AnswerResult, which translates the target's reply. Receive checks the tag and size, then has
 * CreateMessage, UnSerialize and HandleMessage run in that order. Each frame built overwrites the
 * last, so one helper must not send from two threads at once.
 */
#include "library/messaging/WmCopyDataHelper.h"

#include <memory>
#include <new>

#include "library/messaging/TimedSend.h"

// A frame comes from another process and is trusted for nothing: the reader's end is the
// end of the data the system delivered (cbData), never the frame's own length field, which
// is only stored in the message object.

void MsgWriter_ST::Write(const void* data, size_t size)
{
    // Compares with the room left, so no pointer is formed past the buffer. The flag sticks: with
    // 3 bytes left a 4-byte field fails, and a 1-byte field after it is refused too, so no frame
    // has a gap.
    if (overflowed || size > static_cast<size_t>(limit - current))
    {
        overflowed = true;
        return;
    }
    std::memcpy(current, data, size);
    current += size;
}

void MsgReader_ST::Read(void* data, size_t size)
{
    // Also sticks, so UnSerialize can read on without checking; Receive tests the flag once at the
    // end.
    if (shortRead || size > static_cast<size_t>(end - current))
    {
        shortRead = true;
        return;
    }
    std::memcpy(data, current, size);
    current += size;
}

WmCopyDataHelper_CL::WmCopyDataHelper_CL()
    : m_pBuffer(new uint8_t[MSG_BUFFER_BYTES]()), m_bufferSize(MSG_BUFFER_BYTES), m_pWriteBase(m_pBuffer)
{
}

WmCopyDataHelper_CL::~WmCopyDataHelper_CL()
{
    delete[] m_pBuffer;
}

WmCopyDataHelper_CL::MsgBase_CL* WmCopyDataHelper_CL::CreateMessage(uint32_t)
{
    // The base class knows no messages, so a plain helper can send but drops whatever it receives.
    return nullptr;
}

WmCopyDataHelper_CL::MsgBase_CL* WmCopyDataHelper_CL::HandleMessage(MsgBase_CL* message)
{
    return message;
}

bool WmCopyDataHelper_CL::BuildFrame(const MsgBase_CL& message, COPYDATASTRUCT* data)
{
    // A capacity beyond the buffer must not let the writer past it.
    uint32_t capacity = message.capacity < m_bufferSize ? message.capacity : m_bufferSize;
    MsgWriter_ST writer = {m_pWriteBase, m_pWriteBase, m_pWriteBase + capacity, false};
    // Holds the place of the length, which is known only after Serialize. One 32-bit field makes 4
    // + 4 + 4 = 12 bytes, and 12 is then copied over this zero.
    writer.Put<uint32_t>(0);
    writer.Put<uint32_t>(message.number);
    message.Serialize(writer);
    if (writer.overflowed)
        return false;
    const uint32_t length = static_cast<uint32_t>(writer.current - writer.begin);
    std::memcpy(writer.begin, &length, sizeof(length));

    data->dwData = WMCOPYDATA_SIGNATURE;
    data->cbData = length;
    data->lpData = writer.begin;
    return true;
}

HRESULT WmCopyDataHelper_CL::Send(WPARAM wParam, HWND target, const MsgBase_CL& message)
{
    COPYDATASTRUCT data;
    if (!BuildFrame(message, &data))
        return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    return AnswerResult(SendMessageW(target, WM_COPYDATA, wParam, reinterpret_cast<LPARAM>(&data)));
}

HRESULT WmCopyDataHelper_CL::SendWithTimeout(WPARAM wParam, HWND target, const MsgBase_CL& message, UINT timeoutMs)
{
    COPYDATASTRUCT data;
    if (!BuildFrame(message, &data))
        return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    DWORD_PTR answer = 0;
    const HRESULT sent = SendMessageWithTimeout(target, WM_COPYDATA, wParam, reinterpret_cast<LPARAM>(&data),
                                                timeoutMs, &answer);
    // The answer means something only when the send itself succeeded.
    if (FAILED(sent))
        return sent;
    return AnswerResult(static_cast<LRESULT>(answer));
}

HRESULT WmCopyDataHelper_CL::AnswerResult(LRESULT answer)
{
    // Tested first, because the busy answer is non-zero and would otherwise count as acceptance.
    if (answer == WMCOPYDATA_ANSWER_BUSY)
        return HRESULT_FROM_WIN32(ERROR_BUSY);
    return answer ? S_OK : E_FAIL;
}

bool WmCopyDataHelper_CL::Receive(const COPYDATASTRUCT* data)
{
    if (!data || data->dwData != WMCOPYDATA_SIGNATURE || data->cbData < MSG_HEADER_BYTES || !data->lpData)
        return false;
    const uint8_t* frame = static_cast<const uint8_t*>(data->lpData);
    uint32_t length = 0;
    uint32_t number = 0;
    // Copied bytewise, as the frame's address need not be aligned; the size check above covers
    // both header fields.
    std::memcpy(&length, frame, sizeof(length));
    std::memcpy(&number, frame + 4, sizeof(number));

    try
    {
        std::unique_ptr<MsgBase_CL> message(CreateMessage(number));
        if (!message)
            return false;
        message->length = length;
        message->number = number;
        // A 12-byte delivery leaves the reader 4 bytes after the header. Bytes beyond the
        // message's fields are ignored.
        MsgReader_ST reader = {frame + MSG_HEADER_BYTES, frame + data->cbData, false};
        message->UnSerialize(reader);
        if (reader.shortRead)
            return false;
        // Ownership passes to the handler; what it returns is deleted here, and null means it kept
        // the object.
        std::unique_ptr<MsgBase_CL> done(HandleMessage(message.release()));
        return true;
    }
    catch (const std::bad_alloc&)
    {
        // Called from a window procedure: no exception may leave it. The frame is lost.
        return false;
    }
}
