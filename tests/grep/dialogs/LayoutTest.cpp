// Every window of the grep tool as the user sees it under Wine's fonts: the main dialog at its
// first size and at the least size it allows, the search's progress dialog and the about box.
// No text may be cut and no two controls may lie over each other.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grep/dialogs/FindDialog.h"
#include "grep/resources/GrepResource.h"
#include "tests/grep/GrepTestFiles.h"
#include "tests/grep/dialogs/GrepDialogTest.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/LayoutCheck.h"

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
