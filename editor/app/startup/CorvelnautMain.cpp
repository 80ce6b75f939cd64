// Entry point of Corvelnaut, the binary editor.
#include <windows.h>

#include "editor/app/startup/EditorProgram.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    return RunEditor(instance);
}
