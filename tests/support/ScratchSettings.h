#pragma once
// The process-wide settings file pointed at a fresh file in a scratch folder for one test,
// and at nothing again when the test ends.
#include <string>

#include "tests/support/ScratchFolder.h"

class ScratchSettings
{
public:
    ScratchSettings();
    ~ScratchSettings();
    ScratchSettings(const ScratchSettings&) = delete;
    ScratchSettings& operator=(const ScratchSettings&) = delete;

    const std::wstring& Path() const { return m_path; }
    const ScratchFolder& Folder() const { return m_folder; }

private:
    ScratchFolder m_folder;
    std::wstring m_path;
};
