#pragma once
// Bytes put on the clipboard in the editors' own format ("CorvelnautClipbordFormat": a 32-bit
// 0, then the bytes), as a copy in another editor leaves them; an editor's paste takes them.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>

class EditorClipboard
{
public:
    explicit EditorClipboard(const std::string& bytes)
        : m_owner(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr))
    {
        const UINT format = RegisterClipboardFormatW(L"CorvelnautClipbordFormat");
        if (!m_owner || !OpenClipboard(m_owner))
            return;
        EmptyClipboard();
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 4);
        if (auto* data = static_cast<uint8_t*>(block ? GlobalLock(block) : nullptr))
        {
            data[0] = data[1] = data[2] = data[3] = 0;
            std::copy(bytes.begin(), bytes.end(), data + 4);
            GlobalUnlock(block);
            m_put = SetClipboardData(format, block) != nullptr;
        }
        if (!m_put && block)
            GlobalFree(block);
        CloseClipboard();
    }
    ~EditorClipboard()
    {
        if (m_owner)
            DestroyWindow(m_owner);
    }
    EditorClipboard(const EditorClipboard&) = delete;
    EditorClipboard& operator=(const EditorClipboard&) = delete;
    bool IsPut() const { return m_put; }

private:
    HWND m_owner;
    bool m_put = false;
};
