// Entry point of Siltmorran, the grep tool.
#include <windows.h>

#include "grep/program/GrepStartup.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    return RunGrepTool(instance);
}
