#pragma once
// The hosts' side of a pattern that is not one: the search, replace and fill dialogs and the
// grep tool refuse it the same way before they take any bytes from the input.
#include <windows.h>

class SearchDataInput_CL;

// Whether the input holds a pattern of its tab. When it does not, a notice owned by owner
// says why, the focus goes back to the pattern as typed, and false: nothing is to be taken
// from the input, searched or written.
bool PatternAccepted(const SearchDataInput_CL& input, HWND owner);
