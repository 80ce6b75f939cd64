/*
 * Keeps the patterns of all tabs in one list, so they share the limit of 100 entries, and uses a
 * prefix to tell them apart.
 */
#include "editor/app/patterninput/PatternHistory.h"

#include "editor/app/patterninput/HistoryList.h"

namespace
{
wchar_t TabDigit(int tab)
{
    return static_cast<wchar_t>(L'0' + tab);
}
}

// The text " AB" from tab 1 is stored as "1: AB". The same text from another tab is a separate
// entry.
bool AddPatternHistory(std::vector<std::wstring>* history, int tab, const std::wstring& text)
{
    if (text.empty())
        return false;
    std::wstring entry;
    entry.reserve(text.size() + 2);
    entry.push_back(TabDigit(tab));
    entry.push_back(L':');
    entry += text;
    AddHistoryFront(history, entry, PATTERN_HISTORY_MAX);
    return true;
}

std::vector<std::wstring> PatternHistoryOfTab(const std::vector<std::wstring>& history, int tab)
{
    std::vector<std::wstring> texts;
    for (const std::wstring& entry : history)
    {
        // Entries shorter than the prefix only come from a hand-edited settings file.
        if (entry.size() >= 2 && entry[0] == TabDigit(tab))
            texts.push_back(entry.substr(2));
    }
    return texts;
}
