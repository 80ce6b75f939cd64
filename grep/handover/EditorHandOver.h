#pragma once
// Hands a search hit to the editor: to the running editor that has the file open, found in
// the editors' instance registry, or to a new editor started with the hit's range on its
// command line. The grep tool claims no record; it only reads them.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "editor/app/registry/InstanceRegistry.h"

class EditorHandOver_CL
{
public:
    enum class Outcome
    {
        SentToEditor,  // a running editor had the file, was sent both messages and was brought
                       // to the front
        EditorStarted, // the shell started a new editor
        StartFailed,   // the shell could not start the editor, or the editor that has the file
                       // did not answer in time (logged)
    };
    // How long the editor that has the file may take to answer each message.
    static constexpr UINT SEND_TIMEOUT_MS = 5000;

    EditorHandOver_CL();

    // The registry's object names; tests use their own so they never meet a real editor.
    void SetRegistryNames(const std::wstring& mapping, const std::wstring& mutex);
    // Where a new editor is started from: the grep tool's own folder ("" when the system
    // cannot tell it). Tests name another.
    void SetProgramFolderSource(std::function<std::wstring()> source) { m_programFolder = std::move(source); }

    // sender is the grep tool's main dialog, carried in the frame's wParam.
    Outcome OpenHit(HWND sender, const std::wstring& path, int64_t offset, int64_t length);

    // The editor program in the given folder, quoted for the shell.
    static std::wstring EditorProgram(const std::wstring& folder);
    // The quoted path, " /line=" and " /size=" with sixteen hexadecimal digits each.
    static std::wstring EditorParameters(const std::wstring& path, int64_t offset, int64_t length);

private:
    // False when no running editor has the file; else the outcome of the hand-over to it.
    bool SendToRunningEditor(HWND sender, const std::wstring& path, int64_t offset, int64_t length, Outcome* outcome);
    Outcome StartEditor(const std::wstring& path, int64_t offset, int64_t length);

    std::wstring m_mappingName;
    std::wstring m_mutexName;
    std::function<std::wstring()> m_programFolder;
};
