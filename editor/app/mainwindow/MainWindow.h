#pragma once
// The editor's one top-level window: one document per process. It owns the dump view,
// the splitter between it and the watch list, and everything else the window shows.
#include <windows.h>

#include "library/windows/ClientLayout.h"
#include "library/windows/MainWindowBase.h"
#include "library/windows/SplitFrame.h"

// Width of the bar between the dump view and the watch list.
constexpr int MAIN_SPLIT_BAR_WIDTH = 4;
// Icon resource of the program.
constexpr int IDI_CORVELNAUT = 101;

class MainWindow_CL : public MainWindowBase_CL
{
public:
    MainWindow_CL(int width, int height);
    ~MainWindow_CL() override;

    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
    bool OnClose() override;
    void OnCreate(CREATESTRUCTW* create) override;
    void OnSize(UINT sizeType, int width, int height) override;
    void OnPaint() override;

    SplitFrame_CL& SplitFrame() { return m_splitFrame; }

private:
    ClientLayout_ST m_clientLayout = {};
    SplitFrame_CL m_splitFrame;
    int m_closeWithoutAsking = 0;
};
