// Entry point of every test program.
#include <gtest/gtest.h>

#include <string>

#include "library/UserMessage.h"

namespace
{
std::string Utf8(const wchar_t* text)
{
    if (!text)
        return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], n, nullptr, nullptr);
    return out;
}

// A message box nobody expected would block a headless run: fail instead.
int UnexpectedMessageBox(HWND, const wchar_t* text, const wchar_t* caption, UINT)
{
    ADD_FAILURE() << "unexpected message box: [" << Utf8(caption) << "] " << Utf8(text);
    return IDCANCEL;
}
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    SetMessageBoxHandler(UnexpectedMessageBox);
    return RUN_ALL_TESTS();
}
