// Splitting a command line into plain parameters and /name=value options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/cmdline/CommandLine.h"

namespace
{
using Texts = std::vector<std::wstring>;

// Collects the parameters through CountParams and GetParam, so a comparison with the result checks
// the count and the indexes together.
Texts Params(const CommandLine_CL& commandLine)
{
    Texts params;
    for (int i = 0; i < commandLine.CountParams(); ++i)
        params.push_back(commandLine.GetParam(i));
    return params;
}

// Makes the protected hook visible to a test. It does not call the base class, so the stored list
// is expected to fill without the hook's help.
class RecordingCommandLine : public CommandLine_CL
{
public:
    Texts seen;

protected:
    void OnArgument(std::wstring argument) override { seen.push_back(argument); }
};
}

TEST(CommandLine, ParametersAreCountedAndIndexedAcrossOptions)
{
    // The first word is the program and not a parameter, and options do not use up an index: with
    // a.bin /line=10 b.bin the second file has index 1.
    struct Row
    {
        const wchar_t* commandLine;
        Texts params;
    } rows[] = {
        {L"prog.exe", {}},
        {L"\"C:\\Program Files\\prog.exe\" a.bin /line=10 b.bin", {L"a.bin", L"b.bin"}},
        {L"prog.exe -size=4 \"\" x", {L"", L"x"}},  // an empty quoted argument is a parameter
        {L"prog.exe \"C:\\My Files\\データ 1.bin\" /size=20", {L"C:\\My Files\\データ 1.bin"}},
        {L"prog.exe /a -b /c=d", {}},
    };
    for (const Row& row : rows)
    {
        CommandLine_CL commandLine;
        commandLine.ParseText(row.commandLine);
        EXPECT_EQ(row.params, Params(commandLine)) << testing::PrintToString(std::wstring(row.commandLine));
        // One past the end and -1 both give an empty text. An empty parameter looks the same, so
        // only the count tells them apart.
        EXPECT_EQ(L"", commandLine.GetParam(static_cast<int>(row.params.size())));
        EXPECT_EQ(L"", commandLine.GetParam(-1));
    }
}

TEST(CommandLine, OptionsMatchByNameWithoutRegardToCaseAndPrefix)
{
    // An empty value is expected both for an option without a value and for one that is absent.
    // The name must match as a whole: /sizes=3 does not answer for size.
    struct Row
    {
        const wchar_t* commandLine;
        const wchar_t* name;
        const wchar_t* value;
    } rows[] = {
        {L"p a.bin /line=1000", L"line", L"1000"},
        {L"p a.bin -LINE=1000", L"line", L"1000"},
        {L"p /Size=ff", L"SIZE", L"ff"},
        {L"p /line=1 /line=2", L"line", L"1"},  // the first occurrence answers
        {L"p /line=1=2", L"line", L""},         // the name runs to the last '='
        {L"p /line=1=2", L"line=1", L"2"},
        {L"p /size=", L"size", L""},
        {L"p /sizes=3", L"size", L""},
        {L"p size=3", L"size", L""},  // a plain parameter is no option
        {L"p \"/name=My Files\"", L"name", L"My Files"},
        {L"p /名前=値", L"名前", L"値"},
        {L"p", L"line", L""},
    };
    for (const Row& row : rows)
    {
        CommandLine_CL commandLine;
        commandLine.ParseText(row.commandLine);
        EXPECT_EQ(row.value, commandLine.GetOption(row.name))
            << testing::PrintToString(std::wstring(row.commandLine)) << " " << testing::PrintToString(std::wstring(row.name));
    }
}

TEST(CommandLine, ArgumentsAreStoredWithASlashAndHandedToTheHookInOrder)
{
    RecordingCommandLine commandLine;
    commandLine.ParseText(L"prog.exe -line=10 a.bin /Size=2 \"b c.bin\"");
    // The dash of -line=10 has become a slash and the quotes are gone, while the capital in /Size
    // is kept.
    Texts expected = {L"/line=10", L"a.bin", L"/Size=2", L"b c.bin"};
    EXPECT_EQ(expected, commandLine.Arguments());
    EXPECT_EQ(expected, commandLine.seen);

    // Parsing again starts afresh; the test program itself is started without parameters
    // (at most with options for the test framework).
    commandLine.Parse();
    // Anything left from the first text would show here as two parameters, a.bin and b c.bin.
    EXPECT_EQ(0, commandLine.CountParams());
    for (const std::wstring& argument : commandLine.Arguments())
        EXPECT_EQ(L'/', argument[0]);
}
