#include "library/text/SystemHelpers.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <shellapi.h>

namespace
{
TEST(WindowsVersionTest, ComparesWithTheReportedVersion)
{
    OSVERSIONINFOEXW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    ASSERT_TRUE(GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&version)));
    ASSERT_EQ(version.wProductType, VER_NT_WORKSTATION) << "the test prefix runs a workstation edition";
    ASSERT_GE(version.dwMajorVersion, 6u);

    EXPECT_TRUE(IsClientWindows6OrLater(-1));
    EXPECT_TRUE(IsClientWindows6OrLater(0));
    const int minor = static_cast<int>(version.dwMinorVersion);
    if (version.dwMajorVersion == 6)
    {
        EXPECT_TRUE(IsClientWindows6OrLater(minor));
        EXPECT_FALSE(IsClientWindows6OrLater(minor + 1));
        EXPECT_FALSE(IsClientWindows6OrLater(99));
    }
    else
    {
        EXPECT_TRUE(IsClientWindows6OrLater(99));  // a later major version passes any minor
    }
}

const wchar_t MARKER[] = L"c:\\MyHome.txt";

// Creates the marker for one test unless it is there already, and removes only what it made.
class MarkerFile
{
public:
    MarkerFile() : m_existed(GetFileAttributesW(MARKER) != INVALID_FILE_ATTRIBUTES)
    {
        if (!m_existed)
            m_created = WriteFileBytes(MARKER, "");
    }
    ~MarkerFile()
    {
        if (m_created)
            DeleteFileW(MARKER);
    }
    bool Present() const { return m_existed || m_created; }

private:
    bool m_existed;
    bool m_created = false;
};

// A private file type whose "open" verb only writes a file into a scratch folder,
// so that an open that should not happen can be seen without reaching the desktop.
// Wine's shell reads file types from HKEY_CLASSES_ROOT only, not from the user's classes.
class ObservableFileType
{
public:
    explicit ObservableFileType(const std::wstring& witness)
    {
        const std::wstring command = L"cmd.exe /c echo opened> \"" + witness + L"\"";
        RegSetValueW(HKEY_CLASSES_ROOT, L".corvelshelltest", REG_SZ, L"CorvelShellTest", 0);
        RegSetValueW(HKEY_CLASSES_ROOT, L"CorvelShellTest\\shell\\open\\command", REG_SZ,
                     command.c_str(), 0);
    }
    ~ObservableFileType()
    {
        RegDeleteTreeW(HKEY_CLASSES_ROOT, L"CorvelShellTest");
        RegDeleteTreeW(HKEY_CLASSES_ROOT, L".corvelshelltest");
    }
};

bool WaitForFile(const std::wstring& path, DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    do
    {
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            return true;
        Sleep(50);
    } while (GetTickCount() - start < milliseconds);
    return false;
}

TEST(ShellOpenTest, OpensNothingOnADevelopersMachine)
{
    ScratchFolder scratch;
    const std::wstring document = scratch.File(L"doc.corvelshelltest");
    const std::wstring witness = scratch.File(L"opened.txt");
    ASSERT_TRUE(WriteFileBytes(document, "x"));
    ObservableFileType fileType(witness);

    // First show that an open of this document would be seen.
    SHELLEXECUTEINFOW open = {};
    open.cbSize = sizeof(open);
    open.fMask = SEE_MASK_NOCLOSEPROCESS;
    open.lpFile = document.c_str();
    open.nShow = SW_HIDE;
    const DWORD start = GetTickCount();
    ASSERT_TRUE(ShellExecuteExW(&open));
    ASSERT_NE(open.hProcess, nullptr);
    const DWORD waited = WaitForSingleObject(open.hProcess, 20000);
    CloseHandle(open.hProcess);
    ASSERT_EQ(waited, WAIT_OBJECT_0);
    const DWORD openMilliseconds = GetTickCount() - start;
    ASSERT_TRUE(WaitForFile(witness, 0)) << "the shell did not run the private file type";
    ASSERT_TRUE(DeleteFileW(witness.c_str()));
    ASSERT_FALSE(WaitForFile(witness, 0));

    MarkerFile marker;
    ASSERT_TRUE(marker.Present());
    ShellOpen(document);
    EXPECT_FALSE(WaitForFile(witness, 2 * openMilliseconds + 1000)) << "ShellOpen opened the document";
}

TEST(DeveloperMarkerTest, FollowsTheMarkerFile)
{
    const bool existed = GetFileAttributesW(MARKER) != INVALID_FILE_ATTRIBUTES;
    if (!existed)
    {
        EXPECT_FALSE(HasDeveloperMarkerFile());
    }
    {
        MarkerFile marker;
        ASSERT_TRUE(marker.Present());
        EXPECT_TRUE(HasDeveloperMarkerFile());
    }
    if (!existed)
    {
        EXPECT_FALSE(HasDeveloperMarkerFile());
    }
}
}
