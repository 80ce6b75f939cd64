#pragma once
// Writing side of the file-stream serialisation: a derived class writes its
// fields through the owner's stream; failures travel as thrown HRESULTs and
// CallSerialize turns them into a return value.
#include <windows.h>
#include <objidl.h>

#include <new>

// Runs the derived code and turns what it throws into a result code: a thrown
// code as it is, running out of memory as E_OUTOFMEMORY; nothing escapes.
template <typename Function> HRESULT RunCatchingResult(Function&& function)
{
    try
    {
        function();
        return S_OK;
    }
    catch (HRESULT thrown)
    {
        return thrown;
    }
    catch (int thrown)
    {
        return static_cast<HRESULT>(thrown);
    }
    catch (const std::bad_alloc&)
    {
        return E_OUTOFMEMORY;
    }
    catch (...)
    {
        return E_UNEXPECTED;
    }
}

// The stream behind a serialisation side, or E_POINTER thrown when none is open.
inline IStream* RequireStream(IStream** stream)
{
    if (!stream || !*stream)
        throw static_cast<HRESULT>(E_POINTER);
    return *stream;
}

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
