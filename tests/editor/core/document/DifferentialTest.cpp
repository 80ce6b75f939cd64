// Thousands of random edits, undos and redos against a plain byte vector that does the same
// thing the obvious way; the document must read like the vector after every step.
#include <gtest/gtest.h>

#include <random>

#include "DocumentTestFiles.h"
#include "editor/core/document/MemoryEditor.h"

namespace
{
// The obvious document: its bytes, and per undo step the bytes and caret to go back to.
struct Model
{
    struct Step
    {
        Bytes bytes;
        int64_t caret;
    };
    Bytes bytes;
    std::vector<Step> undo;
    std::vector<Step> redo;
    bool modified = false;
};

struct Scenario
{
    const char* name;
    uint32_t seed;
    int64_t sourceSize;
    bool direct;
    int steps;
    int emptyPerMille;  // chance per step that a deletion takes the whole document
};

const Scenario kScenarios[] = {
    {"over a work copy", 20240611u, 8000, false, 4000, 0},
    {"direct on the file, emptied now and then", 777001u, 5000, true, 3000, 2},
    {"over an empty file, emptied now and then", 424242u, 0, false, 3000, 2},
};

class DifferentialTest : public testing::TestWithParam<Scenario>
{
protected:
    int64_t Random(int64_t low, int64_t high)  // inclusive
    {
        return std::uniform_int_distribution<int64_t>(low, high)(rng);
    }

    int64_t RandomLength()
    {
        const int64_t roll = Random(0, 99);
        if (roll < 5)
            return 0;
        if (roll < 55)
            return Random(1, 8);
        if (roll < 85)
            return Random(9, 64);
        return Random(65, 400);
    }

    // Edits pile up where earlier ones were, which is where pieces meet: that is where the
    // splits and the deletions across pieces happen.
    int64_t RandomOffset()
    {
        const int64_t size = static_cast<int64_t>(model.bytes.size());
        if (recent.empty() || Random(0, 9) < 6)
            return Random(0, size);
        const int64_t anchor = recent[static_cast<size_t>(Random(0, static_cast<int64_t>(recent.size()) - 1))];
        return std::max<int64_t>(0, std::min(size, anchor + Random(-3, 3)));
    }

    void Remember(int64_t offset)
    {
        if (recent.size() == 16)
            recent.erase(recent.begin());
        recent.push_back(offset);
    }

    // Every edit belongs to a group; sometimes several edits share one.
    void BeginGroupIfNeeded(int64_t caret)
    {
        if (groupOpen && Random(0, 2) != 0)
            return;
        doc.BeginGroup(caret);
        model.undo.push_back({model.bytes, caret});
        model.redo.clear();
        model.modified = true;
        groupOpen = true;
    }

    void Insert()
    {
        const int64_t offset = RandomOffset();
        Bytes bytes(static_cast<size_t>(RandomLength()));
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(Random(0, 255));
        BeginGroupIfNeeded(offset);
        doc.InsertBytes(offset, bytes.data(), static_cast<int64_t>(bytes.size()));
        model.bytes.insert(model.bytes.begin() + offset, bytes.begin(), bytes.end());
        Remember(offset);
        Remember(offset + static_cast<int64_t>(bytes.size()));
    }

    void Delete(bool everything)
    {
        const int64_t size = static_cast<int64_t>(model.bytes.size());
        const int64_t offset = everything ? 0 : RandomOffset();
        const int64_t length = everything ? size : std::min(RandomLength(), size - offset);
        BeginGroupIfNeeded(offset);
        doc.DeleteRange(offset, length);
        model.bytes.erase(model.bytes.begin() + offset, model.bytes.begin() + offset + length);
        Remember(offset);
    }

    // Undo and redo are mirror images: take a step from one list, remember the present on the
    // other and check the caret and the net size change that the change list describes.
    void Step(bool redo)
    {
        std::vector<Model::Step>& from = redo ? model.redo : model.undo;
        std::vector<Model::Step>& to = redo ? model.undo : model.redo;
        const int64_t caret = Random(0, static_cast<int64_t>(model.bytes.size()));
        const int64_t sizeBefore = doc.GetSize();
        std::vector<ChangeRange_ST> changes;
        const int64_t result = redo ? doc.Redo(caret, changes) : doc.Undo(caret, changes);
        groupOpen = false;
        if (from.empty())
        {
            ASSERT_EQ(result, -1) << Where();
            ASSERT_TRUE(changes.empty()) << Where();
            return;
        }
        ASSERT_EQ(result, from.back().caret) << Where();
        to.push_back({model.bytes, caret});
        model.bytes = from.back().bytes;
        from.pop_back();
        model.modified = true;
        int64_t net = 0;
        for (const ChangeRange_ST& change : changes)
            net += change.removed ? -change.length : change.length;
        ASSERT_EQ(sizeBefore + net, static_cast<int64_t>(model.bytes.size())) << Where();
    }

    void CheckRandomRead()
    {
        const int64_t size = static_cast<int64_t>(model.bytes.size());
        const int64_t offset = Random(0, size);
        const int64_t length = Random(0, 64);
        Bytes buffer(static_cast<size_t>(length) + 1, 0xA5);
        const int64_t got = doc.Read(buffer.data(), offset, length);
        const int64_t expected = std::min(length, size - offset);
        ASSERT_EQ(got, expected) << Where();
        ASSERT_TRUE(std::equal(buffer.begin(), buffer.begin() + got, model.bytes.begin() + offset)) << Where();
        ASSERT_EQ(buffer[static_cast<size_t>(got)], 0xA5) << Where();
    }

    void CheckWhole()
    {
        ASSERT_EQ(doc.GetSize(), static_cast<int64_t>(model.bytes.size())) << Where();
        ASSERT_TRUE(ReadDocument(doc) == model.bytes) << Where();
        ASSERT_EQ(doc.IsModified(), model.modified) << Where();
        ASSERT_EQ(doc.GetHistory().GetUndoCount() == 0, model.undo.empty()) << Where();
        ASSERT_EQ(doc.GetHistory().GetRedoCount() == 0, model.redo.empty()) << Where();
    }

    std::string Where() const
    {
        return "seed " + std::to_string(GetParam().seed) + ", step " + std::to_string(step);
    }

    ScratchFolder folder;
    MemoryEditor_CL doc;
    Model model;
    std::mt19937_64 rng;
    std::vector<int64_t> recent;
    bool groupOpen = false;
    int step = 0;
};

TEST_P(DifferentialTest, DocumentReadsLikeAByteVector)
{
    const Scenario& s = GetParam();
    rng.seed(s.seed);
    Bytes original(static_cast<size_t>(s.sourceSize));
    for (uint8_t& b : original)
        b = static_cast<uint8_t>(Random(0, 255));
    ASSERT_EQ(OpenOverFile(doc, folder, original, s.direct), S_OK);
    model.bytes = original;

    for (step = 0; step < s.steps; ++step)
    {
        const int64_t roll = Random(0, 99);
        if (roll < 35)
            Insert();
        else if (roll < 66)
            Delete(Random(0, 999) < s.emptyPerMille);
        else if (roll < 82)
            Step(false);
        else if (roll < 94)
            Step(true);
        else if (roll < 96)
        {
            doc.ClearModified();
            model.modified = false;
        }
        else
            groupOpen = false;
        ASSERT_NO_FATAL_FAILURE(CheckWhole());
        ASSERT_NO_FATAL_FAILURE(CheckRandomRead());
    }

    // All the way back to the file as opened, then forward again past where the run ended to
    // the last group that was still there to redo.
    const Bytes final = model.redo.empty() ? model.bytes : model.redo.front().bytes;
    const size_t groups = model.undo.size();
    std::vector<ChangeRange_ST> changes;
    for (size_t i = 0; i < groups; ++i)
        ASSERT_GE(doc.Undo(0, changes), 0) << Where();
    EXPECT_EQ(doc.Undo(0, changes), -1) << Where();
    EXPECT_TRUE(ReadDocument(doc) == original) << Where();
    while (doc.Redo(0, changes) != -1)
    {
    }
    EXPECT_TRUE(ReadDocument(doc) == final) << Where();
}

INSTANTIATE_TEST_SUITE_P(Scenarios, DifferentialTest, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<Scenario>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });
}
