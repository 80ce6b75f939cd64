/*
 * Looks up the PNG encoder among those GDI+ has, fills a bitmap with the colour and saves it
 * through that encoder.
 */
#include "tests/support/PictureFiles.h"

#include <objidl.h>
#include <gdiplus.h>

#include <vector>

bool WriteSolidPicture(const std::wstring& path, int width, int height, uint32_t argb)
{
    UINT count = 0, bytes = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0)
        return false;
    // Sized in bytes, not entries: the strings that the entries point to, such as MimeType, lie in
    // the same buffer.
    std::vector<BYTE> buffer(bytes);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, bytes, encoders) != Gdiplus::Ok)
        return false;
    for (UINT i = 0; i < count; ++i)
    {
        if (std::wstring(encoders[i].MimeType) != L"image/png")
            continue;
        Gdiplus::Bitmap picture(width, height, PixelFormat32bppARGB);
        {
            // The inner block ends the Graphics before the bitmap is saved.
            Gdiplus::Graphics graphics(&picture);
            graphics.Clear(Gdiplus::Color(argb));
        }
        return picture.Save(path.c_str(), &encoders[i].Clsid, nullptr) == Gdiplus::Ok;
    }
    return false;
}
