#pragma once
// Small helpers the settings pages share for their drop-down lists and check boxes.
#include <windows.h>

#include "library/controls/ComboBox.h"
#include "library/controls/ControlFactory.h"

// A drop-down list (no edit box) made by the factory.
ComboBox_CL* AddDropDownList(ControlFactory_CL& factory, HWND parent, int columns, int rows, int x, int y);
// Selects entry value, or fallback when value names no entry of the count.
void SelectEntry(const ComboBox_CL* combo, int value, int count, int fallback);
// The selected entry, or fallback when none is.
int SelectedEntry(const ComboBox_CL* combo, int fallback);
bool IsChecked(const ControlBase_CL* button);
void SetChecked(const ControlBase_CL* button, bool checked);
