// Entry point of Vesperlind, the theme installer.
#include <windows.h>

#include "installer/program/InstallerStartup.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    return RunThemeInstaller(instance);
}
