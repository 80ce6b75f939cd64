#pragma once
// The compare worker: the progress dialog whose thread runs one difference search of the
// main window against the compare partner, and keeps its result.
#include <windows.h>

#include <cstdint>

#include "editor/app/compare/DifferenceSearch.h"
#include "library/threads/EasyProgress.h"

class MainWindow_CL;

class MainProgress_CL : public EasyProgress_CL
{
public:
    static constexpr uint32_t PROGRESS_SHOW_DELAY = 3000;
    static constexpr UINT_PTR SEARCH_PREV = 0;
    static constexpr UINT_PTR SEARCH_NEXT = 1;

    // partnerSlot: the partner's registry slot, read on the user-interface thread.
    MainProgress_CL(MainWindow_CL* mainWindow, int partnerSlot);
    // Waits for the worker before the result goes.
    ~MainProgress_CL() override;
    // On the worker: selector SEARCH_PREV, or SEARCH_NEXT with argument as fromCaret; then
    // the dialog is closed.
    void Run(UINT_PTR selector, UINT_PTR argument) override;
    void OnExit(int32_t) override {}
    using EasyProgress_CL::Run;

    DifferenceSearch_CL::Result_ST m_Result;

private:
    MainWindow_CL* m_pMainWindow;
    int m_partnerSlot;
};
