#pragma once
// The key map: one command per stroke in a table of 1024 entries (key code × 4 + modifier
// bits) and an ordered list of two-stroke sequences, loaded from and stored in the settings
// file's key sections.
#include <cstdint>
#include <vector>

#include "editor/core/keys/KeyChord.h"

constexpr int KEY_TABLE_SIZE = 1024;
// An entry the user emptied: no command, but written to the settings so that it stays empty.
constexpr int32_t KEY_UNASSIGNED = -1;
// A one-stroke section holds at most one item per key code; a chord section is bounded
// likewise, so that a damaged "count" cannot make start-up read for ever.
constexpr int KEY_SECTION_MAX_ITEMS = 256;
constexpr int KEY_CHORD_SECTION_MAX_ITEMS = 1024;

// Results of KeyTable_ST::ClassifyStroke.
constexpr int KEY_STROKE_FREE = 0;
constexpr int KEY_STROKE_STARTS_CHORD = 2;
constexpr int KEY_STROKE_NOT_ASSIGNABLE = 3;
constexpr int KEY_STROKE_SHIFT_LETTER = 4;

struct KeyTable_ST
{
    int32_t command[KEY_TABLE_SIZE] = {};
    std::vector<KeyChord_ST> chords;  // insertion order, no chord twice

    static int Index(KeyStroke_ST stroke) { return stroke.vk * 4 + (stroke.modifiers & 3); }
    // The command of a one-stroke key; 0 when there is none (entries 0 and -1).
    int32_t Lookup(KeyStroke_ST stroke) const;
    // All entries 0 and no chords.
    void Clear();
    // Clear, then the 39 built-in one-stroke keys; there are no built-in chords.
    void ResetToDefaults();

    // Appends the chord unless one with the same strokes exists (then false).
    bool AddChord(KeyStroke_ST first, KeyStroke_ST second, int32_t command);
    // Removes the chord with these strokes, keeping the order of the rest.
    bool RemoveChord(KeyStroke_ST first, KeyStroke_ST second);
    // Whether some chord begins with the stroke.
    bool StartsChord(KeyStroke_ST first) const;
    // The first chord of first followed by the plain key second; null when none.
    const KeyChord_ST* FindChord(KeyStroke_ST first, KeyStroke_ST second) const;
    // KEY_STROKE_NOT_ASSIGNABLE / KEY_STROKE_SHIFT_LETTER when the stroke may carry no
    // command, KEY_STROKE_STARTS_CHORD when a chord begins with it, else KEY_STROKE_FREE.
    // The one-stroke table is not consulted.
    int ClassifyStroke(KeyStroke_ST stroke) const;

    // Settings of the process-wide settings file, one section per modifier state.
    void LoadKeySection(int modifiers, const wchar_t* section);
    void SaveKeySection(int modifiers, const wchar_t* section) const;
    void LoadKeySections();
    // The four one-stroke sections, then "Init" = 1 in "KEY_NORMAL".
    void SaveKeySections() const;
    void LoadChordSection(int modifiers, const wchar_t* section);
    void SaveChordSection(int modifiers, const wchar_t* section) const;
    void LoadChordSections();

    // Section names by modifier bits 0 to 3.
    static const wchar_t* KeySectionName(int modifiers);
    static const wchar_t* ChordSectionName(int modifiers);
};
