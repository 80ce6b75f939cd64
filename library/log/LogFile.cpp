#include "library/log/LogFile.h"

#include <algorithm>
#include <cstdarg>
#include <cwchar>
#include <mutex>

LogFile_ST g_LogFile;

namespace
{
constexpr size_t LINE_CHARS = 1300;
constexpr size_t MESSAGE_CHARS = LOG_MESSAGE_CHARS;
constexpr size_t ERROR_TEXT_CHARS = 260;

class HandleHolder
{
public:
    explicit HandleHolder(HANDLE handle) : m_handle(handle) {}
    ~HandleHolder()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    HandleHolder(const HandleHolder&) = delete;
    HandleHolder& operator=(const HandleHolder&) = delete;
    HANDLE Get() const { return m_handle; }
    bool IsValid() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

// Threads of one process take turns: Wine's append-only handles are not atomic
// (a line written by two threads at once can overwrite the other), and two threads
// that both find an empty file would each write a byte-order mark.
std::mutex g_writeLock;

// Append-only access: every write lands at the current end even when another
// process (a second editor on the same data folder) appended in between.
HANDLE OpenForAppend(const std::wstring& path)
{
    return CreateFileW(path.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

void EmptyFile(const std::wstring& path)
{
    HandleHolder file(CreateFileW(path.c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Characters that end a line in some reader or hide what follows them.
bool IsControlCharacter(wchar_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

// Writes each control character of text from index first on as "\xNN" (or "\uNNNN"
// beyond Latin-1), within the message's room; an escape that does not fit is left out
// whole.
void EscapeControlCharacters(wchar_t* text, size_t first)
{
    const size_t length = wcslen(text);
    first = std::min(first, length);
    if (std::find_if(text + first, text + length, IsControlCharacter) == text + length)
        return;
    std::wstring escaped(text, first);
    for (size_t i = first; i < length; ++i)
    {
        wchar_t piece[8] = {text[i], L'\0'};
        if (IsControlCharacter(text[i]))
            swprintf(piece, 8, text[i] <= 0xFF ? L"\\x%02X" : L"\\u%04X", static_cast<unsigned>(text[i]));
        const size_t pieceLength = wcslen(piece);
        if (escaped.size() + pieceLength >= MESSAGE_CHARS)
            break;
        escaped.append(piece, pieceLength);
    }
    wmemcpy(text, escaped.c_str(), escaped.size() + 1);
}
}

void WriteLog(const LogFile_ST& target, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteLogV(target, format, args);
    va_end(args);
}

void WriteLogV(const LogFile_ST& target, const wchar_t* format, va_list args)
{
    // Room for the byte-order mark in front and CR LF behind, so the line goes out
    // in one write.
    if (target.path.empty())
        return;
    wchar_t line[1 + LINE_CHARS + 2];
    wchar_t* const text = line + 1;

    SYSTEMTIME now;
    GetLocalTime(&now);
    int prefix = swprintf(text, LINE_CHARS, L"%04d/%02d/%02d %02d:%02d:%02d.%03d : ", now.wYear, now.wMonth,
                          now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
    if (prefix < 0)
        return;

    wmemset(text + prefix, L'\0', MESSAGE_CHARS);
    int written = vswprintf(text + prefix, MESSAGE_CHARS, format, args);
    // A longer message is cut at the buffer's end; a failed format leaves the prefix alone.
    if (written < 0 || static_cast<size_t>(written) >= MESSAGE_CHARS)
        text[prefix + MESSAGE_CHARS - 1] = L'\0';
    // Arguments carry names from files, archives and servers: one holding a line break
    // would write a line of its own that looks like the program's. Only line breaks that
    // open the format itself stand as they are (the blank line before a start).
    EscapeControlCharacters(text + prefix, wcsspn(format, L"\r\n"));
    size_t length = wcslen(text);
    text[length++] = L'\r';
    text[length++] = L'\n';

    std::lock_guard<std::mutex> hold(g_writeLock);
    HandleHolder file(OpenForAppend(target.path));
    if (!file.IsValid())
        return;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.Get(), &size))
        return;
    if (size.QuadPart > target.maxBytes)
    {
        EmptyFile(target.path);
        if (!GetFileSizeEx(file.Get(), &size))
            return;
    }
    const wchar_t* begin = text;
    if (size.QuadPart == 0)
    {
        line[0] = 0xFEFF;
        begin = line;
        ++length;
    }
    DWORD bytesWritten = 0;
    WriteFile(file.Get(), begin, static_cast<DWORD>(length * sizeof(wchar_t)), &bytesWritten, nullptr);
    FlushFileBuffers(file.Get());
}

std::wstring GetSystemErrorText(DWORD code)
{
    wchar_t* buffer = nullptr;
    DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS |
                                      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                                  nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT) /* 0x0400 */,
                                  reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text;
    if (length != 0 && buffer)
        text.assign(buffer, length);
    if (buffer)
        LocalFree(buffer);
    return text;
}

std::wstring GetSystemErrorTextWithCode(DWORD code)
{
    wchar_t codeText[16];
    int codeLength = swprintf(codeText, 16, L"(0x%08x)", static_cast<unsigned>(code));
    std::wstring text = GetSystemErrorText(code);
    // The code is what a support request needs: cut the text, never the code.
    const size_t room = ERROR_TEXT_CHARS - 1 - static_cast<size_t>(codeLength);
    if (text.size() > room)
        text.resize(room);
    return text + codeText;
}
