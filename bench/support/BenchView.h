#pragma once
// The dump view model without a window over a real command executor, as the editing-core
// benchmarks drive it.
#include <windows.h>

#include <memory>

#include "editor/core/executor/BinDumpAction.h"
#include "editor/core/viewmodel/BinDumpModel.h"

class BenchView : public BinDumpModel_CL
{
public:
    BenchView()
    {
        auto owned = std::make_unique<BinDumpAction_CL>(this);
        action = owned.get();
        SetAction(std::move(owned));
    }
    ~BenchView() override { SetAction(nullptr); }
    void Redraw() override {}

    BinDumpAction_CL* action = nullptr;

protected:
    RECT GetClientRectangle() override { return {0, 0, 800, 600}; }
    POINT GetCursorClientPosition() override { return {0, 0}; }
};
