#pragma once
// GDI+ running for the whole test program, as the editor has it from start to exit.
// Include from exactly one .cpp of a test program.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

namespace
{
class GdiplusEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&m_token, &input, nullptr), Gdiplus::Ok);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(m_token); }

private:
    ULONG_PTR m_token = 0;
};

testing::Environment* const g_gdiplusEnvironment = testing::AddGlobalTestEnvironment(new GdiplusEnvironment);
}
