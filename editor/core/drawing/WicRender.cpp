/*
 * Runs a drawing callback on a Direct2D target that writes into a WIC bitmap in memory, then
 * copies the pixels into a GDI+ bitmap that the caller owns. Each step runs only if the one before
 * it succeeded, and the COM objects are released at one place at the end, whatever the outcome.
 */
#include "editor/core/drawing/WicRender.h"

#include <cstdint>
#include <cstring>

#include "editor/core/drawing/BinDumpRenderContextD2D.h"
#include "editor/core/drawing/Direct2DFactory.h"
#include "editor/core/view/BinDump.h"

namespace
{
// The WIC bitmap's pixels copied into a new GDI+ bitmap.
std::unique_ptr<Gdiplus::Bitmap> CopyToGdiplus(IWICBitmap* source, UINT width, UINT height)
{
    WICRect all = {0, 0, static_cast<INT>(width), static_cast<INT>(height)};
    IWICBitmapLock* lock = nullptr;
    if (FAILED(source->Lock(&all, WICBitmapLockRead, &lock)))
        return nullptr;
    UINT size = 0;
    BYTE* pixels = nullptr;
    UINT stride = 0;
    std::unique_ptr<Gdiplus::Bitmap> result;
    // A row must hold at least four bytes per pixel, or the copy below would read past its end.
    if (SUCCEEDED(lock->GetDataPointer(&size, &pixels)) && SUCCEEDED(lock->GetStride(&stride)) &&
        stride >= width * 4)
    {
        std::unique_ptr<Gdiplus::Bitmap> bitmap(new Gdiplus::Bitmap(width, height, PixelFormat32bppPARGB));
        Gdiplus::BitmapData data = {};
        Gdiplus::Rect rect(0, 0, width, height);
        if (bitmap->GetLastStatus() == Gdiplus::Ok &&
            bitmap->LockBits(&rect, Gdiplus::ImageLockModeWrite, PixelFormat32bppPARGB, &data) == Gdiplus::Ok)
        {
            // Rows are copied one by one because the two bitmaps may pad them differently: at
            // width 3, 12 bytes are copied per row and each side advances by its own stride.
            for (UINT y = 0; y < height; ++y)
                memcpy(static_cast<uint8_t*>(data.Scan0) + static_cast<size_t>(y) * data.Stride,
                       pixels + static_cast<size_t>(y) * stride, width * 4);
            bitmap->UnlockBits(&data);
            result = std::move(bitmap);
        }
    }
    lock->Release();
    return result;
}
}

std::unique_ptr<Gdiplus::Bitmap> RenderWithWic(int width, int height, float dpiX, float dpiY,
                                               const std::function<void(IBinDumpRenderContext&)>& draw)
{
    if (width <= 0 || height <= 0 || FAILED(EnsureFactories()))
        return nullptr;
    IWICImagingFactory* imaging = nullptr;
    IWICBitmap* wic = nullptr;
    ID2D1RenderTarget* target = nullptr;
    std::unique_ptr<Gdiplus::Bitmap> result;
    HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                  reinterpret_cast<void**>(&imaging));
    if (SUCCEEDED(hr))
        hr = imaging->CreateBitmap(width, height, GUID_WICPixelFormat32bppPBGRA, WICBitmapCacheOnLoad, &wic);
    if (SUCCEEDED(hr))
    {
        // Premultiplied BGRA matches both the WIC bitmap and the GDI+ copy, so the bytes need no
        // conversion. The DPI only scales drawing units: 300 pixels at 144 DPI span 200 units.
        const D2D1_RENDER_TARGET_PROPERTIES properties =
            D2D1::RenderTargetProperties(D2D1_RENDER_TARGET_TYPE_DEFAULT,
                                         D2D1::PixelFormat(DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED),
                                         dpiX, dpiY);
        hr = GetD2DFactory()->CreateWicBitmapRenderTarget(wic, &properties, &target);
    }
    if (SUCCEEDED(hr))
    {
        // The inner block destroys the context before EndDraw. Direct2D drawing calls return no
        // errors themselves; EndDraw reports them, and a failure there leaves the result null.
        target->BeginDraw();
        {
            BinDumpRenderContextD2D_CL context(target);
            draw(context);
        }
        hr = target->EndDraw();
    }
    if (SUCCEEDED(hr))
        result = CopyToGdiplus(wic, static_cast<UINT>(width), static_cast<UINT>(height));
    ReleaseComObject(target);
    ReleaseComObject(wic);
    ReleaseComObject(imaging);
    return result;
}

std::unique_ptr<Gdiplus::Bitmap> RenderGdiplusBitmapD2D(int width, int height, float dpiX, float dpiY,
                                                        BinDump_CL& view)
{
    // Capturing the view by reference is enough, since the callback runs before RenderWithWic
    // returns.
    return RenderWithWic(width, height, dpiX, dpiY,
                         [&view](IBinDumpRenderContext& context) { view.DrawBackground(context); });
}
