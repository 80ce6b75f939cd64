/*
 * Splits a command line into stored arguments and looks them up by position or option name.
 * ParseText replaces the whole list and calls OnArgument only after everything is stored, so an
 * override can already use GetParam and GetOption.
 */
#include "library/cmdline/CommandLine.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>

namespace
{
bool IsOption(const std::wstring& argument)
{
    return !argument.empty() && (argument[0] == L'/' || argument[0] == L'-');
}

std::wstring WithSlash(std::wstring text)
{
    if (!text.empty() && text[0] == L'-')
        text[0] = L'/';
    return text;
}
}

void CommandLine_CL::Parse()
{
    ParseText(GetCommandLineW());
}

void CommandLine_CL::ParseText(const wchar_t* commandLine)
{
    // Cleared before the split, so a failed split leaves no arguments from an earlier call.
    m_arguments.clear();
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(commandLine ? commandLine : L"", &count);
    if (!argv)
        return;
    for (int i = 1; i < count; ++i)
        m_arguments.push_back(WithSlash(argv[i]));
    // The strings and the array are one block, freed once; m_arguments holds copies by now.
    LocalFree(argv);
    for (const std::wstring& argument : m_arguments)
        OnArgument(argument);
}

int CommandLine_CL::CountParams() const
{
    int count = 0;
    for (const std::wstring& argument : m_arguments)
    {
        if (!IsOption(argument))
            ++count;
    }
    return count;
}

std::wstring CommandLine_CL::GetParam(int index) const
{
    int seen = 0;
    for (const std::wstring& argument : m_arguments)
    {
        if (IsOption(argument))
            continue;
        if (seen++ == index)
            return argument;
    }
    return std::wstring();
}

std::wstring CommandLine_CL::GetOption(const std::wstring& name) const
{
    std::wstring wanted = WithSlash(name);
    for (const std::wstring& argument : m_arguments)
    {
        if (!IsOption(argument))
            continue;
        size_t equals = argument.rfind(L'=');
        std::wstring key = argument;
        std::wstring value;
        if (equals != std::wstring::npos)
        {
            // For /size=10, equals is 5, so the key is the 4 characters from 1, "size", and the
            // value is "10". An option starts with a slash, so equals is at least 1 and equals - 1
            // cannot wrap.
            key = argument.substr(1, equals - 1);
            value = argument.substr(equals + 1);
        }
        if (_wcsicmp(key.c_str(), wanted.c_str()) == 0)
            return value;
    }
    return std::wstring();
}

void CommandLine_CL::OnArgument(std::wstring argument)
{
}
