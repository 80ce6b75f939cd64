#pragma once
// The program's command line split into arguments: plain parameters (file paths) in order,
// and options written /name=value or -name=value, names compared without regard to case.
#include <string>
#include <vector>

class CommandLine_CL
{
public:
    CommandLine_CL() = default;
    virtual ~CommandLine_CL() = default;

    // Splits the process command line by the system's quoting rules and keeps the arguments
    // after the program name, a leading '-' stored as '/'; then OnArgument with each.
    void Parse();
    // The same for a given command line whose first argument is the program.
    void ParseText(const wchar_t* commandLine);

    int CountParams() const;
    // The index-th plain parameter; empty when there are not that many.
    std::wstring GetParam(int index) const;
    // The value after the last '=' of the first option whose name matches; empty when none
    // matches or it has no value. An option without '=' matches only its whole text, slash
    // included.
    std::wstring GetOption(const std::wstring& name) const;

    const std::vector<std::wstring>& Arguments() const { return m_arguments; }

protected:
    // Called once for every stored argument, in order.
    virtual void OnArgument(std::wstring argument);

private:
    std::vector<std::wstring> m_arguments;
};
