#pragma once
// Shared by the print tests: a settings file of the test's own, device modes made by hand,
// and the PDF printer of the test environment (a private print scheduler that scripts/test
// starts; its name and output folder come in the environment).
#include <windows.h>
#include <dlgs.h>

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "editor/options/print/PrintPreviewDialog.h"
#include "editor/options/print/Printer.h"
#include "library/settings/Inifile.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WindowTestHelpers.h"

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

// Makes a changed copy of the printer's current device mode current, as the printer's
// properties would; false when the printer holds none.
inline bool ChangeDevMode(Printer_CL& printer, const std::function<void(DEVMODEW&)>& change)
{
    std::string mode = printer.CopyDevMode();
    if (mode.size() < sizeof(DEVMODEW))
        return false;
    change(*reinterpret_cast<DEVMODEW*>(&mode[0]));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, mode.size());
    if (!block)
        return false;
    std::memcpy(GlobalLock(block), mode.data(), mode.size());
    GlobalUnlock(block);
    printer.TakeDevMode(block, nullptr);
    return true;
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

// The PDF files the test printer has written so far.
inline std::set<std::wstring> PdfFiles()
{
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((TestPdfFolder() + L"\\*.pdf").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        names.insert(found.cFileName);
    while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// The PDF that appeared since before, once the printer has finished writing it; empty after
// the time-out.
inline std::wstring WaitForNewPdf(const std::set<std::wstring>& before, DWORD timeoutMs = 30000)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs)
    {
        for (const std::wstring& name : PdfFiles())
        {
            if (before.count(name))
                continue;
            const std::string bytes = ReadFileBytes(TestPdfFolder() + L"\\" + name);
            const size_t end = bytes.rfind("%%EOF");
            if (end != std::string::npos && end + 8 >= bytes.size())
                return name;
        }
        Sleep(100);
    }
    return std::wstring();
}

// The expectations check-pdf.sh verifies: "pages N", "page K TEXT" (page K shows TEXT) and
// "absent K TEXT". The texts are checked only for a PDF printed in a face whose text can be
// read back ("probe TEXT": shown on every page, and then required); otherwise the pages only.
class PdfExpectation
{
public:
    explicit PdfExpectation(bool textReadable = false) : m_textReadable(textReadable) {}
    void Pages(int count) { m_lines.push_back("pages " + std::to_string(count)); }
    void PageShows(int page, const std::wstring& text) { m_lines.push_back("page " + std::to_string(page) + " " + Utf8(text)); }
    void PageLacks(int page, const std::wstring& text) { m_lines.push_back("absent " + std::to_string(page) + " " + Utf8(text)); }
    void Write(const std::wstring& pdf, const char* test) const
    {
        // Every page has the header: where it cannot be read back, no text can.
        std::string text = std::string("test ") + test + "\n" + (m_textReadable ? "probe Address\n" : "");
        for (const std::string& line : m_lines)
            text += line + "\n";
        WriteFileBytes(TestPdfFolder() + L"\\" + pdf + L".expect", text);
    }

private:
    bool m_textReadable;
    std::vector<std::string> m_lines;
};

namespace print_test_detail
{
struct ButtonSearch
{
    const wchar_t* prefix;
    HWND found;
    std::string seen;
};

inline BOOL CALLBACK FindButton(HWND child, LPARAM lParam)
{
    auto* search = reinterpret_cast<ButtonSearch*>(lParam);
    const std::wstring text = WindowText(child);
    search->seen += " [" + Utf8(ClassNameOf(child)) + " 0x" + std::to_string(GetDlgCtrlID(child)) + " " + Utf8(text) + "]";
    if (ClassNameOf(child) == L"Button" && text.compare(0, wcslen(search->prefix), search->prefix) == 0)
    {
        search->found = child;
        return FALSE;
    }
    return TRUE;
}
}

// What a user does in the print dialog to print on turned paper: プロパティ, in the printer's
// properties the orientation 横 and OK, then the print dialog's OK.
inline void TurnThePaperAndPrint(DialogDriver& driver, DialogView& print)
{
    driver.OnNextDialog([](DialogView& properties) {
        print_test_detail::ButtonSearch search = {L"横", nullptr, std::string()};
        EnumChildWindows(properties.Window(), print_test_detail::FindButton, reinterpret_cast<LPARAM>(&search));
        if (!search.found)
        {
            ADD_FAILURE() << "no orientation 横 in the printer's properties:" << search.seen;
            properties.Click(properties.Item(IDCANCEL));
            return;
        }
        properties.Click(search.found);
        properties.Click(properties.Item(IDOK));
    });
    print.Click(print.Item(psh2));
    print.Click(print.Item(IDOK));
}

// The page range typed in the print dialog: 指定, from and to, OK.
inline void PrintPages(DialogView& print, int from, int to)
{
    print.Click(print.Item(rad3));
    print.Type(print.Item(edt1), std::to_wstring(from).c_str());
    print.Type(print.Item(edt2), std::to_wstring(to).c_str());
    print.Click(print.Item(IDOK));
}

// The orientation of the printer's current device mode.
inline short Orientation(const Printer_CL& printer)
{
    const std::string mode = printer.CopyDevMode();
    return mode.size() >= sizeof(DEVMODEW) ? reinterpret_cast<const DEVMODEW*>(mode.data())->dmOrientation : 0;
}

// Bytes on one page of the dialog's paper, measured on a one-byte document of the model (the
// rows do not depend on its size).
template <class Model>
int64_t PageBytes(PrintPreviewDialog_CL& dialog, Model& model)
{
    model.Open(1);
    EXPECT_GT(dialog.MeasurePages(), 0);
    return int64_t(dialog.RowsPerPage()) * HEX_DUMP_BYTES_PER_ROW;
}
