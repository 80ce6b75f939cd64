#pragma once
// The exact and mismatch searches of the editor. Each reads its pattern and flags from the
// executor's view, selects a hit there, and reports progress and the result through the
// job; none touches a window, so the editing worker and tests run them alike.
#include <cstdint>
#include <vector>

#include "editor/core/engines/ScanBlock.h"

class BinDumpAction_CL;
class EngineJob_CL;

// Exact search towards the end from start (one further while the continuation flag is set).
void FindForward(BinDumpAction_CL& action, EngineJob_CL& job, int64_t start);
// Exact search towards the start from start (one earlier while the continuation flag is
// set); with job.end set, only hits that end at or before it count.
void FindBackward(BinDumpAction_CL& action, EngineJob_CL& job, int64_t start);
// First byte from start on that differs from the pattern repeated from there.
void FindMismatchForward(BinDumpAction_CL& action, EngineJob_CL& job, int64_t start);
// Last byte from start down that differs from the pattern repeated backwards, its last byte
// on the first tested position.
void FindMismatchBackward(BinDumpAction_CL& action, EngineJob_CL& job, int64_t start);

// How a scan over the document ended.
enum class ScanEnd_EN
{
    FOUND,
    EXHAUSTED,
    CANCELLED
};

// First position p in [*position, limit) where the whole pattern lies in the document;
// *position becomes it when found, else where the scan stopped. Each tested position that
// is not a hit counts as one done. With block, the bytes it holds are used in place and the
// bytes read are left in it for the next call.
ScanEnd_EN FindNextInDocument(BinDumpAction_CL& action, EngineJob_CL& job, const std::vector<uint8_t>& pattern,
                              int64_t* position, int64_t limit, ScanBlock_CL* block = nullptr);
// Last position p from *position down to 0 where the whole pattern lies in the document
// and ends at or before end; *position becomes it when found. Positions that cannot hold
// the pattern count as done too. block as above.
ScanEnd_EN FindPreviousInDocument(BinDumpAction_CL& action, EngineJob_CL& job, const std::vector<uint8_t>& pattern,
                                  int64_t* position, int64_t end, ScanBlock_CL* block = nullptr);
