#pragma once
// A two-stroke key sequence: a first stroke with or without modifiers, then a plain second
// key, bound to a command. Two chords are the same chord when both strokes are equal.
#include <cstdint>

#include "editor/core/keys/KeyStroke.h"

struct KeyChord_ST
{
    KeyStroke_ST first;
    KeyStroke_ST second;  // modifiers always 0
    int32_t command = 0;

    bool SameStrokes(const KeyChord_ST& other) const { return first == other.first && second == other.second; }
};
static_assert(sizeof(KeyChord_ST) == 8, "a chord is two strokes and a command");
