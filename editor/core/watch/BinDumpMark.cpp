#include "editor/core/watch/BinDumpMark.h"

#include <algorithm>

#include "editor/core/viewmodel/ScreenCell.h"

namespace
{
const wchar_t WATCH_MAGIC[16] = {L'C', L'o', L'r', L'v', L'e', L'l', L'n', L'a',
                                 L'u', L't', L' ', L' ', L' ', L' ', L' ', L' '};

// A damaged file: lengths, counts or values that cannot be true.
const HRESULT WATCH_FILE_DAMAGED = HRESULT_FROM_WIN32(ERROR_INVALID_DATA);

// Smallest entry on disk: flags, colour, size, address and an empty name.
uint64_t MinimumEntryBytes(bool shortSize)
{
    return 1 + 1 + (shortSize ? 2 : 8) + 8 + 4;
}

// Whether [a, a + size) and the window [w, w + count) touch: either start lies in
// the other range, or either end lies in the other range's (start, end].
bool Touches(const WatchEntry_ST& e, int64_t w, int64_t windowEnd)
{
    int64_t a = e.address;
    int64_t end = e.End();
    return (w >= a && w < end) || (windowEnd > a && windowEnd <= end) ||
           (a >= w && a < windowEnd) || (end > w && end <= windowEnd);
}

bool ByAddress(const WatchEntry_ST& left, const WatchEntry_ST& right)
{
    return left.address < right.address;
}
}

BinDumpMark_CL::BinDumpMark_CL() = default;
BinDumpMark_CL::~BinDumpMark_CL() = default;

void BinDumpMark_CL::Sort()
{
    std::stable_sort(m_Entries.begin(), m_Entries.end(), ByAddress);
}

void BinDumpMark_CL::Add(const WatchEntry_ST& entry)
{
    m_Entries.push_back(entry);
    Sort();
}

int BinDumpMark_CL::RemoveOverlapping(int64_t offset, int64_t length)
{
    int64_t windowEnd = offset + length;
    auto first = std::remove_if(m_Entries.begin(), m_Entries.end(),
                                [&](const WatchEntry_ST& e) { return Touches(e, offset, windowEnd); });
    bool removed = first != m_Entries.end();
    m_Entries.erase(first, m_Entries.end());
    return removed ? 1 : 0;
}

void BinDumpMark_CL::ShiftAfterInsert(int64_t offset, int64_t n)
{
    for (WatchEntry_ST& e : m_Entries)
    {
        if ((e.flags & WATCH_FOLLOW_EDITS) && e.address >= offset)
            e.address += n;
    }
    // Fixed watch points do not move, so a moved one can pass them.
    Sort();
}

void BinDumpMark_CL::AdjustAfterDelete(int64_t offset, int64_t n)
{
    int64_t end = offset + n;
    auto first = std::remove_if(m_Entries.begin(), m_Entries.end(), [&](const WatchEntry_ST& e) {
        return (e.flags & WATCH_FOLLOW_EDITS) && e.address >= offset && e.address < end;
    });
    m_Entries.erase(first, m_Entries.end());
    for (WatchEntry_ST& e : m_Entries)
    {
        if ((e.flags & WATCH_FOLLOW_EDITS) && e.address >= offset)
            e.address -= n;
    }
    Sort();
}

namespace
{
// How many changes after a removal at i put the same number of bytes back at its place
// (one piece or several): 0 when they do not.
size_t RefilledBy(const std::vector<ChangeRange_ST>& changes, size_t i)
{
    const ChangeRange_ST& removal = changes[i];
    int64_t refilled = 0;
    size_t j = i + 1;
    while (j < changes.size() && refilled < removal.length && !changes[j].removed &&
           changes[j].offset >= removal.offset && changes[j].offset <= removal.offset + refilled &&
           changes[j].length <= removal.length - refilled)
    {
        refilled += changes[j].length;
        ++j;
    }
    return refilled == removal.length && j > i + 1 ? j - i - 1 : 0;
}
}

void BinDumpMark_CL::ShiftAfterUndo(const std::vector<ChangeRange_ST>& changes)
{
    for (size_t i = 0; i < changes.size(); ++i)
    {
        const ChangeRange_ST& change = changes[i];
        if (change.removed)
        {
            // Bytes replaced in place (an overwrite taken back or done again) move nothing,
            // and the watch points over them stay.
            if (const size_t refills = RefilledBy(changes, i))
            {
                i += refills;
                continue;
            }
            AdjustAfterDelete(change.offset, change.length);
        }
        else
        {
            ShiftAfterInsert(change.offset, change.length);
        }
    }
}

int BinDumpMark_CL::FindNeighbour(int64_t offset, bool backward) const
{
    int found = -1;
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        if (backward)
        {
            if (m_Entries[i].address < offset)
                found = static_cast<int>(i);
        }
        else if (m_Entries[i].address > offset)
        {
            return static_cast<int>(i);
        }
    }
    return found;
}

void BinDumpMark_CL::MarkCells(uint16_t* cells, int64_t offset, int32_t count) const
{
    if (!cells || count <= 0)
        return;
    int64_t windowEnd = offset + count;
    for (const WatchEntry_ST& e : m_Entries)
    {
        if (e.size <= 0 || !Touches(e, offset, windowEnd))
            continue;
        int64_t first = 0;
        if (e.address >= offset)
        {
            first = e.address - offset;
            cells[first] |= CELL_MARK_START;
        }
        int64_t last = count - 1;
        if (e.End() <= windowEnd)
        {
            last = e.End() - 1 - offset;
            cells[last] |= CELL_MARK_END;
        }
        uint16_t colour = static_cast<uint16_t>((e.colour & 0x0F) << CELL_MARK_COLOUR_SHIFT);
        for (int64_t i = first; i <= last; ++i)
            cells[i] = static_cast<uint16_t>((cells[i] & ~(CELL_IN_MARK | CELL_MARK_COLOUR_MASK)) |
                                             CELL_IN_MARK | colour);
    }
}

void BinDumpMark_CL::Serialize()
{
    m_LoadState = LOAD_OK;
    WatchFileHeader_ST header;
    std::copy(WATCH_MAGIC, WATCH_MAGIC + 16, header.magic);
    header.version = WATCH_FILE_VERSION;
    header.count = static_cast<uint32_t>(m_Entries.size());
    WriteValue(header);
    for (const WatchEntry_ST& e : m_Entries)
    {
        WriteValue(e.flags);
        WriteValue(e.colour);
        WriteValue(e.size);
        WriteValue(e.address);
        uint32_t length = static_cast<uint32_t>(e.name.size());
        WriteValue(length);
        if (length > 0)
            WriteBytes(e.name.data(), length * sizeof(wchar_t));
    }
}

// One entry of a file whose version is already in m_Version. Every length is checked
// against what is left of the file before anything is allocated for it.
WatchEntry_ST BinDumpMark_CL::ReadEntry()
{
    bool shortSize = static_cast<uint32_t>(m_Version) < WATCH_FILE_VERSION;
    WatchEntry_ST entry;
    ReadValue(&entry.flags);
    ReadValue(&entry.colour);
    if (shortSize)
    {
        uint16_t size16 = 0;
        ReadValue(&size16);
        entry.size = size16;
    }
    else
    {
        ReadValue(&entry.size);
    }
    ReadValue(&entry.address);
    uint32_t length = 0;
    ReadValue(&length);
    if (entry.colour > 15 || entry.size < 0 || entry.address < 0 ||
        entry.size > INT64_MAX - entry.address)
        throw WATCH_FILE_DAMAGED;
    if (static_cast<uint64_t>(length) * sizeof(wchar_t) > RemainingBytes())
        throw WATCH_FILE_DAMAGED;
    if (length > 0)
    {
        std::wstring name(length, L'\0');
        ReadBytes(&name[0], length * static_cast<ULONG>(sizeof(wchar_t)));
        // The name ends at its first NUL.
        name.resize(wcsnlen(name.c_str(), length));
        entry.name = std::move(name);
    }
    return entry;
}

void BinDumpMark_CL::UnSerialize()
{
    m_LoadState = LOAD_OK;
    wchar_t magic[16];
    ReadBytes(magic, sizeof(magic));
    if (!std::equal(magic, magic + 16, WATCH_MAGIC))
    {
        m_LoadState = LOAD_NOT_WATCH_DATA;
        throw static_cast<HRESULT>(E_FAIL);
    }
    uint32_t version = 0;
    ReadValue(&version);
    m_Version = static_cast<int32_t>(version);
    if (version > WATCH_FILE_VERSION)
    {
        m_LoadState = LOAD_NEWER_VERSION;
        throw static_cast<HRESULT>(E_FAIL);
    }
    uint32_t count = 0;
    ReadValue(&count);
    if (count > RemainingBytes() / MinimumEntryBytes(version < WATCH_FILE_VERSION))
        throw WATCH_FILE_DAMAGED;
    // Nothing of a file that fails half-way reaches the list.
    std::vector<WatchEntry_ST> loaded;
    loaded.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        loaded.push_back(ReadEntry());
    m_Entries.insert(m_Entries.end(), std::make_move_iterator(loaded.begin()),
                     std::make_move_iterator(loaded.end()));
    Sort();
}

HRESULT BinDumpMark_CL::LoadFile(const std::wstring& path, bool* opened)
{
    *opened = false;
    // Reading needs no more: a file that may only be read (read-only, or held by a program
    // that lets others only read it) loads as well.
    HRESULT hr = Open(path.c_str(), OPEN_READ, STGM_READ | STGM_SHARE_DENY_WRITE);
    if (FAILED(hr))
        return hr;
    *opened = true;
    std::vector<WatchEntry_ST> previous;
    previous.swap(m_Entries);
    hr = CallUnSerialize();
    Close();
    if (hr != S_OK)
        m_Entries.swap(previous);
    return hr;
}

HRESULT BinDumpMark_CL::SaveFile(const std::wstring& path, bool* opened)
{
    *opened = false;
    std::wstring temporary = path + L".tmp";
    HRESULT hr = Open(temporary.c_str(), OPEN_WRITE, STGM_READWRITE);
    if (FAILED(hr))
        return hr;
    *opened = true;
    hr = CallSerialize();
    Close();
    if (hr == S_OK && !MoveFileExW(temporary.c_str(), path.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    {
        DWORD error = GetLastError();
        hr = error ? HRESULT_FROM_WIN32(error) : E_FAIL;
    }
    if (hr != S_OK)
        DeleteFileW(temporary.c_str());
    return hr;
}
