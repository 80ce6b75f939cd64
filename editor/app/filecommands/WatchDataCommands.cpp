/*
 * Lets the user pick a watch data file and has the marks load or save it. The marks report through
 * their result, the opened flag and, for loading, the load state, and these choose the warning
 * shown.
 */
#include "editor/app/filecommands/WatchDataCommands.h"

#include <string>

#include "editor/core/watch/BinDumpMark.h"
#include "library/filedialogs/FileOpenDialog.h"
#include "library/windows/UserMessage.h"

namespace
{
const wchar_t LOAD_TITLE[] = L"ウォッチデータファイルを開く";
const wchar_t SAVE_TITLE[] = L"ウォッチデータファイルの保存";
const wchar_t SAVE_NAME[] = L"新しいウォッチデータ";
const wchar_t CANNOT_READ_TEXT[] = L"ウォッチデータが読み込めませんでした。";
const wchar_t NOT_WATCH_DATA_TEXT[] = L"ウォッチデータではありません。";
const wchar_t NEWER_VERSION_TEXT[] = L"不明なバージョンのデータです。";
// The two save failures differ in one letter (full-size オ when the file cannot be opened).
const wchar_t CANNOT_OPEN_FOR_SAVE_TEXT[] = L"ウオッチデータの保存に失敗しました。";
const wchar_t CANNOT_WRITE_TEXT[] = L"ウォッチデータの保存に失敗しました。";
const wchar_t CAPTION_ERROR[] = L"エラー";

void Warn(HWND owner, const wchar_t* text)
{
    ShowMessageBox(owner, text, CAPTION_ERROR, MB_OK | MB_ICONWARNING);
}
}

bool LoadWatchDataCommand(HWND owner, BinDumpMark_CL& marks)
{
    FileOpenDialog_CL dialog;
    dialog.SetFilter(WATCH_DATA_FILTER);
    dialog.SetDefaultExtension(WATCH_DATA_EXTENSION);
    // A cancelled dialog is the only case that returns false.
    if (!dialog.ShowOpen(owner, LOAD_TITLE, false))
        return false;
    bool opened = false;
    if (marks.LoadFile(dialog.GetResult(), &opened) == S_OK)
        return true;
    // The flag is tested first, so the load state is consulted only for a file that could be
    // opened.
    if (!opened)
        Warn(owner, CANNOT_READ_TEXT);
    else if (marks.GetLoadState() == BinDumpMark_CL::LOAD_NOT_WATCH_DATA)
        Warn(owner, NOT_WATCH_DATA_TEXT);
    else if (marks.GetLoadState() == BinDumpMark_CL::LOAD_NEWER_VERSION)
        Warn(owner, NEWER_VERSION_TEXT);
    else
        Warn(owner, CANNOT_READ_TEXT);
    // True even after a warning: it tells that a file was chosen and a load was tried, not that
    // the load succeeded.
    return true;
}

void SaveWatchDataCommand(HWND owner, BinDumpMark_CL& marks)
{
    FileOpenDialog_CL dialog;
    dialog.SetFilter(WATCH_DATA_FILTER);
    dialog.SetDefaultExtension(WATCH_DATA_EXTENSION);
    // The proposed name has no extension of its own; the default one is given to the dialog
    // separately.
    dialog.SetInitialFileName(SAVE_NAME);
    if (!dialog.ShowSave(owner, SAVE_TITLE))
        return;
    bool opened = false;
    if (marks.SaveFile(dialog.GetResult(), &opened) == S_OK)
        return;
    // The flag tells the two failures apart: still false means the file never opened, true means
    // that saving failed afterwards.
    Warn(owner, opened ? CANNOT_WRITE_TEXT : CANNOT_OPEN_FOR_SAVE_TEXT);
}
