#include "library/windows/UserMessage.h"

#include <atomic>

#include "library/windows/ModalUi.h"

namespace
{
// Boxes are shown from worker threads too, so the handler is read atomically.
std::atomic<MessageBoxHandler> g_handler{nullptr};
}

int ShowMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type)
{
    const ModalUiScope_CL modal;
    MessageBoxHandler handler = g_handler.load();
    if (handler)
        return handler(owner, text, caption, type);
    return MessageBoxW(owner, text, caption, type);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    return g_handler.exchange(handler);
}
