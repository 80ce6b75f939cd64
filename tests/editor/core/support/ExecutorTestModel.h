#pragma once
// The dump view model with its window side replaced (fixed client area, counted redraws and
// layouts, a chosen Shift state and view window) over a real command executor whose
// document is a scratch file, plus helpers to read the document and fragment its pieces.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <new>
#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/core/executor/BinDumpAction.h"
#include "editor/core/viewmodel/BinDumpModel.h"
#include "tests/support/ScratchFolder.h"

// The executor with a switch that makes insertions run out of memory.
class TestAction : public BinDumpAction_CL
{
public:
    using BinDumpAction_CL::BinDumpAction_CL;
    void InsertBytes(int64_t offset, const void* bytes, int64_t n) override
    {
        if (failInsertsAfter == 0)
            throw std::bad_alloc();
        if (failInsertsAfter > 0)
            --failInsertsAfter;
        BinDumpAction_CL::InsertBytes(offset, bytes, n);
    }
    // The insertions that succeed before every further one runs out of memory; -1 for all.
    int failInsertsAfter = -1;
};

class ExecutorTestModel : public BinDumpModel_CL
{
public:
    ExecutorTestModel()
    {
        auto owned = std::make_unique<TestAction>(this);
        action = owned.get();
        SetAction(std::move(owned));
        // 16 bytes per row, 10 visible rows.
        ApplyLayout({{0, 0, 400, 110}, 8, 10, 10, 20, 14, 64});
    }
    ~ExecutorTestModel() override { SetAction(nullptr); }

    // The document holds exactly bytes, read from a file in folder (direct mode).
    void OpenBytes(const ScratchFolder& folder, const std::string& bytes, const wchar_t* name = L"doc.bin")
    {
        const std::wstring path = folder.File(name);
        if (!WriteFileBytes(path, bytes) || FAILED(action->Open(path, std::wstring(), true)))
            throw std::runtime_error("cannot open the test document");
        RefreshAfterEdit(0, true);
    }
    // The whole document as it reads now.
    std::string Bytes()
    {
        std::string bytes(static_cast<size_t>(action->GetSize()), '\0');
        if (!bytes.empty())
            action->GetDocument().Read(&bytes[0], 0, static_cast<int64_t>(bytes.size()));
        return bytes;
    }
    // Cuts the document into many pieces without changing its bytes: ranges are deleted
    // and put back as bytes of their own, outside the undo history.
    void Fragment(std::mt19937& random, int cuts)
    {
        MemoryEditor_CL& document = action->GetDocument();
        for (int i = 0; i < cuts && document.GetSize() > 1; ++i)
        {
            const int64_t size = document.GetSize();
            const int64_t offset = std::uniform_int_distribution<int64_t>(0, size - 1)(random);
            const int64_t length = std::uniform_int_distribution<int64_t>(1, std::min<int64_t>(64, size - offset))(random);
            std::vector<uint8_t> bytes(static_cast<size_t>(length));
            document.Read(bytes.data(), offset, length);
            document.DeleteRange(offset, length);
            document.InsertBytes(offset, bytes.data(), length);
        }
        MemoryEditorHistory_CL& history = document.GetHistory();
        history.ClearList(history.GetUndoList());
        history.ClearList(history.GetRedoList());
        document.ClearModified();
        action->InvalidateCache();
    }
    // Selects [anchor, active) with the caret on the active end.
    void Select(int64_t anchor, int64_t active)
    {
        m_SelectionAnchor = anchor;
        m_SelectionActive = active;
        m_Caret = active;
    }
    int64_t SelectionStart() const { return std::min(m_SelectionAnchor, m_SelectionActive); }
    int64_t SelectionEnd() const { return std::max(m_SelectionAnchor, m_SelectionActive); }

    HWND GetViewWindow() const override { return window; }
    void Relayout() override { ++relayouts; }

    TestAction* action = nullptr;
    HWND window = nullptr;
    bool shift = false;
    int redraws = 0;
    int relayouts = 0;

protected:
    RECT GetClientRectangle() override { return {0, 0, 400, 110}; }
    POINT GetCursorClientPosition() override { return {0, 0}; }
    void Redraw() override { ++redraws; }
    bool IsShiftDown() override { return shift; }
};

inline std::vector<uint8_t> ToBytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}
