/*
 * Checks that DllFunction_CL finds functions by name while it holds a library, gives null for a
 * missing function or library, and frees the library when it is destroyed.
 */
#include "library/system/DllFunction.h"

#include <gtest/gtest.h>

namespace
{
TEST(DllFunctionTest, FindsFunctionsOfALoadedLibrary)
{
    DllFunction_CL kernel(L"kernel32.dll");
    ASSERT_TRUE(kernel.IsLoaded());
    EXPECT_EQ(kernel.GetProc("GetTickCount"), GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetTickCount"));
    EXPECT_EQ(kernel.GetProc("NoSuchFunctionAnywhere"), nullptr);
}

TEST(DllFunctionTest, MissingLibraryHasNoFunctions)
{
    DllFunction_CL missing(L"no-such-library-corvel.dll");
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_EQ(missing.GetProc("GetTickCount"), nullptr);
}

TEST(DllFunctionTest, LibraryIsFreedWithTheObject)
{
    const wchar_t* name = L"msimg32.dll";
    // Another holder would keep the library loaded after the object has gone, so the last check
    // would say nothing.
    if (GetModuleHandleW(name))
        GTEST_SKIP() << "the library is already loaded by the test program";
    {
        DllFunction_CL library(name);
        ASSERT_TRUE(library.IsLoaded());
        // GetModuleHandleW adds no reference, so asking does not itself keep the library loaded.
        EXPECT_NE(GetModuleHandleW(name), nullptr);
        EXPECT_NE(library.GetProc("AlphaBlend"), nullptr);
    }
    EXPECT_EQ(GetModuleHandleW(name), nullptr);
}
}
