#pragma once
// The body of a dialog program: its one modal main dialog, run without owner while an
// accelerator table is translated for it, until closing the dialog posts the quit message.
#include <windows.h>

class SubClassDialogBase_CL;

// Runs the main dialog with the program's accelerator table (a resource); returns the code
// of the quit message it posted, or 0 when it posted none.
int RunMainDialog(HINSTANCE instance, int acceleratorsId, SubClassDialogBase_CL& mainDialog);
