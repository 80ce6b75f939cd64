// Times the twelve text encoders: decoding a 64 KiB screen and a 1 MiB block of text in each
// encoding, and encoding 1.5 million characters of text, once as pieces of 16384 characters
// (pattern and paste sizes) and once as one text. Prints MB/s of encoded bytes (medians of
// several runs).
//   bench_encoders.exe [sample folder]
// With a folder, also writes there the bytes each encoding was timed on (<name>.bin), the
// text as UTF-16LE (text.utf16le) and the figures (results.tsv), so that other converters
// can be timed on the same bytes.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/BenchClock.h"
#include "editor/core/encoders/HexToString.h"

namespace
{
class MemorySource : public HexToString_CL::DataRead_IF
{
public:
    explicit MemorySource(const std::string& bytes) : bytes_(bytes) {}
    int ReadByte(int64_t offset) override
    {
        if (offset < 0 || offset >= static_cast<int64_t>(bytes_.size()))
            return -1;
        return static_cast<uint8_t>(bytes_[static_cast<size_t>(offset)]);
    }
    // As the dump view's source does: the decoders read a window at a time.
    uint32_t ReadBytes(int64_t offset, uint8_t* bytes, uint32_t count) override
    {
        if (offset < 0 || offset >= static_cast<int64_t>(bytes_.size()))
            return 0;
        const size_t n = std::min<size_t>(count, bytes_.size() - static_cast<size_t>(offset));
        std::memcpy(bytes, bytes_.data() + offset, n);
        return static_cast<uint32_t>(n);
    }

private:
    const std::string& bytes_;
};

template <typename Work>
double MedianSeconds(int runs, Work work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
    {
        const double start = BenchSeconds();
        work(i);
        times.push_back(BenchSeconds() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Japanese prose-like text: words of hiragana, katakana and kanji from code page 932,
// ASCII words and numbers, punctuation and line breaks, from a fixed seed.
std::wstring SampleText(size_t characters, bool asciiOnly)
{
    static const char kAsciiWords[][8] = {"data", "file", "offset", "0x1F", "view", "byte", "2024", "edit", "mode"};
    std::wstring text;
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    while (text.size() < characters)
    {
        const uint32_t kind = asciiOnly ? 0 : next(10);
        if (kind < 3)
        {
            for (const char* p = kAsciiWords[next(9)]; *p; ++p)
                text += static_cast<wchar_t>(*p);
            text += L' ';
        }
        else if (kind < 6)
        {
            for (uint32_t n = 2 + next(6); n > 0; --n)
                text += static_cast<wchar_t>(0x3042 + next(80));  // hiragana
        }
        else if (kind < 7)
        {
            for (uint32_t n = 2 + next(4); n > 0; --n)
                text += static_cast<wchar_t>(0x30A2 + next(80));  // katakana
        }
        else if (kind < 9)
        {
            static const wchar_t kKanji[] = L"日本語文字列検索置換編集表示設定保存終了開始番地長大小上下左右前後新旧";
            for (uint32_t n = 1 + next(3); n > 0; --n)
                text += kKanji[next(static_cast<uint32_t>(wcslen(kKanji)))];
        }
        else
        {
            text += next(3) == 0 ? L"\r\n" : next(2) ? L"。" : L"、";
        }
    }
    text.resize(characters);
    return text;
}

// UTF-7 with every run closed by "-", as the display decoder expects it.
std::string ToUtf7(const std::wstring& text)
{
    static const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < text.size();)
    {
        if (text[i] < 0x80 && text[i] != L'+' && text[i] != L'-')
        {
            out += static_cast<char>(text[i++]);
            continue;
        }
        out += '+';
        uint32_t bits = 0;
        int count = 0;
        for (; i < text.size() && !(text[i] < 0x80 && text[i] != L'+' && text[i] != L'-'); ++i)
        {
            bits = bits << 16 | text[i];
            count += 16;
            while (count >= 6)
            {
                count -= 6;
                out += kBase64[(bits >> count) & 63];
            }
        }
        if (count > 0)
            out += kBase64[(bits << (6 - count)) & 63];
        out += '-';
    }
    return out;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

std::wstring Widen(const char* text)
{
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring out(n > 0 ? static_cast<size_t>(n) : 0, L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, text, -1, &out[0], n);
    return out.c_str();
}

constexpr uint32_t kScreen = 64 * 1024;
constexpr uint32_t kBulk = 1024 * 1024;
constexpr size_t kTextCharacters = 1536 * 1024;
constexpr size_t kPieceCharacters = 16384;
} // namespace

int main(int argc, char** argv)
{
    const std::wstring folder = argc > 1 ? Widen(argv[1]) + L"\\" : std::wstring();
    const std::wstring japanese = SampleText(kTextCharacters, false);
    const std::wstring ascii = SampleText(kTextCharacters, true);
    HexToString_CL encoders;

    std::string utf16le(reinterpret_cast<const char*>(japanese.data()), japanese.size() * 2);
    if (!folder.empty())
        WriteFileBytes(folder + L"text.utf16le", utf16le);

    std::string table = "encoding\tscreen\tbulk\tencode_pieces\tencode_whole\n";
    printf("%-10s %14s %14s %14s %14s\n", "MB/s", "decode screen", "decode 1 MiB", "encode pieces", "encode whole");
    for (int32_t e = 0; e < TEXT_ENCODING_COUNT; ++e)
    {
        HexToString_CL::MakeHexString_IF* encoder = encoders.Encoder(e);
        const std::wstring& text = e == TEXT_ENCODING_ASCII ? ascii : japanese;

        // The bytes to decode: the text as this encoding stores it. The UTF7 encoder writes
        // UTF-8, so its display bytes are made here.
        std::string bytes;
        if (e == TEXT_ENCODING_UTF7)
            bytes = ToUtf7(text);
        else if (e == TEXT_ENCODING_UCS2 || e == TEXT_ENCODING_UTF16LE)
            bytes = utf16le;
        else
            bytes = encoder->EncodeText(text);
        if (bytes.size() < kBulk + kScreen)
        {
            fprintf(stderr, "sample for %ls too short\n", encoder->Name());
            return 1;
        }

        MemorySource source(bytes);
        HexToString_CL set(&source);
        set.SelectEncoding(e);
        const double screen = MedianSeconds(31, [&](int run) { set.Decode(4096 + run * 777, kScreen); });
        const double bulk = MedianSeconds(11, [&](int run) { set.Decode(run * 333, kBulk); });

        std::vector<std::wstring> pieces;
        for (size_t at = 0; at < text.size(); at += kPieceCharacters)
            pieces.push_back(text.substr(at, kPieceCharacters));
        size_t piecesSize = 0;
        const double encodePieces = MedianSeconds(7, [&](int) {
            piecesSize = 0;
            for (const std::wstring& piece : pieces)
                piecesSize += encoder->EncodeText(piece).size();
        });
        size_t wholeSize = 0;
        const double encodeWhole = MedianSeconds(7, [&](int) { wholeSize = encoder->EncodeText(text).size(); });

        const double screenRate = kScreen / screen / 1e6;
        const double bulkRate = kBulk / bulk / 1e6;
        const double piecesRate = piecesSize / encodePieces / 1e6;
        const double wholeRate = wholeSize / encodeWhole / 1e6;
        printf("%-10ls %14.1f %14.1f %14.1f %14.1f\n", encoder->Name(), screenRate, bulkRate, piecesRate, wholeRate);
        char line[256];
        snprintf(line, sizeof line, "%ls\t%.1f\t%.1f\t%.1f\t%.1f\n", encoder->Name(), screenRate, bulkRate, piecesRate,
                 wholeRate);
        table += line;

        if (!folder.empty())
        {
            std::wstring name = encoder->Name();
            for (wchar_t& c : name)
                if (c == L'(' || c == L')')
                    c = L'_';
            WriteFileBytes(folder + name + L".bin", bytes);
            if (e == TEXT_ENCODING_ASCII)
                WriteFileBytes(folder + L"ascii.utf16le",
                               std::string(reinterpret_cast<const char*>(ascii.data()), ascii.size() * 2));
        }
    }
    if (!folder.empty())
        WriteFileBytes(folder + L"results.tsv", table);
    return 0;
}
