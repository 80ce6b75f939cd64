#pragma once
// How many hexadecimal digits the document's addresses take: the address column and the
// status bar show every address of one document at the same width.
#include <cstdint>

// 16 once the document reaches 4 GiB (its end offset no longer fits 32 bits), else 8.
constexpr int AddressDigits(int64_t documentSize)
{
    return documentSize >= (int64_t(1) << 32) ? 16 : 8;
}
