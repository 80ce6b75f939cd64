#pragma once
// GDI+ bitmaps turned into Direct2D bitmaps, converted once per bitmap and size and kept
// for the process (user-interface thread only). An entry is keyed by the GDI+ bitmap's
// address: whoever deletes a GDI+ bitmap that was drawn on Direct2D drops its entry.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include "editor/core/drawing/Direct2DHeaders.h"

// The Direct2D copy of the bitmap made on target, converted when missing or when the
// bitmap's size changed; null on failure. The cache keeps the reference.
ID2D1Bitmap* GetCachedD2DBitmap(ID2D1RenderTarget* target, Gdiplus::Bitmap* bitmap);
// A new Direct2D bitmap (premultiplied BGRA at the target's DPI) with the image's pixels.
HRESULT CreateD2DBitmapFromGdiplus(ID2D1RenderTarget* target, Gdiplus::Image* image, ID2D1Bitmap** result);
// Releases the entry of one bitmap (null: every entry).
void DropCachedBitmap(Gdiplus::Bitmap* bitmap);
void DropAllCachedBitmaps();
