#include "tests/support/LogCapture.h"

#include <windows.h>

namespace
{
constexpr size_t PREFIX_CHARS = 26;  // "yyyy/mm/dd hh:mm:ss.mmm : "
}

LogCapture::LogCapture() : m_saved(g_LogFile)
{
    g_LogFile.path = m_folder.File(L"log.txt");
}

LogCapture::~LogCapture()
{
    g_LogFile = m_saved;
}

std::vector<std::wstring> LogCapture::Messages() const
{
    const std::string bytes = ReadFileBytes(g_LogFile.path);
    std::wstring text;
    // After the byte-order mark, UTF-16LE.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    std::vector<std::wstring> messages;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos)
            end = text.size();
        const std::wstring line = text.substr(start, end - start);
        messages.push_back(line.size() >= PREFIX_CHARS ? line.substr(PREFIX_CHARS) : line);
        start = end + 2;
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
    DeleteFileW(g_LogFile.path.c_str());
}
