#pragma once
// The end-of-central-directory record: how many entries the directory before it lists.
#include <cstdint>

#include "installer/zip/ZipStream.h"

struct ZipEndOfDirectory_ST
{
    uint16_t diskNumber = 0;
    uint16_t directoryDisk = 0;
    uint16_t entriesOnDisk = 0;
    uint16_t entries = 0;
    uint32_t directorySize = 0;
    uint32_t directoryOffset = 0;
    uint16_t commentLength = 0;

    // Reads the record after its signature; false when the archive ends inside it or
    // inside its comment (which is not kept).
    bool Read(ZipStream_CL& stream);
};
