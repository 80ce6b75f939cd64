/*
 * Moves between idle and pending: Translate enters and leaves the pending state, and CheckTimeout
 * drops a first stroke that waited too long. Translate does not look at the elapsed time, so a
 * late second key still completes the chord unless CheckTimeout ran before it.
 */
#include "editor/core/keys/KeyChordState.h"

KeyChordResult_ST KeyChordState_ST::Translate(KeyStroke_ST stroke, uint32_t now)
{
    if (!enabled || !table)
        return {};
    if (!pending)
    {
        int32_t command = table->Lookup(stroke);
        if (command != 0)
            return {KEY_CHORD_COMMAND, command};
        if (!table->StartsChord(stroke))
            return {};
        pending = 1;
        first = stroke;
        tick = now;
        return {KEY_CHORD_PENDING, 0};
    }
    if (IsModifierKey(stroke.vk))
        return {};
    const KeyChord_ST* chord = table->FindChord(first, KeyStroke_ST{0, stroke.vk});
    // The sequence ends whether or not a chord matched; chord points into the table, so resetting
    // leaves it valid.
    Reset();
    if (chord && chord->command != 0)
        return {KEY_CHORD_COMPLETED, chord->command};
    return {};
}

KeyChordResult_ST KeyChordState_ST::CheckTimeout(uint32_t now)
{
    if (!pending)
        return {};
    // Unsigned difference: the tick counter wraps after 49.7 days and the sequence must
    // still expire across the wrap.
    uint32_t elapsed = now - tick;
    if (elapsed < KEY_CHORD_TIMEOUT_MS)
        return {};
    Reset();
    return {KEY_CHORD_TIMED_OUT, 0};
}

void KeyChordState_ST::Reset()
{
    pending = 0;
    tick = 0;
}
