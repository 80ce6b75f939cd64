#pragma once
// Installed once by TestMain for every test program: fails a test on unexpected message
// boxes (also those shown on other threads), watches each test with a TestWatchdog, and
// ends the program with a failing exit code when it crashes.
void InstallTestGuard();
