#pragma once
// The system's Explorer-style open and save dialogs. The caller sets the filter and, for
// saving, the default extension, the initial folder and the initial file name, shows the
// dialog and reads the chosen path from the result.
#include <windows.h>
#include <commdlg.h>

#include <memory>
#include <string>

class FileOpenDialog_CL
{
public:
    // Characters of the open dialog's result buffer (without its terminator): room for many
    // names chosen at once.
    static constexpr DWORD OPEN_BUFFER_CHARS = 0x1040000;
    // Characters of the save dialog's result buffer, and the longest initial file name.
    static constexpr DWORD SAVE_BUFFER_CHARS = 260;
    static constexpr size_t INITIAL_NAME_MAX = 259;

    FileOpenDialog_CL();
    FileOpenDialog_CL(const FileOpenDialog_CL&) = delete;
    FileOpenDialog_CL& operator=(const FileOpenDialog_CL&) = delete;
    virtual ~FileOpenDialog_CL();

    // Pairs of display text and pattern, each ending with a zero, the list ending with an
    // empty string; the caller keeps it alive while the dialog is shown.
    void SetFilter(const wchar_t* filter) { m_filter = filter; }
    // Given with or without its dot.
    void SetDefaultExtension(const std::wstring& extension);
    void SetInitialFolder(const std::wstring& folder) { m_initialFolder = folder; }
    // A longer name than INITIAL_NAME_MAX is cut to that length.
    void SetInitialFileName(const std::wstring& name) { m_initialFileName = name; }

    // The open dialog (existing files only); true when the user chose a file.
    bool ShowOpen(HWND owner, const wchar_t* title, bool multiSelect);
    // The save dialog, which asks before an existing file is overwritten; true when the user
    // chose a name.
    bool ShowSave(HWND owner, const wchar_t* title);

    // The chosen path; after a multiple choice the folder, then each name after a zero.
    const wchar_t* Result() const { return m_result ? m_result.get() : L""; }

private:
    void Prepare(HWND owner, const wchar_t* title, DWORD bufferChars);
    static UINT_PTR CALLBACK UnusedHook(HWND, UINT, WPARAM, LPARAM);

    HWND m_owner;
    std::unique_ptr<wchar_t[]> m_result;
    OPENFILENAMEW m_ofn;
    const wchar_t* m_filter;
    std::wstring m_defaultExtension;
    std::wstring m_initialFolder;
    std::wstring m_initialFileName;
};
