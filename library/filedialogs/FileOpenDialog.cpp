#include "library/filedialogs/FileOpenDialog.h"

#include <algorithm>
#include <cstring>

namespace
{
const DWORD OPEN_FLAGS = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
const DWORD SAVE_FLAGS = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
}

FileOpenDialog_CL::FileOpenDialog_CL() : m_owner(nullptr), m_ofn(), m_filter(nullptr) {}

FileOpenDialog_CL::~FileOpenDialog_CL() = default;

void FileOpenDialog_CL::SetDefaultExtension(const std::wstring& extension)
{
    // The system appends the extension after a dot of its own.
    m_defaultExtension = !extension.empty() && extension[0] == L'.' ? extension.substr(1) : extension;
}

UINT_PTR CALLBACK FileOpenDialog_CL::UnusedHook(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

void FileOpenDialog_CL::Prepare(HWND owner, const wchar_t* title, DWORD bufferChars)
{
    m_owner = owner;
    m_result.reset(new wchar_t[bufferChars + 1]);
    m_result[0] = L'\0';
    std::memset(&m_ofn, 0, sizeof(m_ofn));
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.hwndOwner = owner;
    m_ofn.hInstance = GetModuleHandleW(nullptr);
    m_ofn.lpstrFilter = m_filter;
    m_ofn.lpstrTitle = title;
    m_ofn.lpstrFile = m_result.get();
    m_ofn.nMaxFile = bufferChars;
    m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
    // Entered but never called: OFN_ENABLEHOOK is not set.
    m_ofn.lpfnHook = &FileOpenDialog_CL::UnusedHook;
}

bool FileOpenDialog_CL::ShowOpen(HWND owner, const wchar_t* title, bool multiSelect)
{
    Prepare(owner, title, OPEN_BUFFER_CHARS);
    m_ofn.Flags = OPEN_FLAGS | (multiSelect ? OFN_ALLOWMULTISELECT : 0);
    return GetOpenFileNameW(&m_ofn) != FALSE;
}

bool FileOpenDialog_CL::ShowSave(HWND owner, const wchar_t* title)
{
    Prepare(owner, title, SAVE_BUFFER_CHARS);
    const size_t length = std::min(m_initialFileName.size(), INITIAL_NAME_MAX);
    std::copy(m_initialFileName.begin(), m_initialFileName.begin() + static_cast<std::ptrdiff_t>(length), m_result.get());
    m_result[length] = L'\0';
    m_ofn.lpstrInitialDir = m_initialFolder.empty() ? nullptr : m_initialFolder.c_str();
    m_ofn.lpstrDefExt = m_defaultExtension.empty() ? nullptr : m_defaultExtension.c_str();
    m_ofn.Flags = SAVE_FLAGS;
    return GetSaveFileNameW(&m_ofn) != FALSE;
}
