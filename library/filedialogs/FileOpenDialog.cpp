/*
 * Runs the common open and save dialogs over one OPENFILENAMEW that is rebuilt for each show. The
 * setters only store copies; ShowOpen and ShowSave have Prepare allocate the result buffer and
 * fill the shared fields, then add their own flags and block until the dialog closes.
 * GetChosenPaths splits that buffer afterwards, using the flags of the last show to tell one path
 * from a list.
 */
#include "library/filedialogs/FileOpenDialog.h"

#include <cstring>
#include <new>

#include "library/windows/ModalUi.h"

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(OPENFILENAMEW) == 88, "the structure handed to the system");
#endif

namespace
{
// Empty strings become null, which the system reads as "not given".
const wchar_t* OrNull(const std::wstring& text)
{
    return text.empty() ? nullptr : text.c_str();
}
}

FileOpenDialog_CL::FileOpenDialog_CL()
{
    std::memset(&m_dialog, 0, sizeof(m_dialog));
}

FileOpenDialog_CL::~FileOpenDialog_CL() = default;

void FileOpenDialog_CL::SetFilter(const wchar_t* filter)
{
    m_filter.clear();
    if (!filter)
        return;
    // The list ends at the first empty string; both zeros are kept in the copy.
    const wchar_t* end = filter;
    // For "A\0*.a\0\0" end moves from 0 to 2 to 6, where it meets the closing zero, and seven
    // characters are copied.
    while (*end)
        end += std::wcslen(end) + 1;
    m_filter.assign(filter, end + 1);
}

void FileOpenDialog_CL::SetDefaultExtension(const std::wstring& extension)
{
    m_defaultExtension = extension;
}

void FileOpenDialog_CL::SetInitialFolder(const std::wstring& folder)
{
    m_initialFolder = folder;
}

void FileOpenDialog_CL::SetInitialFileName(const std::wstring& name)
{
    // Keeps at most 259 characters, so ShowSave still has room for the terminating zero.
    m_initialFileName = name.substr(0, SAVE_BUFFER_CHARS - 1);
}

void FileOpenDialog_CL::Prepare(HWND owner, const wchar_t* title, DWORD bufferChars)
{
    m_owner = owner;
    m_result.reset();
    // The old buffer is freed first, so two never exist together: the open dialog's takes about 34
    // MB. Pointers from an earlier GetResult end here.
    m_result.reset(new wchar_t[bufferChars + 1]);
    // The dialog reads this buffer as its initial file name, and new[] leaves it unset.
    m_result[0] = L'\0';
    std::memset(&m_dialog, 0, sizeof(m_dialog));
    m_dialog.lStructSize = sizeof(m_dialog);
    m_dialog.hwndOwner = owner;
    m_dialog.hInstance = GetModuleHandleW(nullptr);
    m_dialog.lpstrFilter = m_filter.empty() ? nullptr : m_filter.c_str();
    m_dialog.lpstrTitle = title;
    m_dialog.lpstrFile = m_result.get();
    m_dialog.nMaxFile = bufferChars;
    m_dialog.lCustData = reinterpret_cast<LPARAM>(this);
}

bool FileOpenDialog_CL::ShowOpen(HWND owner, const wchar_t* title, bool multiSelect)
{
    Prepare(owner, title, OPEN_BUFFER_CHARS);
    m_dialog.Flags = OPEN_FLAGS | (multiSelect ? OFN_ALLOWMULTISELECT : 0);
    const ModalUiScope_CL modal;
    return GetOpenFileNameW(&m_dialog) != FALSE;
}

bool FileOpenDialog_CL::ShowSave(HWND owner, const wchar_t* title)
{
    Prepare(owner, title, SAVE_BUFFER_CHARS);
    // copy writes no terminator, so the next line adds it.
    m_initialFileName.copy(m_result.get(), m_initialFileName.size());
    m_result[m_initialFileName.size()] = L'\0';
    m_dialog.lpstrInitialDir = OrNull(m_initialFolder);
    m_dialog.lpstrDefExt = OrNull(m_defaultExtension);
    m_dialog.Flags = SAVE_FLAGS;
    const ModalUiScope_CL modal;
    return GetSaveFileNameW(&m_dialog) != FALSE;
}

std::vector<std::wstring> FileOpenDialog_CL::GetChosenPaths() const
{
    std::vector<std::wstring> paths;
    const wchar_t* first = GetResult();
    if (!*first)
        return paths;
    const wchar_t* name = first + std::wcslen(first) + 1;
    // A single file is one full path; only a multiple selection has names after it. The
    // save dialog's buffer holds one path and nothing after it counts.
    if (!(m_dialog.Flags & OFN_ALLOWMULTISELECT) || !*name)
    {
        paths.push_back(first);
        return paths;
    }
    std::wstring folder = first;
    // A drive root such as "C:\" already ends in a backslash; "C:\d" with "a.txt" and "b.txt"
    // gives "C:\d\a.txt" and "C:\d\b.txt".
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    for (; *name; name += std::wcslen(name) + 1)
        paths.push_back(folder + name);
    return paths;
}
