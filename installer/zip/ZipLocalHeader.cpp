/*
 * Reads the fixed fields in archive order, then the name and extra bytes, whose lengths those
 * fields have just supplied.
 */
#include "installer/zip/ZipLocalHeader.h"

#include "installer/zip/ZipFields.h"

bool ZipLocalHeader_ST::Read(ZipStream_CL& stream)
{
    return ReadZipFields(stream, {versionNeeded, flags, method, modificationTime, modificationDate, crc32,
                                  compressedSize, uncompressedSize, nameLength, extraLength})
           && ReadZipString(stream, nameLength, name) && ReadZipBytes(stream, extraLength, extra);
}
