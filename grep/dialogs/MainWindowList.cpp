// The main dialog's virtual result list: cell texts come from the result store, and a
// double click hands the hit to the editor.
#include "grep/dialogs/MainWindow.h"

#include <cwchar>

#include "library/controls/ListView.h"

namespace siltmorran
{
LRESULT MainWindow_CL::OnListNotify(NMHDR* header)
{
    if (header->code == NM_DBLCLK)
    {
        OnDoubleClick(reinterpret_cast<const NMITEMACTIVATE*>(header));
        return 0;
    }
    if (header->code != LVN_GETDISPINFOW)
        return 0;
    auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
    if (!(info->item.mask & LVIF_TEXT))
        return 0;
    std::wstring path;
    int64_t offset = 0;
    {
        CriticalSection_CL::Lock lock(m_results.Section());
        if (info->item.iItem < 0 || !m_results.GetHit(static_cast<size_t>(info->item.iItem), &path, &offset))
            return 0;
        m_folderText = path;
        m_fileNameText.clear();
        size_t slash = path.rfind(L'\\');
        if (slash != std::wstring::npos)
        {
            m_fileNameText = path.substr(slash + 1);
            m_folderText = path.substr(0, slash + 1);
        }
        uint64_t value = static_cast<uint64_t>(offset);
        swprintf(m_addressText, sizeof(m_addressText) / sizeof(m_addressText[0]), L"0x%08X%08X",
                 static_cast<unsigned>(value >> 32), static_cast<unsigned>(value & 0xFFFFFFFFu));
    }
    switch (info->item.iSubItem)
    {
    case 0:
        info->item.pszText = const_cast<wchar_t*>(m_fileNameText.c_str());
        break;
    case 1:
        info->item.pszText = m_addressText;
        break;
    default:
        info->item.pszText = const_cast<wchar_t*>(m_folderText.c_str());
        break;
    }
    return 0;
}

void MainWindow_CL::OnDoubleClick(const NMITEMACTIVATE* activate)
{
    // -1: the click was below the last row.
    if (activate->iItem < 0)
        return;
    // No search runs while the dialog can be clicked, so the store stays as listed; the
    // lock is held through the hand-over all the same.
    CriticalSection_CL::Lock lock(m_results.Section());
    std::wstring path;
    int64_t offset = 0;
    if (!m_results.GetHit(static_cast<size_t>(activate->iItem), &path, &offset))
        return;
    const uint64_t bits = static_cast<uint64_t>(offset);
    OpenHitInEditor(path, static_cast<DWORD>(bits & 0xFFFFFFFFu), static_cast<DWORD>(bits >> 32));
}

void MainWindow_CL::OpenHitInEditor(const std::wstring& path, DWORD offsetLow, DWORD offsetHigh)
{
    const int64_t offset = static_cast<int64_t>((static_cast<uint64_t>(offsetHigh) << 32) | offsetLow);
    m_handOver.OpenHit(m_dialog, path, offset, m_results.PatternLength());
}
}
