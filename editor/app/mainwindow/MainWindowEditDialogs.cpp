// The editing dialogs the menu opens: search and mismatch search, fill, text input and the
// dump image. The executor opens the replace and go-to dialogs itself, through the runner
// CreateDumpView installs.
#include "editor/app/mainwindow/MainWindow.h"

#include <string>

#include "editor/app/dialogs/EditDialogs.h"
#include "editor/app/startup/SaveData.h"
#include "editor/core/executor/CommandIds.h"

void MainWindow_CL::OnDumpImageCommand()
{
    // The window title allocated the untitled number; a named document never uses it.
    const int untitledNumber = g_SaveData.ownRecord ? g_SaveData.ownRecord->untitledNumber : 0;
    RunDumpImageDialog(*m_dumpView, untitledNumber);
}

void MainWindow_CL::OnFillCommand()
{
    RunFillDialog(*m_dumpView);
}

void MainWindow_CL::OnTextInputCommand()
{
    RunTextInputDialog(*m_dumpView);
}

void MainWindow_CL::OnSearchCommand(int command)
{
    RunSearchDialog(*m_dumpView, command == CMD_MISMATCH_SEARCH,
                    [this](const std::string& voice) { PlayVoice(voice.c_str()); });
}
