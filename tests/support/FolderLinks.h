#pragma once
// Symbolic links to folders, removed again when the object goes (before the scratch folder
// is emptied: the runtime's recursive delete would follow them). Windows makes them with
// CreateSymbolicLinkW (given the right); Wine's version of it reports success and makes
// nothing, but Wine shows a Linux symbolic link as a linked folder, so there the Linux ln
// makes them and rm removes them.
#include <functional>
#include <string>
#include <vector>

class FolderLinks
{
public:
    FolderLinks() = default;
    FolderLinks(const FolderLinks&) = delete;
    FolderLinks& operator=(const FolderLinks&) = delete;
    ~FolderLinks();

    // Makes link point to target (absolute, or relative to the link's folder); true when
    // the link is there.
    bool Make(const std::wstring& link, const std::wstring& target);

private:
    // Runs "command <the link's Linux path>" and waits until done() holds.
    static bool RunOnLinux(const std::string& command, const std::wstring& link, const std::function<bool()>& done);

    std::vector<std::wstring> m_links;
};
