/*
 * Points the global log target at a file in the object's own scratch folder and reads that file
 * afresh for each query, so a query also sees what was logged after the one before.
 */
#include "tests/support/LogCapture.h"

#include <windows.h>

namespace
{
// "yyyy/mm/dd hh:mm:ss.mmm : " in front of every message.
constexpr size_t PREFIX_CHARS = 26;
}

LogCapture::LogCapture() : m_saved(g_LogFile)
{
    // Only the path changes; the other settings of the log target stay as they were.
    g_LogFile.path = m_folder.File(L"log.txt");
}

LogCapture::~LogCapture()
{
    // Members are destroyed after this body, so the log has left the scratch folder before the
    // folder object goes.
    g_LogFile = m_saved;
}

std::vector<std::wstring> LogCapture::Messages() const
{
    const std::string bytes = ReadFileBytes(m_folder.File(L"log.txt"));
    std::wstring text;
    // UTF-16LE after the byte-order mark.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    std::vector<std::wstring> messages;
    size_t start = 0;
    for (size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
    {
        const std::wstring line = text.substr(start, end - start);
        // A line of 30 characters gives its last 4; one of 26 or fewer still counts, as an empty
        // message.
        messages.push_back(line.size() > PREFIX_CHARS ? line.substr(PREFIX_CHARS) : std::wstring());
    }
    return messages;
}

bool LogCapture::Contains(const std::wstring& text) const
{
    for (const std::wstring& message : Messages())
        if (message.find(text) != std::wstring::npos)
            return true;
    return false;
}

void LogCapture::Clear()
{
    DeleteFileW(m_folder.File(L"log.txt").c_str());
}
