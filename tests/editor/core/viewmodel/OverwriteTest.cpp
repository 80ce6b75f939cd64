// The view model's byte replacement used by the watch list's value edit, and the metrics and
// colours a view has before any font is measured.
#include <gtest/gtest.h>

#include "editor/core/executor/CommandIds.h"
#include "tests/editor/core/support/DumpModelTestModel.h"
#include "tests/editor/core/support/ExecutorTestModel.h"

TEST(DumpOverwrite, ReplacesBytesAsOneUndoStep)
{
    // The document holds offsets 0 to 5, so offset 6 is its end and still accepts an append, while
    // -1 and 7 lie outside and leave it alone. Bytes that run over the end lengthen the document:
    // three bytes at 5 replace "f" and add two, giving "abcdexyz".
    struct Case
    {
        const char* name;
        int64_t offset;
        const char* bytes;
        const char* expected;
    } cases[] = {
        {"inside", 2, "xy", "abxyef"},
        {"at the start", 0, "Q", "Qbcdef"},
        {"past the end is appended", 5, "xyz", "abcdexyz"},
        {"at the end appends", 6, "z", "abcdefz"},
        {"before the start: nothing", -1, "x", "abcdef"},
        {"after the end: nothing", 7, "x", "abcdef"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        ExecutorTestModel view;
        view.OpenBytes(folder, "abcdef");
        const std::string bytes = c.bytes;

        view.OverwriteBytes(c.offset, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));

        EXPECT_EQ(view.Bytes(), c.expected);
        // The read cache does not keep the old bytes.
        if (c.offset >= 0 && c.offset < 6)
        {
            // Restricted to offsets that existed before the edit, where a stale cached byte could
            // be returned.
            EXPECT_EQ(view.GetByte(c.offset), static_cast<uint8_t>(bytes[0]));
        }
        // Cases that change nothing have no step to take back, so undo is skipped for them. For
        // the rest, one undo must restore the whole text and leave a count of 0; a removal and an
        // insertion recorded as separate steps would fail here.
        if (std::string(c.expected) != "abcdef")
        {
            EXPECT_TRUE(view.action->IsModified());
            view.action->ExecuteCommand(CMD_EDIT_UNDO);
            EXPECT_EQ(view.Bytes(), "abcdef");
            EXPECT_EQ(view.action->GetUndoCount(), 0);
        }
    }
}

TEST(DumpOverwrite, AViewBeforeItsFirstMeasurement)
{
    // No layout or document is set up first, so the values come from construction alone.
    TestModel view;
    EXPECT_EQ(view.m_Style.charWidth, 8);
    EXPECT_EQ(view.m_Style.lineHeight, 16);
    EXPECT_EQ(view.m_Style.colorStyle, 1);
    EXPECT_EQ(view.m_Style.GetBrushColor(DUMP_BRUSH_ADDRESS_BACK), 0xFFF5F5F5u);
    EXPECT_EQ(view.m_BytesPerRow, 32);
}
