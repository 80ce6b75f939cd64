// The main dialog's virtual result list: cell texts come from the result store.
#include "grep/dialogs/MainWindow.h"

#include <cwchar>

#include "library/controls/ListView.h"

namespace siltmorran
{
LRESULT MainWindow_CL::OnListNotify(NMHDR* header)
{
    if (header->code != LVN_GETDISPINFOW)
        return 0;
    auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
    if (!(info->item.mask & LVIF_TEXT))
        return 0;
    std::wstring path;
    int64_t offset = 0;
    {
        CriticalSection_CL::Lock lock(m_results.Section());
        if (!m_results.GetHit(static_cast<size_t>(info->item.iItem), &path, &offset))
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
}
