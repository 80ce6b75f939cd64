#pragma once
// The Direct2D, DirectWrite and WIC headers, always with explicit returns of structures:
// without it GetSize, GetPixelSize and GetPixelFormat use the wrong calling convention on
// i686. Include this instead of d2d1.h.
#ifndef WIDL_EXPLICIT_AGGREGATE_RETURNS
#define WIDL_EXPLICIT_AGGREGATE_RETURNS
#endif
#include <windows.h>
#include <d2d1.h>
#include <d2derr.h>
#include <dwrite.h>
#include <wincodec.h>

// A device lost by Direct2D: every target made on it must be made again.
constexpr HRESULT D2D_TARGET_LOST = static_cast<HRESULT>(D2DERR_RECREATE_TARGET);

// Releases a COM object and forgets it.
template <typename T> void ReleaseComObject(T*& object)
{
    if (object)
        object->Release();
    object = nullptr;
}
