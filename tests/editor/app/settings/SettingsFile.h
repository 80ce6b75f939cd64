#pragma once
// A real settings file for one test: written as the editor's own files are (UTF-16LE
// after a byte-order mark), with the process-wide settings object pointed at it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/settings/Inifile.h"
#include "tests/support/ScratchFolder.h"

class SettingsFileTest : public testing::Test
{
protected:
    // Replaces the file with these lines (CR LF between them).
    void WriteSettings(const std::vector<std::wstring>& lines)
    {
        std::wstring text;
        for (const std::wstring& line : lines)
            text += line + L"\r\n";
        std::string bytes("\xFF\xFE", 2);
        bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        g_Inifile.SetPath(path);
    }
    std::wstring Get(const wchar_t* section, const wchar_t* key) const
    {
        return g_Inifile.GetString(section, key, L"<none>");
    }
    // A list section's items in order, as far as its count says.
    std::vector<std::wstring> Items(const wchar_t* section) const
    {
        std::vector<std::wstring> items;
        const int count = g_Inifile.GetInt(section, L"count", 0);
        for (int i = 0; i < count && i < 100; ++i)
            items.push_back(g_Inifile.GetString(section, IniIndexedKey(L"item", i).c_str(), L""));
        return items;
    }

    ScratchFolder scratch;
    std::wstring path = scratch.File(L"Corvelnaut.ini");
};
