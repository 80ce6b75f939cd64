#pragma once
// The search for the next or previous byte in which this editor's document differs from
// its compare partner's, 1 MiB at a time: the partner copies each piece of its document
// into its compare mapping when asked, and the search compares it with the own bytes.
// The two documents and the progress dialog are reached through Sides_IF, so the search
// itself runs without windows or other processes.
#include <windows.h>

#include <cstdint>
#include <vector>

class DifferenceSearch_CL
{
public:
    // Bytes compared per request to the partner: its compare mapping's size.
    static constexpr int32_t CHUNK_BYTES = 0x100000;
    // Bytes compared between two looks at the cancel flag.
    static constexpr int32_t SLICE_BYTES = 0x10000;

    class Sides_IF
    {
    public:
        virtual int64_t OwnSize() = 0;
        virtual int64_t OwnSelectionStart() = 0;
        virtual void ReadOwn(uint8_t* buffer, int64_t offset, int32_t length) = 0;
        // Asks the partner to copy [offset, offset + length) of its document to the start of
        // its mapping and to publish its size; 0, or why it did not.
        virtual HRESULT AskPartner(int64_t offset, int32_t length) = 0;
        virtual int64_t PartnerSize() = 0;
        // The partner's mapping, at least CHUNK_BYTES long; null when it cannot be had.
        virtual const uint8_t* PartnerBytes() = 0;

        // The progress dialog.
        virtual void AddTotal(int64_t n) = 0;
        virtual void AddDone(int64_t n) = 0;
        virtual bool IsCancelled() = 0;

    protected:
        ~Sides_IF() = default;
    };

    struct Result_ST
    {
        int64_t position = 0;
        // 1: nothing differs in the searched direction.
        int32_t noDifference = 0;
        // 0, HRESULT_FROM_WIN32(ERROR_CANCELLED), or why the partner's bytes could not be had.
        HRESULT result = 0;
    };

    explicit DifferenceSearch_CL(Sides_IF& sides) : m_sides(sides) {}

    // From offset 0, or from the own selection start when fromCaret is set (the byte there
    // does not count). Past the shorter document's end every byte differs: when nothing
    // differs before, the result is that end.
    Result_ST FindNext(bool fromCaret);
    // Backwards from the byte before the own selection start.
    Result_ST FindPrev();

private:
    // Asks the partner for its size and its mapping; false (with the failure in result)
    // when either cannot be had. Sets m_limit to the shorter document's size.
    bool Begin(Result_ST* result);
    // Compares [offset, offset + length) of both documents (length at most CHUNK_BYTES),
    // forwards or backwards; the index of the first difference found, -1 for none (also on
    // cancel). skipFirst: the first byte examined never counts.
    int64_t ComparePiece(int64_t offset, int32_t length, bool backward, bool skipFirst, Result_ST* result);

    Sides_IF& m_sides;
    const uint8_t* m_partner = nullptr;
    int64_t m_limit = 0;
    std::vector<uint8_t> m_own;
};
