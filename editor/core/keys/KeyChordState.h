#pragma once
// Recognises two-stroke key sequences: the first stroke of a chord waits at most
// KEY_CHORD_TIMEOUT_MS for its second key. A pure function of the strokes and the ticks
// passed in; the owner runs the timer and shows the pending stroke.
#include <cstdint>

#include "editor/core/keys/KeyTable.h"

constexpr uint32_t KEY_CHORD_TIMEOUT_MS = 5000;

enum KeyChordKind : int32_t
{
    KEY_CHORD_NONE = 0,       // the key is not the map's
    KEY_CHORD_COMMAND = 1,    // a one-stroke command
    KEY_CHORD_PENDING = 2,    // first stroke of a sequence accepted
    KEY_CHORD_COMPLETED = 3,  // sequence completed with a command
    KEY_CHORD_TIMED_OUT = 4,  // the pending sequence expired and was dropped
};

struct KeyChordResult_ST
{
    KeyChordKind kind = KEY_CHORD_NONE;
    int32_t command = 0;  // for KEY_CHORD_COMMAND and KEY_CHORD_COMPLETED only
};

struct KeyChordState_ST
{
    const KeyTable_ST* table = nullptr;
    int32_t enabled = 0;
    int32_t pending = 0;
    KeyStroke_ST first;
    uint32_t tick = 0;  // GetTickCount when the first stroke arrived

    // A one-stroke assignment wins over chords that start with the same stroke. While a
    // sequence is pending, modifier keys keep it pending and any other key ends it; the
    // second key's own modifiers are ignored.
    KeyChordResult_ST Translate(KeyStroke_ST stroke, uint32_t now);
    KeyChordResult_ST CheckTimeout(uint32_t now);
    // Not pending, tick 0: a new key map was installed.
    void Reset();
};
