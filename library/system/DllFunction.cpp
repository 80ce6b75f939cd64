/*
 * Holds one reference to a library between construction and destruction; call addresses from
 * GetProc only within that time.
 */
#include "library/system/DllFunction.h"

DllFunction_CL::DllFunction_CL(const wchar_t* name) : m_module(LoadLibraryW(name)) {}

DllFunction_CL::~DllFunction_CL()
{
    if (m_module)
        FreeLibrary(m_module);
}

FARPROC DllFunction_CL::GetProc(const char* functionName) const
{
    if (!m_module)
        return nullptr;
    return GetProcAddress(m_module, functionName);
}
