#pragma once
// Reading side of the file-stream serialisation: a derived class reads its
// fields through the owner's stream; failures travel as thrown HRESULTs and
// CallUnSerialize turns them into a return value.
#include <windows.h>
#include <objidl.h>

#include <cstdint>

class UnSerialize_CL
{
public:
    explicit UnSerialize_CL(IStream** stream) : m_ppStream(stream) {}
    UnSerialize_CL(const UnSerialize_CL&) = delete;
    UnSerialize_CL& operator=(const UnSerialize_CL&) = delete;

    // Reads the whole object. Throws an HRESULT (or std::bad_alloc) on failure.
    virtual void UnSerialize() = 0;

    // 0 on success, the thrown code, or E_OUTOFMEMORY when memory ran out.
    HRESULT CallUnSerialize();

    int32_t GetVersion() const { return m_Version; }

protected:
    ~UnSerialize_CL() = default;

    // Reads exactly size bytes or throws: a short read is a failure, never a success.
    void ReadBytes(void* data, ULONG size);
    template <typename T> void ReadValue(T* value) { ReadBytes(value, sizeof(*value)); }
    // Bytes between the current position and the end of the stream.
    uint64_t RemainingBytes();

    int32_t m_Version = 0;

private:
    IStream** m_ppStream;
};
