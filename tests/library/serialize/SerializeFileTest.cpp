// File-stream serialisation: opening modes, the result-code wrappers and short reads.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlwapi.h>

#include <cstdint>
#include <new>
#include <string>

#include "library/serialize/SerializeFile.h"
#include "tests/support/ScratchFolder.h"

namespace
{
// What the derived code does inside Serialize/UnSerialize, chosen per case.
enum class Action { WriteAndReadPair, ThrowFail, ThrowZeroInt, ThrowBadAlloc, ReadMore };

// The payload is a uint32_t followed by a uint64_t with no padding, 4 + 8 = 12 bytes, which is the
// file size the tests expect. The chosen action replaces that transfer with a throw or an overlong
// read, so the results of CallSerialize and CallUnSerialize can be checked.
class PairFile : public SerializeFile_CL
{
public:
    Action action = Action::WriteAndReadPair;
    uint32_t first = 0;
    uint64_t second = 0;

    void Serialize() override
    {
        switch (action)
        {
        case Action::ThrowFail: throw E_FAIL;
        case Action::ThrowBadAlloc: throw std::bad_alloc();
        // The order and widths here must match the default branch of UnSerialize, since nothing in
        // the file marks where one value ends.
        default: WriteValue(first); WriteValue(second); break;
        }
    }
    void UnSerialize() override
    {
        switch (action)
        {
        case Action::ThrowFail: throw E_FAIL;
        // The literal 0 is an int, whereas E_FAIL is an HRESULT, which is a long. Exception types
        // are matched exactly, so a handler for HRESULT does not catch this one.
        case Action::ThrowZeroInt: throw 0;
        case Action::ThrowBadAlloc: throw std::bad_alloc();
        case Action::ReadMore:
        {
            // 64 bytes are more than the 12 in the file, so this read must come up short.
            uint8_t extra[64];
            ReadBytes(extra, sizeof(extra));
            break;
        }
        default: ReadValue(&first); ReadValue(&second); break;
        }
    }
    uint64_t Remaining() { return RemainingBytes(); }
};
}

TEST(SerializeFile, WriteModeCreatesMissingFileAndRoundTrips)
{
    ScratchFolder folder;
    std::wstring path = folder.File(L"pair.bin");
    {
        // The writer is destroyed at the end of this block, so neither the size check nor the
        // second Open meets an object still using the file.
        PairFile out;
        ASSERT_EQ(out.Open(path.c_str(), SerializeFile_CL::OPEN_WRITE, STGM_READWRITE), S_OK);
        // All twelve bytes of the two values differ, so a swapped, lost or repeated byte shows in
        // the comparison.
        out.first = 0x11223344u;
        out.second = 0x0102030405060708ull;
        EXPECT_EQ(out.CallSerialize(), S_OK);
    }
    EXPECT_EQ(ReadFileBytes(path).size(), 12u);

    PairFile in;
    ASSERT_EQ(in.Open(path.c_str(), SerializeFile_CL::OPEN_READ, STGM_READWRITE), S_OK);
    EXPECT_EQ(in.Remaining(), 12u);
    EXPECT_EQ(in.CallUnSerialize(), S_OK);
    EXPECT_EQ(in.first, 0x11223344u);
    EXPECT_EQ(in.second, 0x0102030405060708ull);
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(SerializeFile, WriteModeKeepsExistingFileAndEmptiesIt)
{
    ScratchFolder folder;
    std::wstring path = folder.File(L"existing.bin");
    // The old content is longer than the 12 bytes written later; without truncation the final size
    // would still be 100.
    ASSERT_TRUE(WriteFileBytes(path, std::string(100, '\xAA')));
    {
        PairFile out;
        ASSERT_EQ(out.Open(path.c_str(), SerializeFile_CL::OPEN_WRITE, STGM_READWRITE), S_OK);
        // Checked while the writer is open and before anything is serialised: it is Open that
        // empties the file, not the first write.
        EXPECT_TRUE(ReadFileBytes(path).empty());
        EXPECT_EQ(out.CallSerialize(), S_OK);
    }
    EXPECT_EQ(ReadFileBytes(path).size(), 12u);
}

TEST(SerializeFile, ReadModeOnMissingFileFailsAndLeavesNoStream)
{
    ScratchFolder folder;
    std::wstring path = folder.File(L"missing.bin");
    PairFile in;
    EXPECT_TRUE(FAILED(in.Open(path.c_str(), SerializeFile_CL::OPEN_READ, STGM_READWRITE)));
    EXPECT_FALSE(in.IsStreamOpen());
    // A failed open for reading must not leave a new empty file behind.
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(SerializeFile, WrapperTurnsWhatTheReaderThrowsIntoResults)
{
    ScratchFolder folder;
    std::wstring path = folder.File(L"reader.bin");
    ASSERT_TRUE(WriteFileBytes(path, std::string(12, '\0')));
    struct Case { Action action; HRESULT expected; } cases[] = {
        {Action::ThrowFail, E_FAIL},
        {Action::ThrowZeroInt, S_OK},
        {Action::ThrowBadAlloc, E_OUTOFMEMORY},
        // Past the end: the stream answers success with fewer bytes, which must not pass as success.
        {Action::ReadMore, HRESULT_FROM_WIN32(ERROR_HANDLE_EOF)},
    };
    for (const Case& c : cases)
    {
        // A fresh object and stream for each row, so no read position or error carries over from
        // the row before.
        PairFile in;
        ASSERT_EQ(in.Open(path.c_str(), SerializeFile_CL::OPEN_READ, STGM_READ), S_OK);
        in.action = c.action;
        EXPECT_EQ(in.CallUnSerialize(), c.expected) << static_cast<int>(c.action);
    }
}

TEST(SerializeFile, WriterFailureOnReadOnlyStreamIsReturned)
{
    ScratchFolder folder;
    std::wstring path = folder.File(L"writer.bin");
    ASSERT_TRUE(WriteFileBytes(path, std::string(4, '\0')));
    PairFile out;
    // The stream is opened for reading only, so the failure comes from the write inside Serialize.
    // The test asks for some failure code, not a particular one.
    ASSERT_EQ(out.Open(path.c_str(), SerializeFile_CL::OPEN_READ, STGM_READ), S_OK);
    EXPECT_TRUE(FAILED(out.CallSerialize()));
}

TEST(SerializeFile, OperationsWithoutAStreamFailInsteadOfCrashing)
{
    // Open is never called. The default action throws nothing itself, so E_POINTER can only stem
    // from the missing stream.
    PairFile nothing;
    EXPECT_EQ(nothing.CallSerialize(), E_POINTER);
    EXPECT_EQ(nothing.CallUnSerialize(), E_POINTER);
}

namespace
{
// A memory stream that counts Revert calls, to see what the writing wrapper does on failure.
class RevertCountingStream : public IStream
{
public:
    // Takes over the caller's reference: there is no AddRef here, and the destructor releases
    // inner. It must not be null, because the forwarding methods and the destructor use it
    // unchecked.
    explicit RevertCountingStream(IStream* inner) : m_inner(inner) {}
    ~RevertCountingStream() { m_inner->Release(); }
    int reverts = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override { *out = nullptr; return E_NOINTERFACE; }
    // The object lives on the test's stack, so references are not counted and Release must never
    // delete it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* got) override { return m_inner->Read(pv, cb, got); }
    HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* put) override { return m_inner->Write(pv, cb, put); }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER d, DWORD o, ULARGE_INTEGER* n) override { return m_inner->Seek(d, o, n); }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER s) override { return m_inner->SetSize(s); }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    // Counted but not passed on to the inner stream.
    HRESULT STDMETHODCALLTYPE Revert() override { ++reverts; return S_OK; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* s, DWORD f) override { return m_inner->Stat(s, f); }
    HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }

private:
    IStream* m_inner;
};

// Writes four bytes before it throws, so a failure happens when data has already gone into the
// stream. With toThrow at S_OK it finishes normally.
class StreamWriter : public Serialize_CL
{
public:
    explicit StreamWriter(IStream** stream) : Serialize_CL(stream) {}
    HRESULT toThrow = S_OK;
    void Serialize() override
    {
        WriteValue(uint32_t(7));
        if (toThrow != S_OK)
            throw toThrow;
    }
};
}

TEST(SerializeFile, WriterRevertsTheStreamOnlyOnFailure)
{
    // The thrown code must come back unchanged, so STG_E_MEDIUMFULL may not turn into a general
    // E_FAIL, and each failure reverts exactly once.
    struct Case { HRESULT thrown; HRESULT expected; int reverts; } cases[] = {
        {S_OK, S_OK, 0},
        {E_FAIL, E_FAIL, 1},
        {STG_E_MEDIUMFULL, STG_E_MEDIUMFULL, 1},
    };
    for (const Case& c : cases)
    {
        // Declared before the writer and therefore destroyed after it, so the pointer the writer
        // was given stays valid for its whole life.
        RevertCountingStream counting(SHCreateMemStream(nullptr, 0));
        IStream* stream = &counting;
        StreamWriter writer(&stream);
        writer.toThrow = c.thrown;
        EXPECT_EQ(writer.CallSerialize(), c.expected);
        EXPECT_EQ(counting.reverts, c.reverts);
    }
}
