#pragma once
// A 32-bit top-down DIB section selected into a memory device context for the life of the
// object: GDI and Direct2D draw into it through the DC, its pixels are read directly.
#include <windows.h>

#include <cstdint>

class DibSection_CL
{
public:
    DibSection_CL(int width, int height);
    ~DibSection_CL();
    DibSection_CL(const DibSection_CL&) = delete;
    DibSection_CL& operator=(const DibSection_CL&) = delete;

    // False when the section could not be made (then nothing is drawn or read).
    bool IsValid() const { return m_bits != nullptr && m_old != nullptr; }
    HDC Dc() const { return m_dc; }
    // Every pixel set to 0x00RRGGBB.
    void Fill(uint32_t rgb);
    // The pixel as 0x00RRGGBB (after GdiFlush, when GDI drew into it); 0 outside the section.
    uint32_t At(int x, int y) const;

private:
    int m_width;
    int m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    uint32_t* m_bits = nullptr;
};
