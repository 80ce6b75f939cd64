#pragma once
// DirectWrite text formats made from GDI+ fonts, one per family, size, weight and italic
// flag, kept for the whole process (user-interface thread only).
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include "editor/core/drawing/Direct2DHeaders.h"

// The cached format for the font at the DPI (a pixel-unit font is converted to
// device-independent pixels with it); null when DirectWrite cannot make one. The cache
// keeps ownership.
IDWriteTextFormat* GetTextFormat(const Gdiplus::Font* font, float dpi);
// Releases every cached format.
void ClearTextFormatCache();
