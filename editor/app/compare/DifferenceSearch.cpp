#include "editor/app/compare/DifferenceSearch.h"

#include <algorithm>

// Runs on the compare worker while the user-interface thread waits in the progress dialog.
// The partner serves each request on its own user-interface thread and returns only when
// the bytes are in its mapping, so the mapping is read without a lock. Only the first
// `length` bytes of the mapping are ever read, and `length` never exceeds the mapping's
// checked size.

bool DifferenceSearch_CL::Begin(Result_ST* result)
{
    // The partner publishes its size and makes its mapping when first asked.
    const HRESULT asked = m_sides.AskPartner(0, 0);
    if (asked != 0)
    {
        result->result = asked;
        return false;
    }
    m_partner = m_sides.PartnerBytes();
    if (!m_partner)
    {
        result->result = E_FAIL;
        return false;
    }
    // The size comes from another process: a negative one counts as an empty document.
    m_limit = std::min(m_sides.OwnSize(), std::max<int64_t>(0, m_sides.PartnerSize()));
    m_own.resize(CHUNK_BYTES);
    return true;
}

int64_t DifferenceSearch_CL::ComparePiece(int64_t offset, int32_t length, bool backward, bool skipFirst,
                                          Result_ST* result)
{
    m_sides.ReadOwn(m_own.data(), offset, length);
    const HRESULT asked = m_sides.AskPartner(offset, length);
    if (asked != 0)
    {
        result->result = asked;
        return -1;
    }
    const uint8_t* own = m_own.data();
    for (int32_t done = 0; done < length;)
    {
        const int32_t slice = std::min(SLICE_BYTES, length - done);
        for (int32_t k = 0; k < slice; ++k)
        {
            const int32_t i = backward ? length - 1 - (done + k) : done + k;
            if (skipFirst && done + k == 0)
                continue;
            if (own[i] != m_partner[i])
            {
                m_sides.AddDone(k + 1);
                return i;
            }
        }
        done += slice;
        m_sides.AddDone(slice);
        if (m_sides.IsCancelled())
            return -1;
    }
    return -1;
}

DifferenceSearch_CL::Result_ST DifferenceSearch_CL::FindNext(bool fromCaret)
{
    Result_ST result;
    if (!Begin(&result))
        return result;
    const int64_t start = fromCaret ? m_sides.OwnSelectionStart() : 0;
    int64_t p = start;
    int64_t remaining = m_limit - p;
    if (remaining < 0)
    {
        result.position = p;
        return result;
    }
    m_sides.AddTotal(remaining);
    bool skipFirst = fromCaret;
    while (remaining > 0)
    {
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(remaining, CHUNK_BYTES));
        const int64_t i = ComparePiece(p, n, false, skipFirst, &result);
        if (result.result != 0)
            return result;
        if (i >= 0)
        {
            result.position = p + i;
            return result;
        }
        if (m_sides.IsCancelled())
            break;
        skipFirst = false;
        p += n;
        remaining -= n;
    }
    // Nothing differs up to the shorter document's end: the bytes only the longer one has
    // are the next difference.
    if (m_sides.OwnSize() == m_sides.PartnerSize())
    {
        result.position = start;
        result.noDifference = 1;
    }
    else
    {
        result.position = m_limit;
    }
    if (m_sides.IsCancelled())
        result.result = HRESULT_FROM_WIN32(ERROR_CANCELLED);
    return result;
}

DifferenceSearch_CL::Result_ST DifferenceSearch_CL::FindPrev()
{
    Result_ST result;
    if (!Begin(&result))
        return result;
    const int64_t start = m_sides.OwnSelectionStart();
    int64_t p = start;
    if (p > m_limit)
    {
        result.position = p;
        return result;
    }
    m_sides.AddTotal(p);
    while (p > 0)
    {
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(p, CHUNK_BYTES));
        const int64_t c = p - n;
        const int64_t i = ComparePiece(c, n, true, false, &result);
        if (result.result != 0)
            return result;
        if (i >= 0)
        {
            result.position = c + i;
            return result;
        }
        if (m_sides.IsCancelled())
            break;
        p = c;
    }
    result.position = start;
    result.noDifference = 1;
    if (m_sides.IsCancelled())
        result.result = HRESULT_FROM_WIN32(ERROR_CANCELLED);
    return result;
}
