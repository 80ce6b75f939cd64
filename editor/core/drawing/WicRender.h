#pragma once
// Drawing with Direct2D into a WIC bitmap and handing the pixels over as a GDI+ bitmap:
// how the Direct2D back end makes the dump's background bitmap.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <functional>
#include <memory>

#include "editor/core/drawing/IBinDumpRenderContext.h"

class BinDump_CL;

// A new premultiplied-ARGB GDI+ bitmap of width x height holding what draw drew through a
// Direct2D context at the DPI; null when any step fails. COM must be running.
std::unique_ptr<Gdiplus::Bitmap> RenderWithWic(int width, int height, float dpiX, float dpiY,
                                               const std::function<void(IBinDumpRenderContext&)>& draw);
// The view's background drawn that way.
std::unique_ptr<Gdiplus::Bitmap> RenderGdiplusBitmapD2D(int width, int height, float dpiX, float dpiY,
                                                        BinDump_CL& view);
