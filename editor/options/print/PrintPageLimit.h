#pragma once
// The most pages one print command may print (section "PRINT", key "max_print_count"): the
// print settings page shows it and printing holds to it, so both read it here, with one
// default for a settings file that has none.
class Inifile_CL;

constexpr const wchar_t* PRINT_SECTION = L"PRINT";
constexpr const wchar_t* PRINT_KEY_MAX_COUNT = L"max_print_count";
constexpr int PRINT_MAX_COUNT_DEFAULT = 20;

// The stored limit as it was typed, or the default without a settings file or key.
int ReadPrintPageLimit(const Inifile_CL* settings);
