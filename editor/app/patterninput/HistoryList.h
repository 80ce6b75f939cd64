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

// The "count" entries of the section, empty ones skipped.
std::vector<std::wstring> LoadHistoryList(const Inifile_CL& settings, const std::wstring& section);
// Writes "count" and one key per entry; keys beyond the count are left in the file.
void SaveHistoryList(const Inifile_CL& settings, const std::wstring& section, const std::vector<std::wstring>& history);
