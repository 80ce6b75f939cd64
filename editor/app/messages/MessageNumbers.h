#pragma once
// Numbers of the messages that editors receive from each other and from the grep tool.
#include <windows.h>

#include <cstdint>

// Framed WM_COPYDATA messages (library/messaging).
constexpr uint32_t MSGID_REP_SHARED_MEMORY_MAPPING = 1;
constexpr uint32_t MSGID_NOTIFY_SET_COMPARE_MODE = 2;
constexpr uint32_t MSGID_NOTIFY_SYNC_SCROLL = 3;
constexpr uint32_t MSGID_NOTIFY_COMPARE_MEMORY_MAPPING = 4;
constexpr uint32_t MSGID_NOTIFY_GREP_ADRS = 5;

// Moves an editor's caret: wParam the low and lParam the high 32 bits of the byte offset.
constexpr UINT UM_GOTO_OFFSET = 0xCBA;
