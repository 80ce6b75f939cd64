#pragma once
// Points the program's log (g_LogFile) at a file in a scratch folder for one test and
// restores it afterwards; reads back the messages written meanwhile.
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

    // The message of every line, without the timestamp prefix, in order.
    std::vector<std::wstring> Messages() const;
    // Whether some message contains text.
    bool Contains(const std::wstring& text) const;
    // Forgets what was written so far.
    void Clear();

private:
    ScratchFolder m_folder;
    LogFile_ST m_saved;
};
