#pragma once
// Registers the common-control classes the library creates (list view, tab, toolbar, status
// bar, tool tips, progress, up-down, extended combo box) once per process. With the
// common-controls 6 manifest none of them exists before this call.
void EnsureCommonControls();
