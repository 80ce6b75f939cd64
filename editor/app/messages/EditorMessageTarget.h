#pragma once
// What the editor does with a message from another program once the dispatcher
// (MyWmCopyDataHelper_CL) has checked it: the main window implements it. Every value
// arriving here has passed the checks; the operations still clamp to the document.
#include <windows.h>

#include <cstdint>

class DocumentGate_CL;

class EditorMessageTarget_IF
{
public:
    virtual ~EditorMessageTarget_IF() = default;

    // The editor's document gate: whether a frame may act now, and the one queue where the
    // frames that must wait are kept.
    virtual DocumentGate_CL& Gate() = 0;
    virtual HWND GetMainWindowHandle() = 0;

    // Writes [start, start + length) of the document, as far as it reaches, into exchange
    // block `block` of the registry.
    virtual void ServeExchangeBlock(int32_t block, int64_t start, int64_t length) = 0;
    // Compare mode on with the editor of registry slot `slot` as the partner, or off.
    virtual void SetCompareMode(bool on, int32_t slot) = 0;
    // The partner's first shown offset and caret.
    virtual void SyncScroll(int64_t firstShown, int64_t caret) = 0;
    // Writes [offset, offset + length) of the document into the own compare mapping.
    virtual void ServeCompareMapping(int64_t offset, int64_t length) = 0;
    // Selects [address, address + length) and brings it into view.
    virtual void SelectRange(int64_t address, int64_t length) = 0;
    // Caret to the offset (clamped to the document), selection collapsed.
    virtual void JumpTo(int64_t offset) = 0;
};
