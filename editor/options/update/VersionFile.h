#pragma once
// The version file on the update server (newest version and the address of its download
// page, read by byte position) and the ordering of version numbers.
#include <cstddef>
#include <string>

struct VersionFile_ST
{
    std::wstring version;
    std::wstring address;
};

// Bytes 0 to 6 hold the version and bytes 9 up to two before the end the address, each
// ending early at a zero byte; the line breaks between and after them are skipped. A body
// that begins with '<' is an error page and names version "0.0.0.0". Each byte is one
// character. False when the body is too short to hold the fields.
bool ParseVersionFile(const char* body, size_t length, VersionFile_ST* file);

// Compares version numbers (decimal parts between single dots, "1.10.0") part by part as
// numbers, a missing part counting as 0. Sets order below, at or above 0 as a is older,
// the same or newer than b; false, leaving order alone, when either is not a version.
bool CompareVersions(const std::wstring& a, const std::wstring& b, int* order);
