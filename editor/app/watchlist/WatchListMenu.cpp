/*
 * Builds the context menu of one watch point from its flags and turns the chosen command back into
 * a flag change. Only the flags are touched, so the caller has to rebuild its rows afterwards, and
 * deletion is left to it because the entry does not know its container.
 */
#include "editor/app/watchlist/WatchListMenu.h"

#include "editor/core/watch/WatchEntry.h"
#include "library/menus/PopupMenu.h"

bool BuildWatchListMenu(PopupMenu_CL* menu, HIMAGELIST images, const WatchEntry_ST& entry)
{
    // On failure no item is added, and ShowContextMenu returns without showing anything.
    if (!menu->CreatePopup())
        return false;
    menu->SetImageList(images);
    menu->AddItem(CMD_WATCHLIST_DELETE, L"ウオッチデータの削除", 5);
    menu->AddSeparator();
    // Only the opposite of the current state is offered here and for the address below, so the
    // item also tells which setting is active.
    if (entry.flags & WATCH_BIG_ENDIAN)
        menu->AddItem(CMD_WATCHLIST_LITTLE_ENDIAN, L"LITTLE-ENDIAN", 32);
    else
        menu->AddItem(CMD_WATCHLIST_BIG_ENDIAN, L"BIG-ENDIAN", 31);
    menu->AddSeparator();
    menu->AddItem(CMD_WATCHLIST_HEX, L"16進", 37);
    menu->AddItem(CMD_WATCHLIST_DEC_SIGNED, L"10進(符号有り)", 33);
    menu->AddItem(CMD_WATCHLIST_DEC_UNSIGNED, L"10進(符号無し)", 34);
    menu->AddItem(CMD_WATCHLIST_INT_FLOAT, L"整数／浮動小数", 39);
    menu->AddSeparator();
    if (entry.flags & WATCH_FOLLOW_EDITS)
        menu->AddItem(CMD_WATCHLIST_FIX_ADDRESS, L"アドレスを固定する", 35);
    else
        menu->AddItem(CMD_WATCHLIST_UNFIX_ADDRESS, L"アドレスを固定しない", 36);
    return true;
}

bool ApplyWatchListCommand(int command, WatchEntry_ST* entry)
{
    switch (command)
    {
    case CMD_WATCHLIST_DEC_SIGNED:
        entry->flags = static_cast<uint8_t>((entry->flags & ~WATCH_UNSIGNED) | WATCH_DECIMAL_FIRST);
        return true;
    case CMD_WATCHLIST_DEC_UNSIGNED:
        entry->flags |= WATCH_UNSIGNED | WATCH_DECIMAL_FIRST;
        return true;
    case CMD_WATCHLIST_HEX:
        // Hex also sets WATCH_UNSIGNED, so the signed command has to clear that flag again when it
        // switches back to decimal.
        entry->flags = static_cast<uint8_t>((entry->flags | WATCH_UNSIGNED) & ~WATCH_DECIMAL_FIRST);
        return true;
    case CMD_WATCHLIST_INT_FLOAT:
        // A toggle: applying it twice restores the entry. The decimal, sign and byte-order flags
        // survive and count again once the float flag is off.
        entry->flags ^= WATCH_FLOAT;
        return true;
    case CMD_WATCHLIST_LITTLE_ENDIAN:
        entry->flags &= static_cast<uint8_t>(~WATCH_BIG_ENDIAN);
        return true;
    case CMD_WATCHLIST_BIG_ENDIAN:
        entry->flags |= WATCH_BIG_ENDIAN;
        return true;
    case CMD_WATCHLIST_FIX_ADDRESS:
        // Fixing the address means clearing the follow flag; unfixing sets it.
        entry->flags &= static_cast<uint8_t>(~WATCH_FOLLOW_EDITS);
        return true;
    case CMD_WATCHLIST_UNFIX_ADDRESS:
        entry->flags |= WATCH_FOLLOW_EDITS;
        return true;
    default:
        return false;
    }
}
