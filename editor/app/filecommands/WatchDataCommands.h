#pragma once
// The watch-data commands of the main window: the file dialog, the watch points' read or
// write, and every failure reported over the main window.
#include <windows.h>

class BinDumpMark_CL;

// The file type the dialogs list, and the default extension the save dialog appends: the
// same, so that the load dialog lists every file the save writes.
constexpr const wchar_t* WATCH_DATA_FILTER = L"ウォッチデータ形式(*.Corvelnaut-W)\0*.Corvelnaut-W\0";
constexpr const wchar_t* WATCH_DATA_EXTENSION = L"Corvelnaut-W";

// Replaces the watch points by those of a chosen file; a file that cannot be read leaves
// them as they were. False when the user cancelled the dialog (nothing to refresh).
bool LoadWatchDataCommand(HWND owner, BinDumpMark_CL& marks);
// Writes the watch points to a chosen file.
void SaveWatchDataCommand(HWND owner, BinDumpMark_CL& marks);
