/*
 * Keeps a text list with the newest entry first and copies it whole to and from a settings
 * section. Callers change the list in memory with AddHistoryFront and then save it.
 */
#include "editor/app/patterninput/HistoryList.h"

#include <algorithm>
#include <cstdint>

#include "library/settings/Inifile.h"

void AddHistoryFront(std::vector<std::wstring>* history, const std::wstring& entry, size_t max)
{
    auto same = std::find(history->begin(), history->end(), entry);
    if (same != history->end())
        history->erase(same);
    // The equal entry is already gone here, so repeating one in a full list of 100 goes to 99 and
    // back to 100 without losing the oldest. The empty check keeps pop_back off an empty list when
    // max is 0.
    if (!history->empty() && history->size() >= max)
        history->pop_back();
    history->insert(history->begin(), entry);
}

std::vector<std::wstring> LoadHistoryList(const Inifile_CL& settings, const std::wstring& section, size_t max)
{
    std::vector<std::wstring> history;
    int count = settings.GetInt(section.c_str(), L"count", 0);
    // Our own lists never hold empty entries, so reading max keys finds every entry kept.
    count = static_cast<int>(std::min<int64_t>(std::max(count, 0), static_cast<int64_t>(max)));
    for (int i = 0; i < count; ++i)
    {
        // A missing key reads as empty and is skipped, so the list can be shorter than count.
        std::wstring entry = settings.GetString(section.c_str(), IniIndexedKey(L"item", i).c_str(), L"");
        if (!entry.empty())
            history.push_back(entry);
    }
    return history;
}

void SaveHistoryList(const Inifile_CL& settings, const std::wstring& section, const std::vector<std::wstring>& history)
{
    settings.WriteInt(static_cast<int>(history.size()), section.c_str(), L"count");
    for (size_t i = 0; i < history.size(); ++i)
        settings.WriteString(section.c_str(), IniIndexedKey(L"item", static_cast<int>(i)).c_str(), history[i].c_str());
}
