#pragma once
// The grep tool's main dialog in a process of its own, driven from outside as a user drives
// it: a search of a folder for a hexadecimal pattern, and a double click on a hit.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ProgramProcess.h"
#include "tests/support/WindowTestHelpers.h"

class GrepProgramWindow
{
public:
    GrepProgramWindow(const ProgramProcess& process, HWND window) : m_process(process), m_window(window) {}

    HWND List() const { return FindWindowExW(m_window, nullptr, WC_LISTVIEWW, nullptr); }

    // Searches the folder for the hexadecimal pattern and closes the result box; returns its
    // text.
    std::wstring Search(const std::wstring& folder, const wchar_t* hexPattern) const
    {
        // Controls are numbered in creation order from 0x1100: search, close, label, filter,
        // label, path, browse, check box, then the pattern box.
        HWND path = GetDlgItem(m_window, 0x1105);
        HWND patternBox = GetDlgItem(m_window, 0x1108);
        HWND patternEdit = reinterpret_cast<HWND>(SendMessageW(patternBox, CBEM_GETEDITCONTROL, 0, 0));
        if (!path || !patternEdit)
        {
            ADD_FAILURE() << "search controls not found";
            return L"";
        }
        SendMessageW(path, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
        SendMessageW(patternEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(hexPattern));
        PostMessageW(GetDlgItem(m_window, 0x1100), BM_CLICK, 0, 0);

        HWND box = WaitForWindow(m_process.Id(), L"検索結果");
        if (!box)
        {
            ADD_FAILURE() << "no result message";
            return L"";
        }
        std::wstring text = BoxText(box);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(PumpUntil([&] { return !IsWindow(box); }));
        return text;
    }

    // A double click on a row of the list, where its list view hit-tests it. The row's place
    // is asked of the list through memory in the program's process.
    void DoubleClickRow(int row) const
    {
        void* remote = VirtualAllocEx(m_process.Handle(), nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
        ASSERT_TRUE(remote);
        RECT rect = {LVIR_BOUNDS, 0, 0, 0};
        ASSERT_TRUE(WriteProcessMemory(m_process.Handle(), remote, &rect, sizeof(rect), nullptr));
        ASSERT_TRUE(SendMessageW(List(), LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote)));
        ASSERT_TRUE(ReadProcessMemory(m_process.Handle(), remote, &rect, sizeof(rect), nullptr));
        VirtualFreeEx(m_process.Handle(), remote, 0, MEM_RELEASE);
        PostMessageW(List(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(rect.left + 20, (rect.top + rect.bottom) / 2));
    }

private:
    const ProgramProcess& m_process;
    HWND m_window;
};
