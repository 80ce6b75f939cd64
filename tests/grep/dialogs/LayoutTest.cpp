// Every window of the grep tool as the user sees it under Wine's fonts: the main dialog at its
// first size and at the least size it allows, the search's progress dialog and the about box.
// No text may be cut and no two controls may lie over each other, and the labels and the check
// box on the pattern panel's tab body show the body behind them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "grep/dialogs/FindDialog.h"
#include "grep/resources/GrepResource.h"
#include "library/controls/Tab.h"
#include "tests/grep/GrepTestFiles.h"
#include "tests/grep/dialogs/GrepDialogTest.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/LayoutCheck.h"
#include "tests/support/MemoryCanvas.h"
#include "tests/support/RepaintCheck.h"

using namespace greptest;

namespace
{
class GrepLayout : public GrepDialogTest
{
protected:
    // The main dialog's faults with its window made width x height.
    std::vector<std::string> MainFaultsAt(int width, int height)
    {
        HWND dialog = main.Window() ? main.Window() : Open();
        SetWindowPos(dialog, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
        PumpMessages();
        return LayoutCheck::Faults(dialog);
    }
    // The faults of the progress dialog showing the name of the file it scans.
    std::vector<std::string> ProgressFaults(const wchar_t* fileName)
    {
        FindDialog_CL progress(main.Results());
        SearchRequest_ST request;
        request.pattern = {0x41};
        request.folder = scratch.Path();
        request.filter = L"*.*";
        std::vector<std::string> faults = {"the progress dialog did not show"};
        DialogDriver driver;
        // The worker waits for the store's section, so the dialog stays up while it is read.
        main.Results().Section().Enter();
        driver.OnNextDialog([&](DialogView& dialog) {
            progress.CurrentFileStatic()->SetText(fileName);
            faults = LayoutCheck::Faults(dialog.Window());
            progress.SetCancel();
            main.Results().Section().Leave();
            dialog.Close();
        });
        progress.SetSearch(request);
        progress.DoModal(0, 0, main.Window());
        return faults;
    }
};
}

// The colour most pixels of the dialog's client rectangle show, as painted on the screen.
COLORREF MostCommonColour(HWND dialog, const RECT& rect)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    MemoryCanvas canvas(width, height);
    HDC screen = GetDC(dialog);
    BitBlt(canvas.Dc(), 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    ReleaseDC(dialog, screen);
    std::map<COLORREF, int> counts;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ++counts[canvas.Pixel(x, y)];
    COLORREF most = CLR_INVALID;
    int mostCount = 0;
    for (const auto& count : counts)
    {
        if (count.second > mostCount)
            most = count.first, mostCount = count.second;
    }
    return most;
}

TEST_F(GrepLayout, ControlsOnThePanelsTabBodyShowTheBodyBehindThem)
{
    // The text tab, so that the panel's own encoding label shows too.
    g_Inifile.WriteInt(2, L"GREP_SEARCH", L"tab_index");
    HWND dialog = Open();
    HWND tab = main.Panel().TabControl()->Window();
    const struct
    {
        const char* name;
        HWND control;
    } controls[] = {
        {"sub-folder check box", main.SubfolderCheck()->Window()},
        {"filter label", FindWindowExW(dialog, nullptr, L"Static", L"検索ファイル種別")},
        {"path label", FindWindowExW(dialog, nullptr, L"Static", L"検索ファイルパス")},
        {"encoding label", FindWindowExW(dialog, nullptr, L"Static", L"文字エンコードタイプ")},
    };
    // A new size gives the tab body a new size: the background must follow.
    for (const SIZE size : {SIZE{GREP_DEFAULT_WIDTH, GREP_DEFAULT_HEIGHT}, SIZE{900, 600}})
    {
        SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
        SetWindowPos(dialog, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpMessages(50);
        // The body beside the check box, where no control lies, and the dialog's own background
        // in its top right corner, beside the search button.
        const RECT check = RectInParent(main.SubfolderCheck()->Window());
        const RECT tabRect = RectInParent(tab);
        const COLORREF body = MostCommonColour(dialog, RECT{check.right + 4, check.top, tabRect.right - 8, check.bottom});
        RECT client;
        GetClientRect(dialog, &client);
        const COLORREF face = MostCommonColour(dialog, RECT{client.right - 4, 0, client.right, 4});
        ASSERT_NE(face, body) << "the tab body has the dialog's colour here: nothing would show";
        for (const auto& c : controls)
        {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(c.control);
            ASSERT_TRUE(IsWindowVisible(c.control));
            EXPECT_EQ(body, MostCommonColour(dialog, RectInParent(c.control)));
        }
    }
}

TEST_F(GrepLayout, EveryWindowShowsItsTextsWholeAndNoControlOverAnother)
{
    Open();
    LayoutCheck::ExpectNone({
        {"main dialog at its first size", [&] { return MainFaultsAt(GREP_DEFAULT_WIDTH, GREP_DEFAULT_HEIGHT); }},
        {"main dialog at its least size", [&] { return MainFaultsAt(GREP_MIN_WIDTH, GREP_MIN_HEIGHT); }},
        {"progress dialog on big.bin", [&] { return ProgressFaults(L"big.bin"); }},
        {"progress dialog on a name longer than the dialog",
         [&] { return ProgressFaults((std::wstring(200, L'x') + L".bin").c_str()); }},
        {"about box",
         [&] {
             return LayoutCheck::FaultsOfNextDialog([&] { SendMessageW(main.Window(), WM_COMMAND, CMD_ABOUT_DIALOG, 0); });
         }},
    });
}

// Maximised, made larger and smaller again: the controls the layout moves and sizes show at
// their new places at once (the search and cancel buttons were left blank until the mouse
// passed over them).
TEST_F(GrepLayout, ControlsALayoutMovedAreDrawnAtTheirNewPlacesAtOnce)
{
    HWND dialog = Open();
    const std::vector<HWND> controls = {main.SearchButton()->Window(), main.CloseButton()->Window(),
                                        main.BrowseButton()->Window(), main.SubfolderCheck()->Window(),
                                        main.ResultList()->Window()};
    const std::vector<std::string> faults =
        RepaintCheck::FaultsAfterResizes(dialog, controls, SIZE{GREP_MIN_WIDTH, GREP_MIN_HEIGHT});
    EXPECT_TRUE(faults.empty()) << RepaintCheck::Lines(faults);
}
