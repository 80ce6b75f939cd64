#pragma once
// Hands a search hit to the editor: to the running editor that has the file open, found in
// the editors' instance registry, or to a new editor started with the hit's range on its
// command line. The grep tool claims no record; it only reads them.
#include <windows.h>

#include <cstdint>
#include <string>

#include "editor/app/registry/InstanceRegistry.h"

class EditorHandOver_CL
{
public:
    enum class Outcome
    {
        SentToEditor,  // a running editor had the file and was sent both messages
        EditorStarted, // the shell started a new editor
        StartFailed,   // the shell could not start the editor (logged)
    };

    EditorHandOver_CL();

    // The registry's object names; tests use their own so they never meet a real editor.
    void SetRegistryNames(const std::wstring& mapping, const std::wstring& mutex);

    // sender is the grep tool's main dialog, carried in the frame's wParam.
    Outcome OpenHit(HWND sender, const std::wstring& path, int64_t offset, int64_t length);

    // The editor program in the given folder, quoted for the shell.
    static std::wstring EditorProgram(const std::wstring& folder);
    // The quoted path, " /line=" and " /size=" with sixteen hexadecimal digits each.
    static std::wstring EditorParameters(const std::wstring& path, int64_t offset, int64_t length);

private:
    bool SendToRunningEditor(HWND sender, const std::wstring& path, int64_t offset, int64_t length);
    Outcome StartEditor(const std::wstring& path, int64_t offset, int64_t length);

    std::wstring m_mappingName;
    std::wstring m_mutexName;
};
