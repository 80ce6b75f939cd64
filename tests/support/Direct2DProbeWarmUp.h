#pragma once
// Direct2D starts on the probe thread (its device, its fonts) at a process's first probe:
// under a software renderer that takes longer than a probe is waited for, so the first
// probes are given up. Tests that look at what a probe found start it first.

// Probes until one ends in time; false when none has within a minute.
bool WarmUpDirect2DProbe();
