/*
 * Runs the derived class's reading code, turning what it throws into a result code, and gives it
 * exact-length reads.
 */
#include "library/serialize/UnSerialize.h"

#include "library/serialize/Serialize.h"

HRESULT UnSerialize_CL::CallUnSerialize()
{
    return RunCatchingResult([this] { UnSerialize(); });
}

void UnSerialize_CL::ReadBytes(void* data, ULONG size)
{
    ULONG got = 0;
    HRESULT hr = RequireStream(m_ppStream)->Read(data, size, &got);
    if (FAILED(hr))
        throw hr;
    // File streams answer a read past the end with success and fewer bytes.
    if (got != size)
        throw static_cast<HRESULT>(HRESULT_FROM_WIN32(ERROR_HANDLE_EOF));
}

uint64_t UnSerialize_CL::RemainingBytes()
{
    IStream* stream = RequireStream(m_ppStream);
    STATSTG stat = {};
    HRESULT hr = stream->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(hr))
        throw hr;
    LARGE_INTEGER zero = {};
    ULARGE_INTEGER position = {};
    // A move of zero from the current position changes nothing and only reports it.
    hr = stream->Seek(zero, STREAM_SEEK_CUR, &position);
    if (FAILED(hr))
        throw hr;
    // The unsigned subtraction below would wrap past the end: size 10, position 12 gives 0.
    if (position.QuadPart >= stat.cbSize.QuadPart)
        return 0;
    return stat.cbSize.QuadPart - position.QuadPart;
}
