#pragma once
// Base of a class that stores itself in a file: owns the shell file stream
// that its writing and reading sides both use.
#include <windows.h>
#include <objidl.h>

#include "library/serialize/Serialize.h"
#include "library/serialize/UnSerialize.h"

class SerializeFile_CL : public Serialize_CL, public UnSerialize_CL
{
public:
    enum { OPEN_READ = 0, OPEN_WRITE = 1 };

    SerializeFile_CL();
    ~SerializeFile_CL() override;

    // Opens a file stream on path with the STGM access mode. In write mode a
    // missing file is created and an existing one is kept and emptied.
    HRESULT Open(const wchar_t* path, int writeMode, DWORD accessMode);
    // Releases the stream, which closes the file.
    void Close();
    bool IsStreamOpen() const { return m_pStream != nullptr; }

private:
    IStream* m_pStream = nullptr;
};
