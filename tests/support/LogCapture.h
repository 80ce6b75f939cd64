#pragma once
// Points the program's log at a file in a scratch folder for one test and reads back the
// messages written there; the previous log target comes back at the end.
#include <string>
#include <vector>

#include "library/log/LogFile.h"
#include "tests/support/ScratchFolder.h"

class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The messages logged so far, each without its timestamp.
    std::vector<std::wstring> Messages() const;
    // Whether some message contains text.
    bool Contains(const std::wstring& text) const;
    // Forgets what was logged so far.
    void Clear();

private:
    ScratchFolder m_folder;
    LogFile_ST m_saved;
};
