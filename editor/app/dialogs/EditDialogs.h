#pragma once
// Where the editing dialogs are opened from. The main window's command dispatch runs the
// dialogs of its commands with these; the command executor opens the replace pair and the
// go-to dialogs itself, through the runner that InstallExecutorDialogs gives it (the editing
// core cannot reach the application's dialogs). Each dialog runs modally over the view's
// window, and the view has the focus again afterwards.
#include <functional>
#include <string>

class BinDump_CL;
class BinDumpModel_CL;

// Plays a theme voice by name, without its time-of-day variant; may be empty.
typedef std::function<void(const std::string& voice)> VoicePlayer;

// CMD_SEARCH (mismatch false) and CMD_MISMATCH_SEARCH (mismatch true); each search run from
// the dialog plays "edit_search2".
void RunSearchDialog(BinDump_CL& view, bool mismatch, const VoicePlayer& playVoice);
// CMD_EDIT_FILL.
void RunFillDialog(BinDump_CL& view);
// CMD_EDIT_TEXT_INPUT.
void RunTextInputDialog(BinDump_CL& view);
// CMD_FILE_SAVE_DUMP_IMAGE; untitledNumber: the number of this editor's untitled document.
void RunDumpImageDialog(BinDump_CL& view, int untitledNumber);

// Gives the view's executor the dialogs of CMD_REPLACE, CMD_MOVE_GOTO_ADDRESS and
// CMD_MOVE_GOTO_RELATIVE. Called once, when the view has been created.
void InstallExecutorDialogs(BinDumpModel_CL& view);
// The dialog of one of those three commands; other commands open nothing.
void RunExecutorDialog(BinDumpModel_CL& view, int commandId);
