#include "tests/support/Direct2DProbeWarmUp.h"

#include <windows.h>

#include "editor/core/drawing/Direct2DProbe.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
constexpr DWORD WARM_UP_LIMIT_MS = 60000;
constexpr DWORD RETRY_MS = 100;
}

bool WarmUpDirect2DProbe()
{
    Direct2DProbePage_ST page;
    page.width = 64;
    page.height = 48;
    page.face = L"MS Gothic";
    const DWORD start = GetTickCount();
    do
    {
        if (ProbeDirect2D(page, nullptr).finished)
            return true;
        PumpMessages(RETRY_MS);
    } while (GetTickCount() - start < WARM_UP_LIMIT_MS);
    return false;
}
