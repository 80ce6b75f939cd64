#pragma once
// The process-wide Direct2D (single-threaded) and DirectWrite (shared) factories. Their
// libraries are loaded on first use only, so the programs start on systems without them.
#include <cstdint>

#include "editor/core/drawing/Direct2DHeaders.h"

// Creates both factories once; the first failing HRESULT, else 0.
HRESULT EnsureFactories();
// Null until EnsureFactories has succeeded.
ID2D1Factory* GetD2DFactory();
IDWriteFactory* GetDWriteFactory();
// A single-threaded Direct2D factory of the caller's own, for drawing on another thread
// than the one that uses the process-wide factory; after EnsureFactories has succeeded.
HRESULT CreateOwnD2DFactory(ID2D1Factory** factory);
// A client Windows 6.0 or later whose factories exist or can be made now.
int32_t IsDirect2DAvailable();
