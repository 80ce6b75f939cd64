#pragma once
// One central directory header of an archive: the entry as the directory lists it.
#include <cstdint>
#include <string>
#include <vector>

#include "installer/zip/ZipStream.h"

// The DOS folder attribute in the low bits of an entry's external attributes.
const uint32_t ZIP_ATTRIBUTE_DIRECTORY = 0x10;

struct ZipCentralHeader_ST
{
    uint32_t signature = 0;
    uint16_t versionMadeBy = 0;
    uint16_t versionNeeded = 0;
    uint16_t flags = 0;
    uint16_t method = 0;
    uint16_t modificationTime = 0;
    uint16_t modificationDate = 0;
    uint32_t crc32 = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint16_t nameLength = 0;
    uint16_t extraLength = 0;
    uint16_t commentLength = 0;
    uint16_t diskNumberStart = 0;
    uint16_t internalAttributes = 0;
    uint32_t externalAttributes = 0;
    uint32_t localHeaderOffset = 0;
    std::string name;
    std::vector<uint8_t> extra;
    std::string comment;

    // Reads the header after its signature; false when the archive ends inside it.
    bool Read(ZipStream_CL& stream);
    // A folder entry: the DOS directory attribute (0x10), or a name ending in "/".
    bool IsFolder() const;
};
