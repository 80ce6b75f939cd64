#pragma once
// Bytes put on the clipboard in the editors' own format ("CorvelnautClipbordFormat": a 32-bit
// 0, then the bytes), as a copy in another editor leaves them; an editor's paste takes them.
// Or text alone, as another program leaves it (the paste may ask about it).
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>

class EditorClipboard
{
public:
    explicit EditorClipboard(const std::string& bytes) : EditorClipboard(OwnFormat(), 4, bytes.data(), bytes.size()) {}
    // CF_UNICODETEXT with its terminating NUL.
    explicit EditorClipboard(const std::wstring& text)
        : EditorClipboard(CF_UNICODETEXT, 0, text.c_str(), (text.size() + 1) * sizeof(wchar_t))
    {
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
    static UINT OwnFormat() { return RegisterClipboardFormatW(L"CorvelnautClipbordFormat"); }
    // The block: `header` zero bytes, then the data.
    EditorClipboard(UINT format, size_t header, const void* bytes, size_t count)
        : m_owner(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr))
    {
        if (!m_owner || !OpenClipboard(m_owner))
            return;
        EmptyClipboard();
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, count + header);
        if (auto* data = static_cast<uint8_t*>(block ? GlobalLock(block) : nullptr))
        {
            std::fill(data, data + header, 0);
            const auto* from = static_cast<const uint8_t*>(bytes);
            std::copy(from, from + count, data + header);
            GlobalUnlock(block);
            m_put = SetClipboardData(format, block) != nullptr;
        }
        if (!m_put && block)
            GlobalFree(block);
        CloseClipboard();
    }

    HWND m_owner;
    bool m_put = false;
};
