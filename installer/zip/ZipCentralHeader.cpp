#include "installer/zip/ZipCentralHeader.h"

#include "installer/zip/ZipFields.h"

bool ZipCentralHeader_ST::Read(ZipStream_CL& stream)
{
    return ReadZipFields(stream, {versionMadeBy, versionNeeded, flags, method, modificationTime, modificationDate,
                                  crc32, compressedSize, uncompressedSize, nameLength, extraLength, commentLength,
                                  diskNumberStart, internalAttributes, externalAttributes, localHeaderOffset})
           && ReadZipString(stream, nameLength, name) && ReadZipBytes(stream, extraLength, extra)
           && ReadZipString(stream, commentLength, comment);
}

bool ZipCentralHeader_ST::IsFolder() const
{
    // Tools that keep other systems' modes in the high bits mark a folder by its name alone.
    return (externalAttributes & ZIP_ATTRIBUTE_DIRECTORY) != 0 || (!name.empty() && name.back() == '/');
}
