// The difference search over two documents held here: where next and previous land (across
// the 1 MiB pieces, at the last byte, with documents of different lengths), what it reports
// when nothing differs, when it is cancelled and when the partner fails it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/app/compare/DifferenceSearch.h"

namespace
{
constexpr int64_t MIB = 0x100000;

// Two documents; the partner's pieces go through a mapping-sized buffer as the real one.
class Sides : public DifferenceSearch_CL::Sides_IF
{
public:
    // The parameters shadow the members: in each initialiser the name outside the brackets is the
    // member, the one inside the parameter. The mapping holds exactly one piece and starts out as
    // 0xEE, so bytes that were never delivered do not read as zeros.
    Sides(std::vector<uint8_t> own, std::vector<uint8_t> partner)
        : own(std::move(own)), partner(std::move(partner)), mapping(DifferenceSearch_CL::CHUNK_BYTES, 0xEE)
    {
    }

    int64_t OwnSize() override { return static_cast<int64_t>(own.size()); }
    int64_t OwnSelectionStart() override { return caret; }
    void ReadOwn(uint8_t* buffer, int64_t offset, int32_t length) override
    {
        std::copy_n(own.begin() + offset, length, buffer);
    }
    // Each call is recorded before it can fail, so a refused request counts too: with failAfter at
    // 1 the first call passes (1 > 1 is false) and the second times out.
    HRESULT AskPartner(int64_t offset, int32_t length) override
    {
        requests.push_back({offset, length});
        if (failAfter >= 0 && static_cast<int>(requests.size()) > failAfter)
            return HRESULT_FROM_WIN32(ERROR_TIMEOUT);
        // Only what the partner really has is copied. Of a 150-byte document, a request for 100
        // bytes at offset 100 copies 50; an offset past the end gives a negative difference, which
        // is raised to 0. The rest of the mapping keeps its earlier contents.
        const int64_t n = std::max<int64_t>(0, std::min<int64_t>(length, partner.size() - offset));
        std::copy_n(partner.begin() + offset, n, mapping.begin());
        return 0;
    }
    int64_t PartnerSize() override { return sizeGiven ? partnerSize : static_cast<int64_t>(partner.size()); }
    const uint8_t* PartnerBytes() override { return noMapping ? nullptr : mapping.data(); }
    void AddTotal(int64_t n) override { total += n; }
    // The cancel is raised from the progress report itself, so it comes after a known number of
    // reported bytes and does not depend on timing.
    void AddDone(int64_t n) override
    {
        done += n;
        if (cancelAt >= 0 && done >= cancelAt)
            cancelled = true;
    }
    bool IsCancelled() override { return cancelled; }

    std::vector<uint8_t> own;
    std::vector<uint8_t> partner;
    std::vector<uint8_t> mapping;
    std::vector<std::pair<int64_t, int32_t>> requests;
    int64_t caret = 0;
    bool sizeGiven = false;  // else the partner's real size
    int64_t partnerSize = 0;
    int failAfter = -1;
    bool noMapping = false;
    int64_t total = 0;
    int64_t done = 0;
    int64_t cancelAt = -1;
    bool cancelled = false;
};

// The second term shifts each 512-byte block by one against the block before it: byte 0 is 0 and
// byte 512 is 0 + 1 = 1, although i * 7 alone would repeat every 256 bytes.
std::vector<uint8_t> Pattern(int64_t size)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
    return bytes;
}

// Works on its own copy. XOR with a non-zero value changes each listed byte, but an offset listed
// twice would get its old value back.
std::vector<uint8_t> Changed(std::vector<uint8_t> bytes, const std::vector<int64_t>& at)
{
    for (int64_t offset : at)
        bytes[static_cast<size_t>(offset)] ^= 0x5A;
    return bytes;
}

struct StepCase
{
    const char* name;
    bool forward;
    int64_t caret;
    int64_t position;
    int32_t noDifference;
};

// Same-sized documents 3 MiB + 5 bytes long, differing around both piece boundaries and at
// the last byte.
const int64_t DOCUMENT_SIZE = 3 * MIB + 5;
// With pieces counted from 0, MIB - 1 ends the first and MIB begins the second, and the final
// piece is just 5 bytes long.
const std::vector<int64_t> DIFFERENCES = {0x10, MIB - 1, MIB, 2 * MIB + 0x123, DOCUMENT_SIZE - 1};
}

TEST(DifferenceSearch, NextAndPreviousLandOnEachDifferenceInTurn)
{
    const std::vector<uint8_t> own = Pattern(DOCUMENT_SIZE);
    const std::vector<uint8_t> partner = Changed(own, DIFFERENCES);
    const StepCase cases[] = {
        {"first difference from the start", true, 0, 0x10, 0},
        {"next from a differing byte skips it", true, 0x10, MIB - 1, 0},
        {"next across the piece boundary", true, MIB - 1, MIB, 0},
        {"next from the boundary", true, MIB, 2 * MIB + 0x123, 0},
        {"next reaches the last byte", true, 2 * MIB + 0x123, DOCUMENT_SIZE - 1, 0},
        {"nothing after the last byte", true, DOCUMENT_SIZE - 1, DOCUMENT_SIZE - 1, 1},
        {"previous from the end", false, DOCUMENT_SIZE, DOCUMENT_SIZE - 1, 0},
        {"previous from the last byte", false, DOCUMENT_SIZE - 1, 2 * MIB + 0x123, 0},
        {"previous across a piece asked for", false, 2 * MIB + 0x123, MIB, 0},
        {"previous may be the byte just before", false, MIB, MIB - 1, 0},
        {"nothing before the first difference", false, 0x10, 0x10, 1},
    };
    for (const StepCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Sides sides(own, partner);
        sides.caret = c.caret;
        DifferenceSearch_CL search(sides);
        // Among the forward cases, only the one that starts at 0 passes false. The others start on
        // a differing byte and pass true, so they must look for the next difference and not find
        // their own byte again.
        const DifferenceSearch_CL::Result_ST result = c.forward ? search.FindNext(c.caret != 0) : search.FindPrev();
        EXPECT_EQ(0, result.result);
        EXPECT_EQ(c.position, result.position);
        EXPECT_EQ(c.noDifference, result.noDifference);
        // Every piece asked for fits the partner's mapping.
        for (const auto& request : sides.requests)
            EXPECT_LE(request.second, DifferenceSearch_CL::CHUNK_BYTES);
    }
}

TEST(DifferenceSearch, DocumentsOfDifferentLengthsDifferFromTheShorterOnesEnd)
{
    // Bytes 0 to 99 agree except for byte 50, and bytes 100 to 149 exist on one side alone. That
    // tail counts as a difference starting at 100, which is why a search from 100 reports 100
    // again with noDifference still 0.
    const std::vector<uint8_t> shorter = Changed(Pattern(100), {50});
    const std::vector<uint8_t> longer = Pattern(150);
    const StepCase cases[] = {
        {"the byte that differs first", true, 0, 50, 0},
        {"then the first byte only the longer one has", true, 50, 100, 0},
        {"and there it stays", true, 100, 100, 0},
    };
    for (const StepCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Swapping the roles checks that the result is the same whichever side is the shorter one.
        for (bool ownShorter : {true, false})
        {
            Sides sides(ownShorter ? shorter : longer, ownShorter ? longer : shorter);
            sides.caret = c.caret;
            const DifferenceSearch_CL::Result_ST result = DifferenceSearch_CL(sides).FindNext(c.caret != 0);
            EXPECT_EQ(c.position, result.position) << (ownShorter ? "from the shorter" : "from the longer");
            EXPECT_EQ(0, result.noDifference);
        }
    }
}

TEST(DifferenceSearch, IdenticalDocumentsReportNoDifferenceWhereTheSearchStarted)
{
    const std::vector<uint8_t> bytes = Pattern(MIB + 3);
    Sides forward(bytes, bytes);
    forward.caret = 77;
    DifferenceSearch_CL::Result_ST result = DifferenceSearch_CL(forward).FindNext(true);
    EXPECT_EQ(1, result.noDifference);
    EXPECT_EQ(77, result.position);
    EXPECT_EQ(forward.total, forward.done) << "the progress reaches its end";

    Sides backward(bytes, bytes);
    backward.caret = MIB + 2;
    result = DifferenceSearch_CL(backward).FindPrev();
    EXPECT_EQ(1, result.noDifference);
    EXPECT_EQ(MIB + 2, result.position);

    // With two empty documents there is no byte to compare, and the start position 0 comes back.
    Sides empty({}, {});
    result = DifferenceSearch_CL(empty).FindNext(false);
    EXPECT_EQ(1, result.noDifference);
    EXPECT_EQ(0, result.position);
}

TEST(DifferenceSearch, ACancelledSearchStopsAndSaysSo)
{
    const std::vector<uint8_t> own = Pattern(3 * MIB);
    Sides sides(own, Changed(own, {3 * MIB - 1}));
    // The one difference is the very last byte, so a search that ignored the cancel would have to
    // go through all 3 MiB to reach it. The cancel is raised once 128 KiB are reported as done.
    sides.cancelAt = 0x20000;
    const DifferenceSearch_CL::Result_ST result = DifferenceSearch_CL(sides).FindNext(false);
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_CANCELLED), result.result);
    // The size request and the first piece: nothing further after the cancel.
    EXPECT_EQ(2u, sides.requests.size());
}

TEST(DifferenceSearch, APartnerThatFailsOrSendsNonsenseEndsTheSearchSafely)
{
    const std::vector<uint8_t> own = Pattern(2 * MIB);
    const std::vector<uint8_t> partner = Changed(own, {MIB + 9});

    Sides silent(own, partner);
    // The first request is the one for the size, so it is the request for a piece that times out.
    silent.failAfter = 1;  // answers the first request only
    DifferenceSearch_CL::Result_ST result = DifferenceSearch_CL(silent).FindNext(false);
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_TIMEOUT), result.result);

    Sides unmapped(own, partner);
    unmapped.noMapping = true;
    result = DifferenceSearch_CL(unmapped).FindNext(false);
    EXPECT_NE(0, result.result);
    EXPECT_EQ(1u, unmapped.requests.size());

    // A size far beyond what the partner has cannot make the search read past the piece
    // the mapping holds; a negative size counts as an empty document.
    Sides boasting(own, partner);
    boasting.sizeGiven = true;
    boasting.partnerSize = INT64_MAX;
    result = DifferenceSearch_CL(boasting).FindNext(false);
    EXPECT_EQ(MIB + 9, result.position);
    Sides negative(own, partner);
    negative.sizeGiven = true;
    negative.partnerSize = -5;
    // An empty partner puts the shorter end at 0, so the caret at 10 is already in the part that
    // differs: the search stays at 10 and still reports a difference.
    negative.caret = 10;
    result = DifferenceSearch_CL(negative).FindPrev();
    EXPECT_EQ(10, result.position);
    EXPECT_EQ(0, result.noDifference);
}
