#include "library/serialize/SerializeFile.h"

#include <shlwapi.h>

// The bases keep the address of m_pStream, which is valid before the member
// itself is initialised; they read it only after Open.
SerializeFile_CL::SerializeFile_CL() : Serialize_CL(&m_pStream), UnSerialize_CL(&m_pStream) {}

SerializeFile_CL::~SerializeFile_CL()
{
    Close();
}

HRESULT SerializeFile_CL::Open(const wchar_t* path, int writeMode, DWORD accessMode)
{
    Close();
    if (!path)
        return E_INVALIDARG;
    // An existing file is opened, never replaced: create only what is missing.
    BOOL create = FALSE;
    if (writeMode == OPEN_WRITE && GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        create = TRUE;
    IStream* stream = nullptr;
    HRESULT hr = SHCreateStreamOnFileEx(path, accessMode, 0, create, nullptr, &stream);
    if (FAILED(hr))
        return hr;
    m_pStream = stream;
    if (writeMode == OPEN_WRITE)
    {
        ULARGE_INTEGER zero = {};
        m_pStream->SetSize(zero);
    }
    return hr;
}

void SerializeFile_CL::Close()
{
    if (m_pStream)
    {
        m_pStream->Release();
        m_pStream = nullptr;
    }
}
