#include "library/net/WebAddress.h"

#include <cwchar>

namespace
{
bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix)
{
    const size_t length = wcslen(prefix);
    return text.size() >= length && _wcsnicmp(text.c_str(), prefix, length) == 0;
}

// Unreserved and reserved characters of an address, and '%' of an escape: no blank,
// no quote, no control character, nothing outside ASCII.
bool IsAddressCharacter(wchar_t c)
{
    if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9'))
        return true;
    return c != L'\0' && wcschr(L"-._~:/?#[]@!$&'()*+,;=%", c) != nullptr;
}
}

bool IsWebAddress(const std::wstring& address)
{
    size_t hostStart;
    if (StartsWithNoCase(address, L"http://"))
        hostStart = 7;
    else if (StartsWithNoCase(address, L"https://"))
        hostStart = 8;
    else
        return false;
    if (hostStart >= address.size() || address[hostStart] == L'/')
        return false;
    for (wchar_t c : address)
    {
        if (!IsAddressCharacter(c))
            return false;
    }
    return true;
}
