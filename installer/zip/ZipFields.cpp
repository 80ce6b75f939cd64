/*
 * Decodes little-endian header fields, strings and byte blocks from the stream's current position.
 * After a failed read, fields before the failing one keep their new values, while a string or
 * block is left empty.
 */
#include "installer/zip/ZipFields.h"

bool ReadZipFields(ZipStream_CL& stream, std::initializer_list<ZipFieldRef_ST> fields)
{
    for (const ZipFieldRef_ST& ref : fields) {
        unsigned char bytes[4];
        if (!stream.ReadExact(bytes, ref.width))
            return false;
        switch (ref.width) {
        case 1:
            *static_cast<uint8_t*>(ref.field) = bytes[0];
            break;
        // Low byte first: bytes 34 12 give 0x1234.
        case 2:
            *static_cast<uint16_t*>(ref.field) = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
            break;
        default:
            *static_cast<uint32_t*>(ref.field) = ZipWordAt(bytes);
            break;
        }
    }
    return true;
}

bool ReadZipString(ZipStream_CL& stream, size_t n, std::string& text)
{
    text.resize(n);
    if (n != 0 && !stream.ReadExact(&text[0], n)) {
        text.clear();
        return false;
    }
    // The stream is already past all n bytes, so cutting at the first NUL shortens only the text.
    const size_t zero = text.find('\0');
    if (zero != std::string::npos)
        text.resize(zero);
    return true;
}

bool ReadZipBytes(ZipStream_CL& stream, size_t n, std::vector<uint8_t>& bytes)
{
    bytes.resize(n);
    if (n != 0 && !stream.ReadExact(bytes.data(), n)) {
        bytes.clear();
        return false;
    }
    return true;
}

uint32_t ZipWordAt(const unsigned char* p)
{
    // Widening before the shift keeps a top byte of 0x80 or more out of int's sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
           | (static_cast<uint32_t>(p[3]) << 24);
}
