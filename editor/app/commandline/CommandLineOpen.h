#pragma once
// What the editor's command line asks for at start: the files to open, and a range to
// select in the first of them (the grep tool's hand-over: "file" /line=address /size=length).
#include <cstdint>
#include <string>
#include <vector>

class CommandLine_CL;

struct CommandLineOpen_ST
{
    // The plain parameters that name an existing path, made absolute, in command-line order.
    std::vector<std::wstring> paths;
    // Only with at least one path and a "size" with a value; "line" alone selects nothing.
    bool selectRange = false;
    // Hexadecimal; values that do not fit stop at INT64_MAX instead of wrapping, to be
    // clamped to the document by whoever selects the range.
    int64_t address = 0;
    int64_t length = 0;
};

CommandLineOpen_ST ReadCommandLineOpen(const CommandLine_CL& commandLine);
// The path made absolute against the current folder; empty when the system cannot.
std::wstring AbsolutePath(const std::wstring& path);
