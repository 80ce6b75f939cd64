/*
 * Turns the command line's plain parameters into absolute paths, keeps those that exist, and then
 * reads the hexadecimal range. With no path kept it returns before the range options are looked
 * at, so the range keeps its defaults.
 */
#include "editor/app/commandline/CommandLineOpen.h"

#include <windows.h>

#include "library/cmdline/CommandLine.h"
#include "library/text/StringHelpers.h"

std::wstring AbsolutePath(const std::wstring& path)
{
    if (path.empty())
        return std::wstring();
    DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return std::wstring();
    std::wstring full(length, L'\0');
    DWORD written = GetFullPathNameW(path.c_str(), length, &full[0], nullptr);
    // The sizing call counts the terminator and this one does not: for C:\a they give 5 and 4. A
    // result not below the buffer size means that the path did not fit.
    if (written == 0 || written >= length)
        return std::wstring();
    full.resize(written);
    return full;
}

CommandLineOpen_ST ReadCommandLineOpen(const CommandLine_CL& commandLine)
{
    CommandLineOpen_ST open;
    for (int i = 0; i < commandLine.CountParams(); ++i)
    {
        // Absolute before anything is opened, published, shown in a title or remembered:
        // a relative path means nothing to another process.
        std::wstring path = AbsolutePath(commandLine.GetParam(i));
        if (!path.empty() && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            open.paths.push_back(path);
    }
    if (open.paths.empty())
        return open;
    open.address = ParseHexSaturated(commandLine.GetOption(L"line"));
    std::wstring size = commandLine.GetOption(L"size");
    if (!size.empty())
    {
        open.selectRange = true;
        open.length = ParseHexSaturated(size);
    }
    return open;
}
