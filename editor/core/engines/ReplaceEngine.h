#pragma once
// Replace-all of the editor in either direction, with the replace pattern and replacement
// of the executor's view; each replacement is one undo step.
#include <cstdint>

class BinDumpAction_CL;
class EngineJob_CL;

// Replaces every hit from start (0 with the view's replace-from-start flag) to the end.
void ReplaceAllForward(BinDumpAction_CL& action, EngineJob_CL& job, int64_t start);
// Replaces every hit from start down to 0; no hit overlaps a replacement made before it.
void ReplaceAllBackward(BinDumpAction_CL& action, EngineJob_CL& job, int64_t start);
