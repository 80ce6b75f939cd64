// Entry point of every test program.
#include <gtest/gtest.h>

#include "library/UserMessage.h"

namespace
{
// A message box nobody expected would block a headless run: fail instead.
int UnexpectedMessageBox(HWND, const wchar_t* text, const wchar_t* caption, UINT)
{
    ADD_FAILURE() << "unexpected message box: [" << testing::internal::WideStringToUtf8(caption, -1) << "] "
                  << testing::internal::WideStringToUtf8(text, -1);
    return IDCANCEL;
}
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    SetMessageBoxHandler(UnexpectedMessageBox);
    return RUN_ALL_TESTS();
}
