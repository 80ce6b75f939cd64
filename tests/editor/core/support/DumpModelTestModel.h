#pragma once
// The dump view model with the window side replaced: a given client rectangle and cursor,
// counted redraws, and a fake executor whose document size the test chooses.
#include <memory>

#include "editor/core/viewmodel/BinDumpModel.h"
#include "tests/editor/core/support/DumpActionFake.h"

class TestModel : public BinDumpModel_CL
{
public:
    TestModel()
    {
        auto fake = std::make_unique<DumpActionFake>();
        action = fake.get();
        SetAction(std::move(fake));
    }

    // Lays out with fixed metrics: character 8, line and pitch 10, cell 20, "00" 14 (gap 6),
    // address 64, so the address column is 70 pixels wide and the text column starts at
    // 70 + 20 x bytes-per-row + 8.
    void LayOut(int width, int bottom)
    {
        client = {0, 0, width, bottom};
        ApplyLayout({client, 8, 10, 10, 20, 14, 64});
    }
    // A generated document of size bytes, laid out with 16 bytes per row and 10 visible rows.
    void Open(int64_t size)
    {
        action->UseGenerated(size);
        m_DocumentSize = size;
        LayOut(400, 110);
        RefreshAfterEdit(0, true);
    }

    // A document of these bytes, in a file of the folder, laid out as Open lays it out.
    HRESULT OpenBytes(const ScratchFolder& folder, const std::string& bytes)
    {
        const HRESULT result = action->OpenBytes(folder, bytes);
        m_DocumentSize = static_cast<int64_t>(bytes.size());
        LayOut(400, 110);
        RefreshAfterEdit(0, true);
        return result;
    }

    DumpActionFake* action = nullptr;
    RECT client = {0, 0, 400, 110};
    POINT cursor = {0, 0};
    bool shift = false;
    int redraws = 0;

    void Redraw() override { ++redraws; }

protected:
    RECT GetClientRectangle() override { return client; }
    POINT GetCursorClientPosition() override { return cursor; }
    bool IsShiftDown() override { return shift; }
};
