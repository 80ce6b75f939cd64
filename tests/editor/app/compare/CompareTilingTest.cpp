// Where tiling puts the compare bar and the two editors, for work areas of every kind: the
// bar in a strip at the top, the editors side by side below it, nothing over anything.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "editor/app/compare/CompareTiling.h"
#include "tests/support/WindowTestHelpers.h"

TEST(CompareTiling, TheBarKeepsAStripOfItsOwnAboveTheEditors)
{
    const struct
    {
        const char* name;
        RECT work;
        SIZE bar;
    } cases[] = {
        {"a screen without a task bar", {0, 0, 1280, 1024}, {250, 110}},
        {"a task bar on the left", {60, 0, 1920, 1080}, {250, 110}},
        {"a monitor left of the primary one", {-1600, 0, 0, 900}, {300, 120}},
        {"an odd width", {0, 0, 1279, 800}, {251, 97}},
        {"a bar wider than the work area", {0, 0, 200, 600}, {300, 100}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CompareTiling_ST t = TileForComparison(c.work, c.bar);
        EXPECT_EQ(c.work.top, t.bar.top);
        EXPECT_EQ(c.bar.cx, t.bar.right - t.bar.left);
        EXPECT_EQ(c.bar.cy, t.bar.bottom - t.bar.top);
        EXPECT_GE(t.bar.left, c.work.left);
        if (c.bar.cx <= c.work.right - c.work.left)
        {
            EXPECT_LE(t.bar.right, c.work.right);
            // Centred, to the pixel.
            EXPECT_LE(std::abs((t.bar.left - c.work.left) - (c.work.right - t.bar.right)), 1);
        }
        EXPECT_FALSE(RectsOverlap(t.bar, t.own));
        EXPECT_FALSE(RectsOverlap(t.bar, t.partner));
        EXPECT_FALSE(RectsOverlap(t.own, t.partner));
        EXPECT_EQ(t.bar.bottom, t.own.top);
        EXPECT_EQ(t.bar.bottom, t.partner.top);
        EXPECT_EQ(c.work.left, t.own.left);
        EXPECT_EQ(t.own.right, t.partner.left);
        EXPECT_EQ(t.own.right - t.own.left, t.partner.right - t.partner.left);
        EXPECT_LE(c.work.right - t.partner.right, 1);
        EXPECT_EQ(c.work.bottom, t.own.bottom);
        EXPECT_EQ(c.work.bottom, t.partner.bottom);
    }
}
