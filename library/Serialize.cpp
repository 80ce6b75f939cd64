#include "library/Serialize.h"

#include <new>

HRESULT Serialize_CL::CallSerialize()
{
    HRESULT hr = S_OK;
    try
    {
        Serialize();
        return S_OK;
    }
    catch (HRESULT thrown)
    {
        hr = thrown;
    }
    catch (int thrown)
    {
        hr = static_cast<HRESULT>(thrown);
    }
    catch (const std::bad_alloc&)
    {
        hr = E_OUTOFMEMORY;
    }
    catch (...)
    {
        // Nothing may leave the wrapper; an unknown exception is still a failure.
        hr = E_UNEXPECTED;
    }
    if (hr == S_OK)
        return S_OK;
    if (m_ppStream && *m_ppStream)
        (*m_ppStream)->Revert();
    return hr;
}

void Serialize_CL::WriteBytes(const void* data, ULONG size)
{
    if (!m_ppStream || !*m_ppStream)
        throw static_cast<HRESULT>(E_POINTER);
    ULONG written = 0;
    HRESULT hr = (*m_ppStream)->Write(data, size, &written);
    if (FAILED(hr))
        throw hr;
    // A stream that takes fewer bytes than asked has run out of room.
    if (written != size)
        throw static_cast<HRESULT>(STG_E_MEDIUMFULL);
}
