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
// A client Windows 6.0 or later whose factories exist or can be made now.
int32_t IsDirect2DAvailable();
