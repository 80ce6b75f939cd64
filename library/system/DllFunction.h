#pragma once
// A library loaded by name for the life of the object, so that functions missing on
// older systems can be looked up and used only where present.
#include <windows.h>

class DllFunction_CL
{
public:
    explicit DllFunction_CL(const wchar_t* name);
    virtual ~DllFunction_CL();
    DllFunction_CL(const DllFunction_CL&) = delete;
    DllFunction_CL& operator=(const DllFunction_CL&) = delete;

    // The function's address; none when the library did not load or lacks it.
    FARPROC GetProc(const char* functionName) const;
    bool IsLoaded() const { return m_module != nullptr; }

private:
    HMODULE m_module;
};
