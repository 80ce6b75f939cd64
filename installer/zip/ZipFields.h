#pragma once
// Little-endian field reading shared by the archive's header readers.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "installer/zip/ZipStream.h"

const uint32_t ZIP_LOCAL_HEADER_SIGNATURE = 0x04034b50;
const uint32_t ZIP_CENTRAL_HEADER_SIGNATURE = 0x02014b50;
const uint32_t ZIP_END_OF_DIRECTORY_SIGNATURE = 0x06054b50;
const uint32_t ZIP_DATA_DESCRIPTOR_SIGNATURE = 0x08074b50;

// One field of a header: its width in the archive (1, 2 or 4 bytes) and where it goes.
struct ZipFieldRef_ST
{
    int width;
    void* field;

    ZipFieldRef_ST(uint8_t& f) : width(1), field(&f) {}
    ZipFieldRef_ST(uint16_t& f) : width(2), field(&f) {}
    ZipFieldRef_ST(uint32_t& f) : width(4), field(&f) {}
};

// Fills the fields in order; false when the archive ends before the last one.
bool ReadZipFields(ZipStream_CL& stream, std::initializer_list<ZipFieldRef_ST> fields);
// n bytes as a narrow string cut at the first zero byte; false when the archive ends first.
bool ReadZipString(ZipStream_CL& stream, size_t n, std::string& text);
// n bytes as they stand; false when the archive ends first.
bool ReadZipBytes(ZipStream_CL& stream, size_t n, std::vector<uint8_t>& bytes);
// Little-endian 32-bit word at p.
uint32_t ZipWordAt(const unsigned char* p);
