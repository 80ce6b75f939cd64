/*
 * Builds theme folders on disk and gives the theme engine a clock the tests can set. The
 * constructor installs that clock, and SetClock then changes what the engine reads without
 * touching it again. Tests write files first and load afterwards, then read the captured log for
 * errors.
 */
#include "tests/editor/options/theme/ThemeTestFiles.h"

#include <shlobj.h>

std::string ThemeJson(const std::string& moreMembers, const std::string& themeName)
{
    std::string json = "{\"application\": \"Corvelnaut\", \"themeName\": \"" + themeName +
                       "\", \"version\": \"1.0\", \"licenseUrl\": \"https://example.invalid/license\", "
                       "\"downloadUrl\": \"https://example.invalid/download\"";
    if (!moreMembers.empty())
        json += ", " + moreMembers;
    return json + "}";
}

namespace
{
// File-wide because the clock callback is a plain function that receives no fixture pointer; the
// constructor resets it for each test.
SYSTEMTIME g_clock;

void WINAPI ReadTestClock(SYSTEMTIME* now)
{
    *now = g_clock;
}
}

ThemeTest::ThemeTest()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    SetClock(3, 12);
    m_theme.SetLocalTimeSource(ReadTestClock);
}

void ThemeTest::SetClock(int month, int hour)
{
    // Clearing first leaves minutes and seconds at zero; day 15 exists in every month.
    g_clock = {};
    g_clock.wYear = 2024;
    g_clock.wMonth = static_cast<WORD>(month);
    g_clock.wDay = 15;
    g_clock.wHour = static_cast<WORD>(hour);
}

ThemeTest::~ThemeTest()
{
    // m_theme is destroyed only after this body, so its sound must be closed here, while COM is
    // still initialised.
    m_theme.CloseSound();
    CoUninitialize();
}

std::wstring ThemeTest::WriteTheme(const std::wstring& folder, const std::string& json)
{
    const std::wstring path = m_root.File(folder);
    // The result is ignored because the folder may already exist when a test rewrites its theme.
    SHCreateDirectoryExW(nullptr, path.c_str(), nullptr);
    EXPECT_TRUE(WriteFileBytes(path + L"\\theme.json", json));
    return path;
}

void ThemeTest::WriteThemeFile(const std::wstring& folder, const std::wstring& relativePath)
{
    const std::wstring path = m_root.File(folder + L"\\" + relativePath);
    const size_t slash = path.find_last_of(L'\\');
    SHCreateDirectoryExW(nullptr, path.substr(0, slash).c_str(), nullptr);
    EXPECT_TRUE(WriteFileBytes(path, "x"));
}

std::vector<std::wstring> ThemeTest::Errors() const
{
    const std::wstring mark = L"★error★";
    std::vector<std::wstring> errors;
    for (const std::wstring& message : m_log.Messages())
        if (message.compare(0, mark.size(), mark) == 0)
            errors.push_back(message.substr(mark.size()));
    return errors;
}
