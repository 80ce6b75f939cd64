#pragma once
// Names of an editors' instance registry of a test's own, so that no test meets the
// registry of a real editor or of another test.
#include <windows.h>

#include <string>

struct TestRegistryNames
{
    TestRegistryNames()
    {
        static int counter = 0;
        prefix = L"RegistryTest-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
        mapping = prefix + L"-Main";
        mutex = prefix + L"-SharedMemory";
    }
    std::wstring prefix;
    std::wstring mapping;
    std::wstring mutex;
};
