#pragma once
// Installed once by TestMain for every test program: fails a test on unexpected message
// boxes (also those shown on other threads) and watches each test with a TestWatchdog.
void InstallTestGuard();
