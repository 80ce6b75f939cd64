/*
 * Converts GDI+ images to Direct2D bitmaps and remembers the results in one map shared by the
 * process. A lookup returns the stored bitmap while the size still matches; otherwise it drops the
 * entry, converts through CreateD2DBitmapFromGdiplus and stores the new one. Conversion locks the
 * pixels as premultiplied BGRA, redrawing the image first if its format needs it, and uploads a
 * packed copy. The map holds one reference per entry, released when the entry is dropped.
 */
#include "editor/core/drawing/D2DBitmapCache.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace
{
// The size is that of the GDI+ bitmap at conversion, compared on lookup to notice a changed one.
struct CachedBitmap
{
    UINT width;
    UINT height;
    ID2D1Bitmap* bitmap;
};

class BitmapCache
{
public:
    ~BitmapCache() { DropAll(); }
    void Drop(Gdiplus::Bitmap* key)
    {
        auto found = m_entries.find(key);
        if (found == m_entries.end())
            return;
        ReleaseComObject(found->second.bitmap);
        m_entries.erase(found);
    }
    void DropAll()
    {
        for (auto& entry : m_entries)
            ReleaseComObject(entry.second.bitmap);
        m_entries.clear();
    }
    std::map<Gdiplus::Bitmap*, CachedBitmap>& Entries() { return m_entries; }

private:
    std::map<Gdiplus::Bitmap*, CachedBitmap> m_entries;
};

// Built on first use and destroyed at process exit, when the destructor releases what is left.
BitmapCache& Cache()
{
    static BitmapCache cache;
    return cache;
}

// The image drawn into a new premultiplied 32-bpp bitmap.
HRESULT RedrawAsPremultiplied(Gdiplus::Image* image, UINT width, UINT height, std::unique_ptr<Gdiplus::Bitmap>* result)
{
    std::unique_ptr<Gdiplus::Bitmap> converted(new Gdiplus::Bitmap(width, height, PixelFormat32bppPARGB));
    if (converted->GetLastStatus() != Gdiplus::Ok)
        return E_OUTOFMEMORY;
    Gdiplus::Graphics graphics(converted.get());
    // Both rectangles are given in pixels, so the image's own resolution does not scale the
    // result.
    if (graphics.GetLastStatus() != Gdiplus::Ok ||
        graphics.DrawImage(image, Gdiplus::Rect(0, 0, width, height), 0, 0, width, height, Gdiplus::UnitPixel) !=
            Gdiplus::Ok)
        return E_FAIL;
    *result = std::move(converted);
    return S_OK;
}
}

// On success the caller owns the reference in result. Once the arguments are accepted, result is
// null until a bitmap has been created.
HRESULT CreateD2DBitmapFromGdiplus(ID2D1RenderTarget* target, Gdiplus::Image* image, ID2D1Bitmap** result)
{
    if (!target || !image || !result)
        return E_INVALIDARG;
    *result = nullptr;
    const UINT width = image->GetWidth();
    const UINT height = image->GetHeight();
    if (width == 0 || height == 0)
        return E_INVALIDARG;

    Gdiplus::Bitmap* source = nullptr;
    std::unique_ptr<Gdiplus::Bitmap> converted;
    const Gdiplus::PixelFormat format = image->GetPixelFormat();
    // These two formats can be locked directly, as LockBits premultiplies ARGB itself; others, and
    // images that are not bitmaps, are redrawn first.
    if (image->GetType() == Gdiplus::ImageTypeBitmap &&
        (format == PixelFormat32bppPARGB || format == PixelFormat32bppARGB))
    {
        source = static_cast<Gdiplus::Bitmap*>(image);
    }
    else
    {
        const HRESULT hr = RedrawAsPremultiplied(image, width, height, &converted);
        if (FAILED(hr))
            return hr;
        source = converted.get();
    }

    Gdiplus::BitmapData data = {};
    Gdiplus::Rect all(0, 0, width, height);
    if (source->LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) != Gdiplus::Ok)
        return E_FAIL;
    const UINT rowBytes = width * 4;
    HRESULT hr = S_OK;
    std::vector<uint8_t> pixels;
    // A negative stride means rows stored bottom up, which the copy loop does not handle.
    if (data.Stride < 0 || static_cast<UINT>(data.Stride) < rowBytes)
    {
        hr = E_FAIL;
    }
    else
    {
        pixels.resize(static_cast<size_t>(rowBytes) * height);
        const uint8_t* row = static_cast<const uint8_t*>(data.Scan0);
        // Drops row padding: at width 10 each row gives 40 bytes, whatever the stride.
        for (UINT y = 0; y < height; ++y, row += data.Stride)
            memcpy(&pixels[static_cast<size_t>(y) * rowBytes], row, rowBytes);
    }
    // Unlocked before the error is returned, so a failure does not leave the caller's bitmap
    // locked.
    source->UnlockBits(&data);
    if (FAILED(hr))
        return hr;

    float dpiX = 96.0f;
    float dpiY = 96.0f;
    // Taking the target's DPI makes one bitmap pixel match one target pixel at natural size.
    target->GetDpi(&dpiX, &dpiY);
    const D2D1_BITMAP_PROPERTIES properties = {{DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED}, dpiX, dpiY};
    return target->CreateBitmap(D2D1::SizeU(width, height), pixels.data(), rowBytes, &properties, result);
}

// The returned pointer is borrowed and valid until its entry is dropped. Address and size are all
// that is compared, so after changing pixels in place, or replacing the target, drop the entry
// first. Failures are not stored, so the next call tries again.
ID2D1Bitmap* GetCachedD2DBitmap(ID2D1RenderTarget* target, Gdiplus::Bitmap* bitmap)
{
    if (!target || !bitmap || bitmap->GetWidth() == 0 || bitmap->GetHeight() == 0)
        return nullptr;
    auto& entries = Cache().Entries();
    auto found = entries.find(bitmap);
    if (found != entries.end())
    {
        if (found->second.width == bitmap->GetWidth() && found->second.height == bitmap->GetHeight())
            return found->second.bitmap;
        Cache().Drop(bitmap);
    }
    ID2D1Bitmap* converted = nullptr;
    if (FAILED(CreateD2DBitmapFromGdiplus(target, bitmap, &converted)))
        return nullptr;
    // The map takes over the reference from the conversion, so it is not released here.
    entries[bitmap] = {bitmap->GetWidth(), bitmap->GetHeight(), converted};
    return converted;
}

void DropCachedBitmap(Gdiplus::Bitmap* bitmap)
{
    if (bitmap)
        Cache().Drop(bitmap);
    else
        Cache().DropAll();
}

void DropAllCachedBitmaps()
{
    Cache().DropAll();
}
