#pragma once
// Direct2D starts on the probe thread (its device, its fonts) at a process's first probe:
// under a software renderer that takes longer than the editor waits for a probe. Tests that
// probe with the shipped wait start it first.

// Probes once, waiting as long as a busy machine may need; false when even that probe did
// not end.
bool WarmUpDirect2DProbe();
