#pragma once
// One local file header of an archive, as the header scan met it.
#include <cstdint>
#include <string>
#include <vector>

#include "installer/zip/ZipStream.h"

struct ZipLocalHeader_ST
{
    uint32_t signature = 0;
    // File position of the header's signature.
    uint32_t offset = 0;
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
    std::string name;
    std::vector<uint8_t> extra;

    // Reads the header after its signature; false when the archive ends inside it.
    bool Read(ZipStream_CL& stream);
};

// Bytes from a local header's signature to its name.
const uint32_t ZIP_LOCAL_HEADER_SIZE = 30;
