#pragma once
// Shared by the print tests: a settings file of the test's own, device modes made by hand,
// and the PDF printer of the test environment (a private print scheduler that scripts/test
// starts; its name and output folder come in the environment).
#include <windows.h>

#include <cstring>
#include <cwchar>
#include <string>

#include "library/settings/Inifile.h"
#include "tests/support/ScratchFolder.h"

// A settings file in a scratch folder, as the editor keeps one (UTF-16LE, from its BOM).
class TestSettings
{
public:
    TestSettings()
    {
        WriteFileBytes(folder.File(L"Corvelnaut.ini"), std::string("\xFF\xFE", 2));
        file.SetPath(folder.File(L"Corvelnaut.ini"));
    }
    bool Has(const wchar_t* section, const wchar_t* key) const
    {
        return file.GetString(section, key, L"(absent)") != L"(absent)";
    }

    ScratchFolder folder;
    Inifile_CL file;
};

// A device mode of printer name with extra driver bytes filled with fill; the caller owns it.
inline HGLOBAL MakeDevMode(const wchar_t* name, WORD extra, BYTE fill, short orientation = DMORIENT_PORTRAIT)
{
    const size_t size = sizeof(DEVMODEW) + extra;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* mode = static_cast<DEVMODEW*>(GlobalLock(block));
    wcsncpy(mode->dmDeviceName, name, CCHDEVICENAME);
    mode->dmSpecVersion = DM_SPECVERSION;
    mode->dmSize = sizeof(DEVMODEW);
    mode->dmDriverExtra = extra;
    mode->dmFields = DM_ORIENTATION;
    mode->dmOrientation = orientation;
    std::memset(reinterpret_cast<BYTE*>(mode) + sizeof(DEVMODEW), fill, extra);
    GlobalUnlock(block);
    return block;
}

inline std::wstring EnvironmentValue(const wchar_t* name)
{
    wchar_t value[1024];
    const DWORD length = GetEnvironmentVariableW(name, value, 1024);
    return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

// The test environment's PDF printer, or empty when no scheduler runs for the tests.
inline std::wstring TestPdfPrinter()
{
    return EnvironmentValue(L"CORVELNAUT_PDF_PRINTER");
}

// Where that printer writes its PDF files, as a Windows path (drive Z: is the Linux root).
inline std::wstring TestPdfFolder()
{
    std::wstring folder = EnvironmentValue(L"CORVELNAUT_PDF_DIR");
    if (folder.empty())
        return folder;
    for (wchar_t& c : folder)
    {
        if (c == L'/')
            c = L'\\';
    }
    return L"Z:" + folder;
}

#define SKIP_WITHOUT_PDF_PRINTER()                                                                         \
    do                                                                                                     \
    {                                                                                                      \
        if (TestPdfPrinter().empty())                                                                      \
            GTEST_SKIP() << "no print scheduler with a PDF printer in this environment (scripts/test "     \
                            "starts one where cupsd and the CUPS PDF printer are installed)";              \
    } while (0)
