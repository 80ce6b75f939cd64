#pragma once
// Picture files for tests that draw images (themes, the dump view's theme picture).
#include <windows.h>

#include <cstdint>
#include <string>

// Writes a PNG picture of width x height pixels in one colour (0xAARRGGBB) with GDI+,
// which must be running; false when it cannot be written.
bool WriteSolidPicture(const std::wstring& path, int width, int height, uint32_t argb);
