/*
 * Points g_Inifile at a file in the scratch folder, and resets its path before the member
 * destructors delete that folder.
 */
#include "tests/support/ScratchSettings.h"

#include "library/settings/Inifile.h"

ScratchSettings::ScratchSettings() : m_path(m_folder.File(L"Corvelnaut.ini"))
{
    InitInifile(m_path);
}

ScratchSettings::~ScratchSettings()
{
    g_Inifile.SetPath(L"");
}
