// Entry point of every test program: unexpected message boxes fail the test (a box would
// block a headless run), and a watchdog ends tests that hang.
#include <gtest/gtest.h>

#include "tests/support/TestGuard.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    InstallTestGuard();
    return RUN_ALL_TESTS();
}
