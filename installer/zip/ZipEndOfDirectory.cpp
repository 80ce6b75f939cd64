/*
 * Decodes the record's fields in their on-disk order, then checks by position alone that the
 * comment fits.
 */
#include "installer/zip/ZipEndOfDirectory.h"

#include "installer/zip/ZipFields.h"

bool ZipEndOfDirectory_ST::Read(ZipStream_CL& stream)
{
    return ReadZipFields(stream, {diskNumber, directoryDisk, entriesOnDisk, entries, directorySize, directoryOffset,
                                  commentLength})
           && stream.Tell() + commentLength <= stream.Size();
}
