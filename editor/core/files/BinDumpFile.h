#pragma once
// The dump view's file side: opening a file into the document (through a work copy in the
// temporary folder, or directly for a large file when the user agrees) and saving the
// document, both on the editing worker. The view window calls these for its OpenFile and
// SaveFile.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

class BinDumpModel_CL;
class BinDumpProgress_CL;

class BinDumpFile_CL
{
public:
    // Files above this size may be opened directly, without a work copy.
    static constexpr int64_t RESTRICTED_OPEN_THRESHOLD = 104857600;

    // view: the dump view whose executor holds the document.
    explicit BinDumpFile_CL(BinDumpModel_CL* view);
    BinDumpFile_CL(const BinDumpFile_CL&) = delete;
    BinDumpFile_CL& operator=(const BinDumpFile_CL&) = delete;

    // 0 also when the user declined to open a read-only file; failures and a cancelled copy
    // have been shown to the user.
    HRESULT OpenFile(const std::wstring& path);
    // Refuses a read-only target before anything is written; failures have been shown.
    HRESULT SaveFile(const std::wstring& path);
    // The executor's ReadRange.
    void ReadData(void* buffer, int64_t offset, int32_t length);
    // Reports a failure of a file as open and save report theirs: the system's text.
    void ShowFailure(HRESULT result) const;

    // The path last given to OpenFile.
    const std::wstring& GetFilePath() const { return m_FilePath; }
    void SetFilePath(const std::wstring& path) { m_FilePath = path; }

    // Plays the theme's "data_save" voice; the save job calls it on the worker. May be empty.
    std::function<void()> m_PlaySaveVoice;
    // Called with each worker before it runs (tests shorten its chunks and delays here).
    std::function<void(BinDumpProgress_CL&)> m_PrepareWorker;

private:
    HRESULT CopyToWorkCopy(const std::wstring& path, const std::wstring& workCopy, bool* cancelled);
    HWND ViewWindow() const;

    BinDumpModel_CL* m_pView;
    std::wstring m_FilePath;
};
