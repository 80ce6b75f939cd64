#pragma once
// The 256 texts "00" to "FF" drawn once into an image, a chip per byte value on the data
// background, so that rows copy chips instead of laying out two digits per byte. One
// record per view holds a Direct2D atlas and a GDI+ atlas, each rebuilt only when what
// it was drawn from changes. Chip j lies at (W x (j mod 16), h + p x (j div 16)).
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>
#include <memory>

#include "editor/core/drawing/BackBuffer.h"
#include "editor/core/drawing/Direct2DHeaders.h"

struct HexChipAtlas_ST
{
    // The view's 256 texts, "%02X" in four wide characters each.
    typedef const wchar_t (*ByteTexts)[4];

    HexChipAtlas_ST() = default;
    ~HexChipAtlas_ST();
    HexChipAtlas_ST(const HexChipAtlas_ST&) = delete;
    HexChipAtlas_ST& operator=(const HexChipAtlas_ST&) = delete;

    // 1 when every input is valid, equals the key fields and the key is set.
    int32_t IsCurrent(const Gdiplus::Font* font, uint32_t textArgb, uint32_t backgroundArgb, int32_t fontWeight,
                      int32_t fontItalic, int32_t c, int32_t h, int32_t w, int32_t p, float dpiX, float dpiY) const;
    // Makes the Direct2D atlas current on a target compatible with target; 1 when usable.
    int32_t EnsureD2D(ID2D1RenderTarget* target, const Gdiplus::Font* font, uint32_t textArgb,
                      uint32_t backgroundArgb, int32_t fontWeight, int32_t fontItalic, int32_t c, int32_t h,
                      int32_t w, int32_t p, ByteTexts texts);
    // Makes the GDI+ atlas current, with its copy for GDI in the pixel format of the buffer
    // the chips are copied into; 1 when usable.
    int32_t EnsureGdiplus(const Gdiplus::Font* font, uint32_t textArgb, uint32_t backgroundArgb, int32_t fontWeight,
                          int32_t fontItalic, int32_t c, int32_t h, int32_t w, int32_t p, float dpiX, float dpiY,
                          ByteTexts texts, Gdiplus::PixelFormat gdiFormat = PixelFormat32bppRGB);
    // Releases both atlases (GDI+ must still be running).
    void Release();
    // Where chip j lies in the atlas.
    Gdiplus::RectF ChipRect(int byteValue) const;

    ID2D1BitmapRenderTarget* atlasTarget = nullptr;
    ID2D1Bitmap* d2dAtlas = nullptr;
    std::unique_ptr<Gdiplus::Bitmap> gdiplusAtlas;
    // The same pixels in a DIB section, for contexts that copy chips with GDI.
    std::unique_ptr<BackBuffer_CL> gdiAtlas;
    int32_t charWidth = 0;
    int32_t lineHeight = 0;
    int32_t chipWidth = 0;
    int32_t chipHeight = 0;
    int32_t atlasWidth = 0;
    int32_t atlasHeight = 0;
    int32_t d2dValid = 0;
    int32_t gdiplusValid = 0;
    int32_t fontSize = 0;
    int32_t weight = 0;
    int32_t italic = 0;
    uint32_t textColor = 0;        // 0x00BBGGRR
    uint32_t backgroundColor = 0;  // 0x00BBGGRR
    float dpiX = 0.0f;
    float dpiY = 0.0f;
    int32_t keySet = 0;

private:
    void StoreKey(const Gdiplus::Font* font, uint32_t textArgb, uint32_t backgroundArgb, int32_t fontWeight,
                  int32_t fontItalic, int32_t c, int32_t h, int32_t w, int32_t p, float x, float y);
};
