#pragma once
// The bytes a document scan read last, kept from one scan to the next so that replace-all
// reads each stretch of the document once instead of once per hit. The caller says how its
// edits moved the document; bytes an edit touched are never served again.
#include <cstdint>
#include <vector>

class ScanBlock_CL
{
public:
    // True when the document bytes [from, to) are held; Bytes() then serves them in place.
    bool Holds(int64_t from, int64_t to) const { return from >= m_First && to <= m_End && from < to; }
    // How many bytes from offset on are held; 0 when offset is not.
    int64_t HeldFrom(int64_t offset) const { return offset >= m_First && offset < m_End ? m_End - offset : 0; }
    // The first document offset held.
    int64_t First() const { return m_First; }
    // The held byte at document offset; valid only where Holds says so.
    const uint8_t* At(int64_t offset) const { return m_Bytes.data() + (offset - m_Offset); }

    // Room for length bytes read from offset; they are held once Loaded is called.
    uint8_t* Prepare(int64_t offset, int64_t length)
    {
        m_First = m_End = 0;
        if (m_Bytes.size() < static_cast<size_t>(length))
            m_Bytes.resize(static_cast<size_t>(length));
        m_Offset = offset;
        return m_Bytes.data();
    }
    void Loaded(int64_t length)
    {
        m_First = m_Offset;
        m_End = m_Offset + length;
    }

    // The document bytes from offset on moved by delta (an edit just before them); the bytes
    // before offset are no longer known.
    void MovedFrom(int64_t offset, int64_t delta)
    {
        if (offset >= m_End || offset < m_First)
        {
            m_First = m_End = 0;
            return;
        }
        m_First = offset + delta;
        m_Offset += delta;
        m_End += delta;
    }
    // The document bytes from offset on are no longer known.
    void ChangedFrom(int64_t offset)
    {
        if (offset < m_End)
            m_End = offset > m_First ? offset : m_First;
    }

private:
    std::vector<uint8_t> m_Bytes;
    int64_t m_Offset = 0;  // document offset of m_Bytes[0]
    int64_t m_First = 0;   // the bytes held are [m_First, m_End)
    int64_t m_End = 0;
};
