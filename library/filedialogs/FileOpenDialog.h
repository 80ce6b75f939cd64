#pragma once
// The system's Explorer-style open and save dialogs: the caller sets the filter and, for
// saving, the default extension, initial folder and initial file name, shows the dialog and
// reads the chosen path(s) from the result buffer.
#include <windows.h>
// commdlg.h declares the print dialog's structures only when COM's are declared first; the
// first inclusion decides it for the whole source file.
#include <objbase.h>
#include <commdlg.h>

#include <memory>
#include <string>
#include <vector>

class FileOpenDialog_CL
{
public:
    // Room of the open dialog's buffer: a multiple selection lists every chosen name.
    static constexpr DWORD OPEN_BUFFER_CHARS = 0x1040000;
    // The save dialog takes one path of at most MAX_PATH - 1 characters.
    static constexpr DWORD SAVE_BUFFER_CHARS = MAX_PATH;
    static constexpr DWORD OPEN_FLAGS = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    static constexpr DWORD SAVE_FLAGS = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;

    FileOpenDialog_CL();
    virtual ~FileOpenDialog_CL();
    FileOpenDialog_CL(const FileOpenDialog_CL&) = delete;
    FileOpenDialog_CL& operator=(const FileOpenDialog_CL&) = delete;

    // Pairs of display text and pattern, each ending with a zero, the list ending with an
    // empty string; copied.
    void SetFilter(const wchar_t* filter);
    void SetDefaultExtension(const std::wstring& extension);
    void SetInitialFolder(const std::wstring& folder);
    // A name longer than the save dialog's buffer is cut to fit.
    void SetInitialFileName(const std::wstring& name);

    // True when the user chose a file; false for cancel and for every error of the dialog.
    bool ShowOpen(HWND owner, const wchar_t* title, bool multiSelect);
    // True when the user chose a name; the system asks before an existing file is chosen and
    // appends the default extension when the user typed none.
    bool ShowSave(HWND owner, const wchar_t* title);

    // The buffer after a show: one full path, or with a multiple selection the folder
    // followed by the names, each ending with a zero, the list ending with an empty string.
    const wchar_t* GetResult() const { return m_result ? m_result.get() : L""; }
    // The chosen files as full paths, in the order of the buffer.
    std::vector<std::wstring> GetChosenPaths() const;

private:
    void Prepare(HWND owner, const wchar_t* title, DWORD bufferChars);

    HWND m_owner = nullptr;
    std::unique_ptr<wchar_t[]> m_result;
    OPENFILENAMEW m_dialog;
    std::wstring m_filter;
    std::wstring m_defaultExtension;
    std::wstring m_initialFolder;
    std::wstring m_initialFileName;
};
