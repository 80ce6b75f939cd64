#pragma once
// What the hosted browser control shows.
#include <string>

#include "library/browser/BrowserControl.h"

// The address of the page the control is on; empty when there is no control.
std::wstring BrowserLocation(const BrowserControl_CL& browser);
