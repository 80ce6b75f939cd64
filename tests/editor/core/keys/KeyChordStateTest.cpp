// The two-stroke state machine, driven with explicit ticks.
#include <gtest/gtest.h>

#include "editor/core/executor/CommandIds.h"
#include "editor/core/keys/KeyChordState.h"

namespace
{
// Feeds key strokes with chosen ticks to KeyChordState_ST and checks both the result and the
// pending state it leaves. The fixture fills a table with the default keys and three chords and
// points the state at it. A first stroke makes the state pending and records its tick; the next
// stroke or CheckTimeout then ends the sequence, while modifier keys alone leave it open. No clock
// is involved, so time limits and tick overflow are tested exactly.
constexpr uint8_t CTRL = KEYMOD_CTRL;
constexpr uint8_t SHIFT = KEYMOD_SHIFT;

class ChordState : public testing::Test
{
protected:
    ChordState()
    {
        table.ResetToDefaults();
        table.AddChord({CTRL, 'K'}, {0, 'L'}, CMD_COMPARE);
        table.AddChord({CTRL, 'K'}, {0, 'M'}, 0);  // listed on the key page without a function yet
        table.AddChord({CTRL, 'O'}, {0, 'P'}, CMD_GREP);  // Ctrl+O is also a one-stroke key
        // The state keeps a pointer to the fixture's table, so chords added to the table are seen
        // without telling the state.
        state.table = &table;
        state.enabled = 1;
    }

    KeyChordResult_ST Press(uint8_t modifiers, uint8_t vk, uint32_t tick = 1000)
    {
        return state.Translate(KeyStroke_ST{modifiers, vk}, tick);
    }

    KeyTable_ST table;
    KeyChordState_ST state;
};

void ExpectResult(KeyChordKind kind, int32_t command, KeyChordResult_ST result)
{
    EXPECT_EQ(kind, result.kind);
    EXPECT_EQ(command, result.command);
}
}

TEST_F(ChordState, OneStrokeKeysWinAndForeignKeysAreLeftToTheView)
{
    ExpectResult(KEY_CHORD_COMMAND, CMD_FILE_SAVE, Press(CTRL, 'S'));
    // Ctrl+O carries a one-stroke command, so its chord can never start.
    ExpectResult(KEY_CHORD_COMMAND, CMD_FILE_OPEN, Press(CTRL, 'O'));
    // P is the second key of a chord, but with no sequence pending it means nothing.
    ExpectResult(KEY_CHORD_NONE, 0, Press(0, 'P'));
    ExpectResult(KEY_CHORD_NONE, 0, Press(0, 'Q'));
    EXPECT_EQ(0, state.pending);
}

TEST_F(ChordState, SecondKeyCompletesWhateverModifiersItCarries)
{
    // The chord is stored with a plain L, yet it must complete with Ctrl or Shift still held. The
    // casts give the list a single type, since CTRL | SHIFT is an int.
    for (uint8_t modifiers : {uint8_t(0), CTRL, SHIFT, uint8_t(CTRL | SHIFT)})
    {
        ExpectResult(KEY_CHORD_PENDING, 0, Press(CTRL, 'K', 500));
        EXPECT_EQ(1, state.pending);
        EXPECT_EQ(500u, state.tick);
        ExpectResult(KEY_CHORD_COMPLETED, CMD_COMPARE, Press(modifiers, 'L', 600));
        EXPECT_EQ(0, state.pending);
        EXPECT_EQ(0u, state.tick);
    }
}

TEST_F(ChordState, ModifierKeysKeepASequencePendingAndAnyOtherKeyEndsIt)
{
    ExpectResult(KEY_CHORD_PENDING, 0, Press(CTRL, 'K'));
    // Virtual keys of Shift, Ctrl, Alt, both Windows keys, left Shift and right Alt. Pressing one
    // of them on the way to the second stroke must not break the sequence.
    for (uint8_t vk : {16, 17, 18, 91, 92, 160, 165})
    {
        ExpectResult(KEY_CHORD_NONE, 0, Press(CTRL, vk));
        EXPECT_EQ(1, state.pending) << int(vk);
    }
    ExpectResult(KEY_CHORD_COMPLETED, CMD_COMPARE, Press(0, 'L'));

    // A key that completes no chord ends the sequence and goes to the view; so does a chord
    // without a function. Afterwards the second key is an ordinary key again.
    ExpectResult(KEY_CHORD_PENDING, 0, Press(CTRL, 'K'));
    ExpectResult(KEY_CHORD_NONE, 0, Press(0, 'Z'));
    EXPECT_EQ(0, state.pending);
    ExpectResult(KEY_CHORD_PENDING, 0, Press(CTRL, 'K'));
    ExpectResult(KEY_CHORD_NONE, 0, Press(0, 'M'));
    EXPECT_EQ(0, state.pending);
    ExpectResult(KEY_CHORD_NONE, 0, Press(0, 'L'));
}

TEST_F(ChordState, NothingHappensWhileDisabledOrWithoutATable)
{
    state.enabled = 0;
    ExpectResult(KEY_CHORD_NONE, 0, Press(CTRL, 'S'));
    ExpectResult(KEY_CHORD_NONE, 0, Press(CTRL, 'K'));
    state.enabled = 1;
    // The state is enabled again here, so the missing table alone has to stop the translation.
    state.table = nullptr;
    ExpectResult(KEY_CHORD_NONE, 0, Press(CTRL, 'S'));
    EXPECT_EQ(0, state.pending);
}

TEST_F(ChordState, PendingSequenceExpiresAfterFiveSecondsAlsoAcrossATickWrap)
{
    // The limit is inclusive: 5999 - 1000 = 4999 is still in time, 6000 - 1000 = 5000 is not.
    // Unsigned subtraction carries this over the wrap: from 0xFFFFFFFF to 4999 is also 5000 ticks.
    struct Row
    {
        uint32_t start;
        uint32_t now;
        bool expired;
    } rows[] = {
        {1000, 1000, false},
        {1000, 5999, false},
        {1000, 6000, true},
        {1000, 90000, true},
        {0xFFFFF000u, 0xFFFFF000u + 4999u, false},  // wraps to 0x00000387
        {0xFFFFF000u, 0xFFFFF000u + 5000u, true},
        {0xFFFFFFFFu, 4998u, false},
        {0xFFFFFFFFu, 4999u, true},
    };
    for (const Row& row : rows)
    {
        // Starts each row without a pending sequence, whatever the row before it left.
        state.Reset();
        ExpectResult(KEY_CHORD_NONE, 0, state.CheckTimeout(row.now));  // nothing pending
        ExpectResult(KEY_CHORD_PENDING, 0, Press(CTRL, 'K', row.start));
        KeyChordResult_ST result = state.CheckTimeout(row.now);
        EXPECT_EQ(row.expired ? KEY_CHORD_TIMED_OUT : KEY_CHORD_NONE, result.kind) << row.start << " " << row.now;
        // The check itself drops an expired sequence, while one still in time stays pending and
        // can be completed by the next key.
        EXPECT_EQ(row.expired ? 0 : 1, state.pending);
        // An expired sequence is gone: its second key is an ordinary key.
        ExpectResult(row.expired ? KEY_CHORD_NONE : KEY_CHORD_COMPLETED, row.expired ? 0 : CMD_COMPARE,
                     Press(0, 'L', row.now));
    }
}

TEST_F(ChordState, ResetDropsAPendingSequence)
{
    ExpectResult(KEY_CHORD_PENDING, 0, Press(CTRL, 'K', 77));
    state.Reset();
    EXPECT_EQ(0, state.pending);
    // The tick is cleared along with the pending flag, so no old start time is left behind.
    EXPECT_EQ(0u, state.tick);
    ExpectResult(KEY_CHORD_NONE, 0, Press(0, 'L'));
}
