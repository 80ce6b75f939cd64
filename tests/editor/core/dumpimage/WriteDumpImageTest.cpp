// The dump image written byte for byte in each family of file encodings (single-byte,
// Japanese multi-byte with JIS closing its escape before every line end, UTF-8, UTF-16 and
// UTF-32), for the whole document and for a range ending at its last byte; the wide layout;
// failures and cancels that leave the target as it was; the range and default path rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "editor/core/dumpimage/WriteDumpImage.h"
#include "editor/core/engines/EngineJob.h"
#include "tests/editor/core/support/DumpActionFake.h"
#include "tests/editor/core/support/SaveTestSupport.h"
#include "tests/support/MessageBoxRecorder.h"

namespace
{
// A row is 10 characters of address, sixteen cells of 3 characters (a space and two digits) from
// column 10, 3 spaces at column 58, then the text column. The header follows the same columns and
// ends in one more space, 78 characters in all.
const wchar_t kHeader[] =
    L" ADDRESS   00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F   0123456789ABCDEF \r\n"
    L"------------------------------------------------------------------------------\r\n";

// "Hello あ" (Shift_JIS 82 A0), two control bytes, "ABCDEF", then "xyい" (82 A2) at the end.
const std::string kDocument("Hello \x82\xA0\x00\x7F" "ABCDEF" "xy\x82\xA2", 20);

// Bytes 82 A0 decode to one character, so the first text column holds 15 characters for 16 bytes,
// and 00 and 7F show as dots. The last row has four bytes; its other twelve cells are blank so
// that the text column still starts at column 58, but the text itself is not padded.
const wchar_t kWhole[] =
    L" 00000000  48 65 6C 6C 6F 20 82 A0 00 7F 41 42 43 44 45 46   Hello \x3042..ABCDEF\r\n"
    L" 00000010  78 79 82 A2                                       xy\x3044\r\n";
// [0x11, 0x14): the first row starts with one blank cell; the last byte ends the range.
const wchar_t kTail[] = L" 00000010     79 82 A2                                        y\x3044\r\n";

std::string Narrow(const std::wstring& text, UINT codePage)
{
    // Four bytes for each UTF-16 unit is more than code page 932 (at most 2) or UTF-8 (at most 3)
    // needs, so the conversion cannot run out of room.
    std::string bytes(text.size() * 4, '\0');
    const int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), &bytes[0],
                                      static_cast<int>(bytes.size()), nullptr, nullptr);
    // A failed conversion returns 0 and so gives an empty string, which the encoding test rejects
    // before it compares anything.
    bytes.resize(static_cast<size_t>(n > 0 ? n : 0));
    return bytes;
}

// Each UTF-16 unit as width bytes, low byte first or last.
std::string Units(const std::wstring& text, int width, bool bigEndian)
{
    std::string bytes;
    for (wchar_t unit : text)
    {
        // The bytes start as zero and only two are filled, so width 4 pads with zeros: U+3042
        // becomes 42 30 00 00 low byte first and 00 00 30 42 high byte first. A surrogate pair
        // would come out as two separate values, so with width 4 the text must hold none.
        std::string one(static_cast<size_t>(width), '\0');
        one[bigEndian ? width - 1 : 0] = static_cast<char>(unit & 0xFF);
        one[bigEndian ? width - 2 : 1] = static_cast<char>(unit >> 8);
        bytes += one;
    }
    return bytes;
}

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text, so a replacement is not itself searched again.
    // The string looked for must not be empty, or it would match at every position and the loop
    // would not end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The expected file in one encoding: the same lines, converted independently of the editor.
std::string Expected(int32_t encoding, const std::wstring& text)
{
    switch (encoding)
    {
    case TEXT_ENCODING_ASCII:
    {
        // Only the low byte of each unit is kept, so U+3042 is expected as 42, the letter B, and
        // U+3044 as 44, the letter D.
        std::string bytes;
        for (wchar_t unit : text)
            bytes += static_cast<char>(unit & 0xFF);
        return bytes;
    }
    case TEXT_ENCODING_SJIS:
        return Narrow(text, 932);
    case TEXT_ENCODING_EUC:
        // The two kana are the only characters outside ASCII in the expected lines, so exchanging
        // their Shift_JIS pairs for the EUC ones converts the whole text. A new character in the
        // test document needs its own replacement here and in the JIS case.
        return Replace(Replace(Narrow(text, 932), "\x82\xA0", "\xA4\xA2"), "\x82\xA2", "\xA4\xA4");
    case TEXT_ENCODING_JIS:
        // Each kanji in its own escape pair, closed before the line ends; lines end in LF.
        return Replace(Replace(Replace(Narrow(text, 932), "\x82\xA0", "\x1B$B\x24\x22\x1B(B"), "\x82\xA2",
                               "\x1B$B\x24\x24\x1B(B"),
                       "\r\n", "\n");
    // The UTF-7 choice is expected to give the same bytes as UTF-8.
    case TEXT_ENCODING_UTF7:
    case TEXT_ENCODING_UTF8:
        return Narrow(text, CP_UTF8);
    case TEXT_ENCODING_UTF16LE:
        return Units(text, 2, false);
    case TEXT_ENCODING_UTF16BE:
        return Units(text, 2, true);
    case TEXT_ENCODING_UTF32LE:
        return Units(text, 4, false);
    case TEXT_ENCODING_UTF32BE:
        return Units(text, 4, true);
    // An encoding without a case gives an empty string, and the test's check for that stops it
    // from passing against an empty file.
    default:
        return std::string();
    }
}

class DumpImageTest : public testing::Test
{
protected:
    // A failed assertion here skips the test body, so no test runs without its document.
    void SetUp() override { ASSERT_EQ(document.OpenBytes(folder, kDocument), S_OK); }

    // The range is half-open: end is the offset after the last byte. Every request names the same
    // out.dmp, so a later run in one test meets the file of an earlier one unless it is deleted
    // first. The request only points at the fixture's document. Tests that need one character per
    // byte change displayEncoding afterwards.
    DumpImageRequest_ST Request(int64_t start, int64_t end, int32_t encoding)
    {
        DumpImageRequest_ST request;
        request.document = &document;
        request.path = folder.File(L"out.dmp");
        request.start = start;
        request.end = end;
        request.fileEncoding = encoding;
        request.displayEncoding = TEXT_ENCODING_SJIS;
        return request;
    }

    // Files the writer left beside its targets (named "Corvelnaut-<target>-<n>.tmp").
    std::vector<std::wstring> TemporaryFiles() const { return FilesIn(folder.Path(), L"Corvelnaut-*"); }

    // The document is opened in this folder and is declared after it, so it is destroyed first.
    ScratchFolder folder;
    DumpActionFake document;
};

TEST_F(DumpImageTest, EachEncodingFamilyGivesTheExpectedBytes)
{
    const int32_t encodings[] = {TEXT_ENCODING_ASCII,   TEXT_ENCODING_SJIS,    TEXT_ENCODING_EUC,
                                 TEXT_ENCODING_JIS,     TEXT_ENCODING_UTF7,    TEXT_ENCODING_UTF8,
                                 TEXT_ENCODING_UTF16LE, TEXT_ENCODING_UTF16BE, TEXT_ENCODING_UTF32LE,
                                 TEXT_ENCODING_UTF32BE};
    const struct
    {
        int64_t start, end;
        std::wstring lines;
    } ranges[] = {{0, 20, kWhole}, {0x11, 0x14, kTail}};
    for (int32_t encoding : encodings)
    {
        for (const auto& range : ranges)
        {
            SCOPED_TRACE(testing::Message() << "encoding " << encoding << ", range " << range.start << ".." << range.end);
            // Each run gets a new job, because the progress checked below belongs to one image.
            EngineJob_CL job;
            const DumpImageRequest_ST request = Request(range.start, range.end, encoding);
            ASSERT_EQ(S_OK, WriteDumpImage(job, request));
            const std::string expected = Expected(encoding, kHeader + range.lines);
            ASSERT_FALSE(expected.empty());
            EXPECT_TRUE(expected == ReadFileBytes(request.path));
            // Progress counts bytes of the document, not of the file: 20 and 3 for the two ranges,
            // whatever the encoding.
            EXPECT_EQ(range.end - range.start, job.GetTotal());
            EXPECT_EQ(range.end - range.start, job.GetDone());
        }
    }
}

// Ranges of many chunks: every row holds its address and its bytes, and the text column (in
// ASCII, one character per byte) matches them; a start inside a row gives blank cells only
// in the first row.
TEST_F(DumpImageTest, LongRangesKeepEveryRowInItsPlace)
{
    // 70003 is 4375 full rows and 3 bytes, so the last row, at 70000, is a short one.
    const int64_t size = 70003;
    document.UseGenerated(size);
    for (int64_t start : {int64_t(0), int64_t(5), int64_t(16389)})
    {
        SCOPED_TRACE(start);
        DumpImageRequest_ST request = Request(start, size, TEXT_ENCODING_ASCII);
        // With a double-byte display encoding two bytes could share one character, and the text
        // column could not be checked byte by byte.
        request.displayEncoding = TEXT_ENCODING_ASCII;
        EngineJob_CL job;
        ASSERT_EQ(S_OK, WriteDumpImage(job, request));
        const std::string file = ReadFileBytes(request.path);
        // The inner search finds the end of the header line and the outer one the end of the
        // separator; adding 2 steps over its CR LF to the first row.
        size_t at = file.find("\r\n", file.find("\r\n") + 2) + 2;  // after the header lines
        // Rows start on multiples of 16: a range from 16389 has its first row at 16384, with five
        // blank cells.
        for (int64_t row = start - start % 16; row < size; row += 16)
        {
            const size_t lineEnd = file.find("\r\n", at);
            ASSERT_NE(std::string::npos, lineEnd) << "row " << row;
            const std::string line = file.substr(at, lineEnd - at);
            char address[16];
            snprintf(address, sizeof address, " %08X ", static_cast<unsigned>(row));
            ASSERT_EQ(address, line.substr(0, 10)) << "row " << row;
            std::string text;
            for (int i = 0; i < 16; ++i)
            {
                const int64_t offset = row + i;
                const std::string cell = line.substr(10 + 3 * static_cast<size_t>(i), 3);
                if (offset < start || offset >= size)
                {
                    ASSERT_EQ("   ", cell) << "offset " << offset;
                    // A byte before the start leaves a space in the text column, so the characters
                    // stay under their digits. Cells past the end add nothing: the row at 70000
                    // has thirteen blank cells and just three characters of text.
                    if (offset < start)
                        text += ' ';
                    continue;
                }
                const uint8_t byte = DumpActionFake::GeneratedByte(offset);
                char hex[4];
                snprintf(hex, sizeof hex, " %02X", byte);
                ASSERT_EQ(hex, cell) << "offset " << offset;
                text += byte >= 0x20 && byte <= 0x7E ? static_cast<char>(byte) : '.';
            }
            // The comparison runs to the end of the line, so trailing spaces after the text would
            // fail it.
            ASSERT_EQ("   " + text, line.substr(58)) << "row " << row;
            at = lineEnd + 2;
        }
        // The last row ends in CR LF and nothing follows it.
        EXPECT_EQ(file.size(), at);
    }
}

// From 4 GiB on, addresses have 16 digits and the header and separator grow with them, in
// every line of the file.
TEST_F(DumpImageTest, RangesEndingBeyondFourGibUseTheWideLayout)
{
    // The 1 is widened before the shift, since shifting a 32-bit int by 32 is undefined.
    const int64_t four = int64_t(1) << 32;
    document.UseGenerated(four + 100);
    // Sixteen bytes, eight on each side of the boundary, fill the second half of row FFFFFFF0 and
    // the first half of row 100000000.
    DumpImageRequest_ST request = Request(four - 8, four + 8, TEXT_ENCODING_ASCII);
    request.displayEncoding = TEXT_ENCODING_ASCII;
    EngineJob_CL job;
    ASSERT_EQ(S_OK, WriteDumpImage(job, request));
    const std::string file = ReadFileBytes(request.path);
    // Eight more address digits widen the header and separator from 78 to 86 characters.
    const std::string header =
        "     ADDRESS       00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F   0123456789ABCDEF \r\n" +
        std::string(86, '-') + "\r\n";
    ASSERT_EQ(header, file.substr(0, header.size()));
    const size_t second = file.find("\r\n", header.size()) + 2;
    // The first row lies below 4 GiB and still has 16 digits, because the end of the range decides
    // the layout for the whole file. The 42 characters are 18 of address and eight blank cells of
    // 3.
    EXPECT_EQ(" 00000000FFFFFFF0 " + std::string(24, ' '), file.substr(header.size(), 42));
    EXPECT_EQ(" 0000000100000000 ", file.substr(second, 18));
    // The second row is the last: its line end is also the end of the file.
    EXPECT_EQ(file.size(), file.find("\r\n", second) + 2);
}

// A failure part-way or at the last step is reported, removes the half-written image and
// leaves the target as it was: the file that was there byte for byte, or none.
TEST_F(DumpImageTest, AFailureLeavesTheTargetAsItWas)
{
    // Several megabytes of output, written a megabyte at a time.
    document.UseGenerated(600000);
    const std::string old = "an older file the user keeps";
    enum class Fault
    {
        ThirdWrite,
        TargetHeld,  // another program holds the old file, so it cannot be replaced
        NoFolder,
    };
    const struct
    {
        const char* name;
        Fault fault;
        bool existing;
        HRESULT result;
    } cases[] = {
        {"a write fails over an existing file", Fault::ThirdWrite, true, HRESULT_FROM_WIN32(ERROR_DISK_FULL)},
        {"a write fails where no file was", Fault::ThirdWrite, false, HRESULT_FROM_WIN32(ERROR_DISK_FULL)},
        {"the existing file cannot be replaced", Fault::TargetHeld, true, HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)},
        {"the folder does not exist", Fault::NoFolder, false, HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // 600000 bytes make 37500 rows of up to 79 units, CR LF included, so at two bytes a unit
        // the file nears 6 MB and the third write falls in the middle of it.
        DumpImageRequest_ST request = Request(0, 600000, TEXT_ENCODING_UTF16LE);
        if (c.fault == Fault::NoFolder)
            request.path = folder.File(L"no such folder\\out.dmp");
        int writes = 0;
        if (c.fault == Fault::ThirdWrite)
            request.writeFile = [&writes](HANDLE file, const void* bytes, DWORD count, DWORD* written) {
                // The third call writes nothing and sets the last error, which is expected back as
                // the HRESULT. The first two reach the real file, so there is a half-written image
                // to remove.
                if (++writes == 3)
                {
                    SetLastError(ERROR_DISK_FULL);
                    return FALSE;
                }
                return WriteFile(file, bytes, count, written, nullptr);
            };
        // An earlier case may have left its old file at this path. The result is ignored, as there
        // may be nothing to delete.
        DeleteFileW(request.path.c_str());
        if (c.existing)
        {
            ASSERT_TRUE(WriteFileBytes(request.path, old));
        }
        // The handle shares reading and writing but not deletion, so Windows refuses to replace
        // the file while it is open.
        HANDLE held = c.fault == Fault::TargetHeld
                          ? CreateFileW(request.path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, 0, nullptr)
                          : INVALID_HANDLE_VALUE;

        // The recorder is in place before the write starts, so that the error box raised during it
        // is caught.
        MessageBoxRecorder boxes;
        boxes.Expect(IDOK);
        EngineJob_CL job;
        EXPECT_EQ(c.result, WriteDumpImage(job, request));
        // Closed before the next case, which deletes the file at this path.
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        // An assertion rather than an expectation, because the lines below read the first box.
        ASSERT_EQ(1u, boxes.Boxes().size());
        // The second line of the message depends on whether a file was at the target: it says
        // either that the existing file is unchanged or that none was created.
        EXPECT_EQ(std::wstring(L"ダンプイメージファイルの書き込みに失敗しました。\r\n") +
                      (c.existing ? L"出力先の既存のファイルは変更されていません。" : L"出力先のファイルは作成されていません。"),
                  boxes.Boxes()[0].text);
        EXPECT_EQ(L"エラー", boxes.Boxes()[0].caption);
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONERROR), boxes.Boxes()[0].type);
        if (c.existing)
        {
            EXPECT_TRUE(ReadFileBytes(request.path) == old) << "the file that was there changed";
        }
        else
        {
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(request.path.c_str()));
        }
        EXPECT_EQ(std::vector<std::wstring>{}, TemporaryFiles()) << "a temporary file was left";
        if (c.fault == Fault::ThirdWrite)
        {
            // Exactly 3 also means that the writer made no further call after the one that failed.
            EXPECT_EQ(3, writes) << "the failing write came after rows had been written";
        }
    }
}

// A cancel half way leaves the target as it was and is no failure; one that comes after the
// last row was written no longer stops the image, which then replaces the target whole.
TEST_F(DumpImageTest, ACancelLeavesTheTargetAsItWas)
{
    document.UseGenerated(600000);
    const std::string old = "an older file the user keeps";
    const struct
    {
        const char* name;
        bool existing;
        int cancelAtWrite;  // 0: at the last write
    } cases[] = {
        {"half way over an existing file", true, 2},
        {"half way where no file was", false, 2},
        {"after the last row", true, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EngineJob_CL job;
        // In ASCII the 37500 rows come to just under 3 MB at most, so a cancel at the second write
        // comes with rows still to go.
        DumpImageRequest_ST request = Request(0, 600000, TEXT_ENCODING_ASCII);
        DeleteFileW(request.path.c_str());
        if (c.existing)
        {
            ASSERT_TRUE(WriteFileBytes(request.path, old));
        }
        int writes = 0;
        std::string written;
        request.writeFile = [&](HANDLE file, const void* bytes, DWORD count, DWORD* done) {
            ++writes;
            // The bytes are collected as they pass, so that the finished file can be compared with
            // all that was written.
            written.append(static_cast<const char*>(bytes), count);
            // The count starts at 1 and so never equals a cancelAtWrite of 0. That case instead
            // waits until the progress has reached the full size, which happens before the last
            // block is written.
            if (writes == c.cancelAtWrite || (c.cancelAtWrite == 0 && job.GetDone() == 600000))
                job.Cancel();
            return WriteFile(file, bytes, count, done, nullptr);
        };
        MessageBoxRecorder boxes;
        const HRESULT result = WriteDumpImage(job, request);
        EXPECT_TRUE(boxes.Boxes().empty()) << "the executor tells of a cancel, not the writer";
        // The flag is set even where the image was finished, so it alone does not tell whether the
        // file was replaced; the result and completed do.
        EXPECT_TRUE(job.IsCancelled());
        EXPECT_EQ(std::vector<std::wstring>{}, TemporaryFiles()) << "a temporary file was left";
        EXPECT_EQ(c.cancelAtWrite == 0 ? 1 : 0, job.completed);
        if (c.cancelAtWrite == 0)
        {
            EXPECT_EQ(S_OK, result);
            EXPECT_EQ(600000, job.GetDone());
            EXPECT_TRUE(ReadFileBytes(request.path) == written) << "the whole image did not replace the file";
            continue;
        }
        EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_CANCELLED), result);
        // The write during which the cancel came is the last one.
        EXPECT_EQ(2, writes);
        EXPECT_GT(job.GetDone(), 0);
        EXPECT_LT(job.GetDone(), 600000);
        if (c.existing)
        {
            EXPECT_TRUE(ReadFileBytes(request.path) == old) << "the file that was there changed";
        }
        else
        {
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(request.path.c_str()));
        }
        // The note is the same wording that the failure message has as its second line.
        EXPECT_EQ(c.existing ? L"出力先の既存のファイルは変更されていません。" : L"出力先のファイルは作成されていません。",
                  DumpImageUntouchedNote(request.path));
    }
}

// The last offset given is inclusive and the end returned is exclusive: 0 to 15 becomes [0, 16).
// Both are held within 0 and the size, and a last offset of INT64_MAX must not be increased before
// it is limited. A range with no bytes left, such as 20 to 19 or 100 to 200 in 100 bytes, returns
// false with start equal to end.
TEST(DumpImageRange, KeepsTheRangeInsideTheDocumentWithoutOverflow)
{
    const struct
    {
        int64_t first, last, size;
        bool valid;
        int64_t start, end;
    } cases[] = {
        {0, 15, 100, true, 0, 16},
        {-10, 15, 100, true, 0, 16},
        {10, 1000, 100, true, 10, 100},
        {10, INT64_MAX, 100, true, 10, 100},
        {99, 99, 100, true, 99, 100},
        {20, 19, 100, false, 20, 20},
        {100, 200, 100, false, 100, 100},
        {INT64_MIN, -5, 100, false, 0, 0},
        {0, INT64_MAX, INT64_MAX, true, 0, INT64_MAX},
    };
    for (const auto& c : cases)
    {
        // Starting from -1 shows that both outputs are set even when the result is false.
        int64_t start = -1, end = -1;
        EXPECT_EQ(c.valid, DumpImageRange(c.first, c.last, c.size, &start, &end)) << c.first << ".." << c.last;
        EXPECT_EQ(c.start, start) << c.first << ".." << c.last;
        EXPECT_EQ(c.end, end) << c.first << ".." << c.last;
    }
}

// Only a dot after the last backslash begins an extension, so v1.2\file keeps its folder name and
// gains .dmp. A document already ending in .dmp, in upper or lower case, gets .dmp.dmp, so that
// the default never names the document itself.
TEST(DefaultDumpImagePath, CutsOnlyTheExtensionOfTheFileName)
{
    const struct
    {
        const wchar_t* document;
        const wchar_t* expected;
    } cases[] = {
        {L"C:\\data\\image.bin", L"C:\\data\\image.dmp"},
        {L"C:\\v1.2\\file", L"C:\\v1.2\\file.dmp"},
        {L"C:\\v1.2\\file.tar.gz", L"C:\\v1.2\\file.tar.dmp"},
        {L"C:\\data\\image.dmp", L"C:\\data\\image.dmp.dmp"},
        {L"C:\\data\\IMAGE.DMP", L"C:\\data\\IMAGE.dmp.dmp"},
        {L"\\\\server\\share.v2\\noext", L"\\\\server\\share.v2\\noext.dmp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, DefaultDumpImagePath(c.document)) << c.document;
}
}
