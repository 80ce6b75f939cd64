#pragma once
// Writing side of the file-stream serialisation: a derived class writes its
// fields through the owner's stream; failures travel as thrown HRESULTs and
// CallSerialize turns them into a return value.
#include <windows.h>
#include <objidl.h>

class Serialize_CL
{
public:
    explicit Serialize_CL(IStream** stream) : m_ppStream(stream) {}
    Serialize_CL(const Serialize_CL&) = delete;
    Serialize_CL& operator=(const Serialize_CL&) = delete;

    // Writes the whole object. Throws an HRESULT (or std::bad_alloc) on failure.
    virtual void Serialize() = 0;
    virtual ~Serialize_CL() = default;

    // 0 on success, else the failure code; the stream is reverted on failure.
    HRESULT CallSerialize();

protected:
    // Writes all size bytes or throws the failure as an HRESULT.
    void WriteBytes(const void* data, ULONG size);
    template <typename T> void WriteValue(const T& value) { WriteBytes(&value, sizeof(value)); }

private:
    IStream** m_ppStream;
};
