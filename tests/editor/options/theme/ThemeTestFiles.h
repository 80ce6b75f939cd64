#pragma once
// A themes root in a scratch folder with theme folders that the tests write, the log of
// the test, and a theme engine to read them with.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/options/theme/ThemeHelper.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/ScratchFolder.h"

// The members every listed theme.json needs, followed by more members (with the comma
// between them), as one JSON object.
std::string ThemeJson(const std::string& moreMembers = std::string(), const std::string& themeName = "Theme");

class ThemeTest : public testing::Test
{
protected:
    ThemeTest();
    ~ThemeTest() override;

    // Writes root\folder\theme.json holding json; returns the theme folder.
    std::wstring WriteTheme(const std::wstring& folder, const std::string& json);
    // Writes a file below root\folder (any bytes: only its existence is looked at).
    void WriteThemeFile(const std::wstring& folder, const std::wstring& relativePath);
    // Loads root\folder\theme.json.
    HRESULT Load(const std::wstring& folder) { return m_theme.LoadTheme(m_root.File(folder + L"\\theme.json")); }
    // The log's error texts, without the "★error★" mark.
    std::vector<std::wstring> Errors() const;
    // The engine's clock reads this month (1-12) and hour from now on (March, 12:00 at first).
    static void SetClock(int month, int hour);

    ScratchFolder m_root;
    LogCapture m_log;
    ThemeHelper_CL m_theme;
};
