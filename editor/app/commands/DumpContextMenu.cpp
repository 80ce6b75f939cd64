/*
 * Builds the dump view's popup from a fixed list, in list order, asking one switch whether each
 * command is greyed. The key model, if there is one, then replaces the texts. With a default
 * state, everything but the support site is grey.
 */
#include "editor/app/commands/DumpContextMenu.h"

#include "editor/core/executor/CommandIds.h"
#include "editor/core/keys/KeyAssignModel.h"
#include "library/menus/PopupMenu.h"

namespace
{
struct ContextItem
{
    int command;  // 0: separator
    const wchar_t* text;
    int image;
};

// The model rewrites these texts before the menu is shown; they stand for a model without
// the command.
const ContextItem kItems[] = {
    {CMD_EDIT_UNDO, L"元に戻す\tCtrl+Z", 3},
    {CMD_EDIT_REDO, L"やり直し\tCtrl+Y", 4},
    {0, nullptr, 0},
    {CMD_MOVE_GOTO_RELATIVE, L"相対アドレスへ移動\tCtrl+J", 16},
    {0, nullptr, 0},
    {CMD_EDIT_CUT, L"切り取り\tCtrl+X", 0},
    {CMD_EDIT_COPY, L"コピー\tCtrl+C", 1},
    {CMD_EDIT_PASTE, L"貼り付け\tCtrl+V", 2},
    {0, nullptr, 0},
    {CMD_EDIT_FILL, L"敷き詰め", 30},
    {0, nullptr, 0},
    {CMD_SUPPORT_SITE, L"サポートサイトへ", 23},
};

// Commands without a case here stay enabled, so a new item that depends on the document needs its
// own case.
bool Grayed(int command, const DumpMenuState_ST& state)
{
    switch (command)
    {
    case CMD_EDIT_UNDO:
        return !state.canUndo;
    case CMD_EDIT_REDO:
        return !state.canRedo;
    case CMD_MOVE_GOTO_RELATIVE:
        return state.documentEmpty;
    case CMD_EDIT_CUT:
    case CMD_EDIT_COPY:
    case CMD_EDIT_FILL:
        return state.selectionEmpty;
    case CMD_EDIT_PASTE:
        return !state.canPaste;
    default:
        return false;
    }
}
}

bool BuildDumpContextMenu(PopupMenu_CL* menu, HIMAGELIST images, const DumpMenuState_ST& state,
                          KeyAssignModel_ST* model)
{
    if (!menu->CreatePopup())
        return false;
    menu->SetImageList(images);
    for (const ContextItem& item : kItems)
    {
        // Separators carry a null text, so they must be told apart before AddItem is reached.
        if (item.command == 0)
            menu->AddSeparator();
        else
            menu->AddItem(static_cast<UINT>(item.command), item.text, item.image,
                          Grayed(item.command, state) ? MFS_GRAYED : 0);
    }
    // Runs last because it works on the items already in the menu; without a model the texts of
    // the list stay.
    if (model)
        model->UpdateMenuTexts(menu->Handle());
    return true;
}
