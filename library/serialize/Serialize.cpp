#include "library/serialize/Serialize.h"

HRESULT Serialize_CL::CallSerialize()
{
    HRESULT hr = RunCatchingResult([this] { Serialize(); });
    if (hr != S_OK && m_ppStream && *m_ppStream)
        (*m_ppStream)->Revert();
    return hr;
}

void Serialize_CL::WriteBytes(const void* data, ULONG size)
{
    ULONG written = 0;
    HRESULT hr = RequireStream(m_ppStream)->Write(data, size, &written);
    if (FAILED(hr))
        throw hr;
    // A stream that takes fewer bytes than asked has run out of room.
    if (written != size)
        throw static_cast<HRESULT>(STG_E_MEDIUMFULL);
}
