#pragma once
// The pattern history of the pattern input: newest first, at most 100 entries, each the
// digit of the tab that made it ('0' decimal, '1' hexadecimal, '2' text), ':' and the text.
#include <string>
#include <vector>

constexpr size_t PATTERN_HISTORY_MAX = 100;

// Moves tab:text to the front. An empty text changes nothing and gives false.
bool AddPatternHistory(std::vector<std::wstring>* history, int tab, const std::wstring& text);

// The texts of the entries made on the tab, newest first, without their prefix.
std::vector<std::wstring> PatternHistoryOfTab(const std::vector<std::wstring>& history, int tab);
