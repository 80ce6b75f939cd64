#include "editor/app/mainwindow/MainWindow.h"

#include "editor/app/startup/SaveData.h"

MainWindow_CL::MainWindow_CL(int width, int height)
    : m_splitFrame(SPLIT_BOTTOM_FIRST, SPLIT_POSITION_UNSET, MAIN_SPLIT_BAR_WIDTH)
{
    m_width = width;
    m_height = height;
    SetClassName(L"MainWindowClass");
    SetIcon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_CORVELNAUT)));
    SetWindowName(EDITOR_NAME);
}

MainWindow_CL::~MainWindow_CL()
{
}

void MainWindow_CL::OnCreate(CREATESTRUCTW*)
{
    GetClientLayout(&m_clientLayout);
    g_SaveData.mainWindowHandle = m_window;
    g_SaveData.mainWindow = this;

    g_SaveData.PublishInstance();
    SetWindowTextW(m_window, g_SaveData.BuildWindowTitle(g_SaveData.ownRecord).c_str());
    ShowWindow(m_window, SW_SHOW);
}

void MainWindow_CL::OnSize(UINT, int, int)
{
}

void MainWindow_CL::OnPaint()
{
    PAINTSTRUCT paint;
    BeginPaint(m_window, &paint);
    EndPaint(m_window, &paint);
}

bool MainWindow_CL::OnClose()
{
    return true;
}

void MainWindow_CL::OnDestroy()
{
}

LRESULT MainWindow_CL::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return MainWindowBase_CL::WindowProc(window, message, wParam, lParam);
}
