#pragma once
// The toolbar the editor shows until the user arranges one of its own.
#include <vector>

// Replaces the list's contents with the built-in command list (0 is a separator).
void GetDefaultToolbarCommands(std::vector<int>& list);
