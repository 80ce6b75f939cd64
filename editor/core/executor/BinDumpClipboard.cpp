/*
 * Carries bytes between the document and the Windows clipboard. A copy builds the private block
 * first and empties the clipboard while handing it over, then adds the text form in a second
 * session that must not empty it again. A paste takes the private bytes when that format is
 * offered, and otherwise reads Unicode text, which becomes bytes through ParseHexPairs or through
 * the caller's encoder. ReadBlock relies on its caller having opened the clipboard, and
 * GlobalBlock frees memory the clipboard did not accept.
 */
#include "editor/core/executor/BinDumpClipboard.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "editor/core/executor/BinDumpActionIF.h"
#include "library/text/StringHelpers.h"
#include "library/windows/UserMessage.h"

namespace
{
// Bounds the byte buffer of the text form, so that a large copy does not need the whole range in
// memory a second time as raw bytes.
constexpr int32_t TEXT_READ_CHUNK = 64 * 1024;

// A global memory block until the clipboard takes it.
class GlobalBlock
{
public:
    explicit GlobalBlock(HGLOBAL block) : m_Block(block) {}
    ~GlobalBlock()
    {
        if (m_Block)
            GlobalFree(m_Block);
    }
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;
    HGLOBAL Get() const { return m_Block; }
    // Gives up ownership without freeing, so the destructor then finds null and does nothing.
    HGLOBAL Release()
    {
        HGLOBAL block = m_Block;
        m_Block = nullptr;
        return block;
    }

private:
    HGLOBAL m_Block;
};

// Hands the block to the clipboard as format; the clipboard owns it only on success.
bool SetClipboardBlock(HWND window, bool empty, UINT format, GlobalBlock& block)
{
    if (!OpenClipboard(window))
        return false;
    // The text form passes false here, because emptying would throw away the private form placed
    // just before it.
    if (empty)
        EmptyClipboard();
    const bool set = SetClipboardData(format, block.Get()) != nullptr;
    CloseClipboard();
    // After success the system owns the memory and freeing it here would break the clipboard's
    // data. After a failure the block stays with the caller's GlobalBlock, which frees it.
    if (set)
        block.Release();
    return set;
}

// The text form: " XX" per byte and a NUL, read from the document a chunk at a time.
void PutTextForm(BinDumpAction_IF& document, HWND window, int64_t offset, int64_t length)
{
    static const wchar_t digits[] = L"0123456789ABCDEF";
    // Three characters per byte and one for the NUL: the two bytes 0A FF become " 0A FF", which is
    // 7 characters or 14 bytes of memory.
    const uint64_t characters = static_cast<uint64_t>(length) * 3 + 1;
    // Matters in a 32-bit build: the largest allowed copy needs about 6.4 billion bytes of text,
    // and the cast to SIZE_T below would silently cut that to a small block.
    if (characters * sizeof(wchar_t) > static_cast<uint64_t>(SIZE_MAX))
        throw std::bad_alloc();
    GlobalBlock block(GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<SIZE_T>(characters * sizeof(wchar_t))));
    if (!block.Get())
        throw std::bad_alloc();
    wchar_t* text = static_cast<wchar_t*>(GlobalLock(block.Get()));
    if (!text)
        throw std::bad_alloc();
    std::vector<uint8_t> chunk(static_cast<size_t>(std::min<int64_t>(length, TEXT_READ_CHUNK)));
    for (int64_t done = 0; done < length;)
    {
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(length - done, TEXT_READ_CHUNK));
        document.ReadRange(chunk.data(), offset + done, n);
        for (int32_t i = 0; i < n; ++i)
        {
            *text++ = L' ';
            *text++ = digits[chunk[static_cast<size_t>(i)] >> 4];
            *text++ = digits[chunk[static_cast<size_t>(i)] & 15];
        }
        done += n;
    }
    *text = L'\0';
    // The block has to be unlocked before the clipboard receives it.
    GlobalUnlock(block.Get());
    SetClipboardBlock(nullptr, false, CF_UNICODETEXT, block);
}

bool IsSeparator(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

// Copies a clipboard block's bytes from skip on while the clipboard is open.
bool ReadBlock(UINT format, size_t skip, std::vector<uint8_t>* bytes)
{
    HANDLE handle = GetClipboardData(format);
    if (!handle)
        return false;
    const SIZE_T size = GlobalSize(handle);
    const uint8_t* data = static_cast<const uint8_t*>(GlobalLock(handle));
    if (!data)
        return false;
    // A block no longer than skip leaves the vector as it was, yet still counts as read.
    if (size > skip)
        bytes->assign(data + skip, data + size);
    GlobalUnlock(handle);
    return true;
}

std::wstring ReadUnicodeText(HWND window)
{
    std::vector<uint8_t> raw;
    if (!OpenClipboard(window))
        return std::wstring();
    ReadBlock(CF_UNICODETEXT, 0, &raw);
    CloseClipboard();
    std::wstring text(raw.size() / sizeof(wchar_t), L'\0');
    if (!text.empty())
        std::memcpy(&text[0], raw.data(), text.size() * sizeof(wchar_t));
    // The block can be larger than the string in it, so the text ends at the first NUL and not at
    // the block's size.
    const size_t end = text.find(L'\0');
    if (end != std::wstring::npos)
        text.resize(end);
    return text;
}
}

bool PutRangeOnClipboard(BinDumpAction_IF& document, HWND window, UINT format, int64_t offset, int64_t length)
{
    // A length above the limit takes the same path as a failed allocation. The limit keeps length
    // + 4 at 0x3FFFFFFF at most, so the int32_t cast for ReadRange cannot overflow.
    GlobalBlock block(length <= CLIPBOARD_MAX_COPY ? GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(length + 4))
                                                   : nullptr);
    uint8_t* data = block.Get() ? static_cast<uint8_t*>(GlobalLock(block.Get())) : nullptr;
    if (!data)
    {
        ShowMessageBox(window, L"メモリ不足の為クリップボードにコピーできませんでした。", L"お知らせ", MB_OK);
        return false;
    }
    // These four zero bytes are the header that TakeClipboardBytes skips and
    // GetPrivateClipboardSize subtracts.
    std::memset(data, 0, 4);
    document.ReadRange(data + 4, offset, static_cast<int32_t>(length));
    GlobalUnlock(block.Get());
    if (!SetClipboardBlock(window, true, format, block))
        return false;
    PutTextForm(document, window, offset, length);
    return true;
}

std::vector<uint8_t> ParseHexPairs(const std::wstring& text)
{
    std::vector<uint8_t> bytes;
    // Holds the first digit of a pair until the second arrives; -1 means no pair is half read.
    int high = -1;
    for (wchar_t c : text)
    {
        if (IsSeparator(c))
        {
            // A separator may stand between pairs but not inside one: "41 42" and "4142" both give
            // two bytes, while "4 1" is refused as a whole.
            if (high >= 0)
                return std::vector<uint8_t>();
            continue;
        }
        const int digit = HexDigitValue(c);
        if (digit < 0)
            return std::vector<uint8_t>();
        if (high < 0)
        {
            high = digit;
        }
        else
        {
            // With high 4 and digit 1 this yields 0x41.
            bytes.push_back(static_cast<uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    if (high >= 0)
        return std::vector<uint8_t>();
    return bytes;
}

std::vector<uint8_t> TakeClipboardBytes(HWND window, UINT format,
                                        const std::function<std::string(const std::wstring&)>& encode)
{
    std::vector<uint8_t> bytes;
    // Once the private format is on offer its result is final: if the clipboard cannot be opened,
    // the paste is empty and does not fall back to text. A format of 0 goes straight to text.
    if (format != 0 && IsClipboardFormatAvailable(format))
    {
        if (OpenClipboard(window))
        {
            ReadBlock(format, 4, &bytes);
            CloseClipboard();
        }
        return bytes;
    }
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT))
        return bytes;
    // The question is asked with the clipboard closed, so that no other program waits on it.
    const std::wstring text = ReadUnicodeText(window);
    std::vector<uint8_t> pairs = ParseHexPairs(text);
    if (!pairs.empty())
    {
        MessageBeep(MB_ICONEXCLAMATION);
        if (ShowMessageBox(nullptr, L"クリッボードの文字列がHEXデータに変換が可能です。HEXデータとして貼り付けますか？",
                           L"ユーザ－確認 - Corvelnaut", MB_YESNO | MB_ICONQUESTION) == IDYES)
            return pairs;
    }
    // Reached when the user declines the conversion as well as when the text is not made of pairs.
    const std::string encoded = encode(text);
    bytes.assign(encoded.begin(), encoded.end());
    return bytes;
}

int64_t GetPrivateClipboardSize(HWND window, UINT format)
{
    if (format == 0 || !IsClipboardFormatAvailable(format) || !OpenClipboard(window))
        return -1;
    int64_t size = -1;
    if (HANDLE handle = GetClipboardData(format))
        size = static_cast<int64_t>(GlobalSize(handle));
    CloseClipboard();
    // A block of 10 bytes answers 6; one of 4 bytes or fewer answers -1, as does a failed
    // GetClipboardData.
    return size > 4 ? size - 4 : -1;
}
