#pragma once
// Most-recent-first text lists kept in a settings section as "count" and "item0", "item1", ...
// (the pattern histories and the grep tool's filter history).
#include <cstddef>
#include <string>
#include <vector>

class Inifile_CL;

// Moves entry to the front: an equal entry (exact comparison) is removed first, and the
// oldest entry drops out when the list would pass max entries.
void AddHistoryFront(std::vector<std::wstring>* history, const std::wstring& entry, size_t max);

// The "count" entries of the section, empty ones skipped, at most max of them: a damaged
// "count" neither makes start-up read for ever nor grows the list past its limit.
std::vector<std::wstring> LoadHistoryList(const Inifile_CL& settings, const std::wstring& section, size_t max);
// Writes "count" and one key per entry; keys beyond the count are left in the file.
void SaveHistoryList(const Inifile_CL& settings, const std::wstring& section, const std::vector<std::wstring>& history);
