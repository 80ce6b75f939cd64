#pragma once
// The program's log: timestamped UTF-16LE lines appended to one file in the data
// folder, from any thread, never failing the caller; and the system's error texts.
#include <windows.h>

#include <cstdarg>
#include <cstdint>
#include <string>

// A log file that grows past this many bytes is emptied before the next line.
constexpr int32_t LOG_MAX_BYTES = 33554432;
// A line's message is cut at this many characters.
constexpr size_t LOG_MESSAGE_CHARS = 1040;

struct LogFile_ST
{
    int32_t maxBytes = LOG_MAX_BYTES;
    std::wstring path;  // empty until start-up sets it: lines are then dropped
};

extern LogFile_ST g_LogFile;

// Appends "yyyy/mm/dd hh:mm:ss.mmm : " and the formatted message (at most 1039
// characters, longer messages are cut) as one line. Wide printf format: %ls for wide strings.
// Control characters and line separators in the message are written as "\x0D" or
// "\u2028", so that no argument can break the line; only line breaks that begin the
// format itself are written as they are.
void WriteLog(const LogFile_ST& target, const wchar_t* format, ...);
void WriteLogV(const LogFile_ST& target, const wchar_t* format, va_list args);

// The system's message text for a Win32 error or HRESULT on one line; empty when unknown.
std::wstring GetSystemErrorText(DWORD code);
// The text followed by "(0x%08x)" of the code, for message boxes.
std::wstring GetSystemErrorTextWithCode(DWORD code);
