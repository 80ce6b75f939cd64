#pragma once
// The notices with which every host of the pattern input (search, replace, fill, the grep
// tool) refuses an entry that is no pattern of its tab.
namespace patternfault
{
const wchar_t NOT_DECIMAL[] = L"検索データに10進数以外の文字が含まれています。";
const wchar_t NOT_HEX[] = L"検索データに16進数以外の文字が含まれています。";
const wchar_t RANGE_8[] = L"検索データが8bitの範囲(-128～255)を超えています。";
const wchar_t RANGE_16[] = L"検索データが16bitの範囲(-32768～65535)を超えています。";
const wchar_t RANGE_32[] = L"検索データが32bitの範囲(-2147483648～4294967295)を超えています。";
const wchar_t RANGE_64[] = L"検索データが64bitの範囲(-9223372036854775808～18446744073709551615)を超えています。";
}
