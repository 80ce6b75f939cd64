#pragma once
// The compare logic's view of every refill of the dump view: while comparing, each visible
// byte that differs from the partner's byte at the same offset is marked, and the active
// side makes the partner scroll along.
#include <cstdint>

#include "editor/app/registry/InstanceRegistry.h"
#include "editor/core/viewmodel/BinDumpModel.h"

class MyUpdateHexDumpListener_CL : public BinDumpModel_CL::UpdateHexDumpListener_IF
{
public:
    // The one object of the process, installed into the dump view by the main window.
    static MyUpdateHexDumpListener_CL& Instance();

    void OnUpdate(uint16_t* cells, int64_t firstOffset, int32_t count) override;

    // Marks CELL_DIFFERS on the cells of [firstOffset, firstOffset + count) that differ from
    // the partner's block, which holds the partner's bytes from firstOffset. Cells past the
    // shorter document's end differ; the block's size and the count are bounded to its data.
    static void MarkDifferences(uint16_t* cells, int64_t firstOffset, int32_t count, int64_t ownSize,
                                const CompareExchange_ST& partnerBlock);
};
