// Every window of the editor as the user sees it under Wine's fonts: the main window with its
// status bar and watch list, each editing dialog opened by its command, each page of the
// settings sheet, the key capture, the update prompt and the print preview. No text may be cut
// and no two controls may lie over each other.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "editor/app/compare/DialogCompare.h"
#include "editor/app/registry/InstanceRegistry.h"
#include "editor/app/startup/SaveData.h"
#include "library/controls/ControlFactory.h"
#include "library/windows/ClientLayout.h"
#include "editor/core/executor/CommandIds.h"
#include "editor/core/view/BinDumpMessages.h"
#include "editor/options/pages/PropKeyCaptureDialog.h"
#include "editor/options/update/UpdateDialog.h"
#include "tests/editor/app/mainwindow/EditorWindowTest.h"
#include "tests/editor/app/support/EditorProcess.h"
#include "tests/editor/options/print/PrintTestSupport.h"
#include "tests/editor/options/support/PageTestSupport.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/LayoutCheck.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/RepaintCheck.h"
#include "tests/support/TestWatchdog.h"


namespace
{
// Opens the editor's windows and dialogs and gathers their layout faults as lists of strings,
// where an empty list is a pass. A test opens a document, queues a callback on a DialogDriver and
// then runs the command; the callback measures the dialog while the command is still inside its
// modal loop, and closes it so that the command returns. The driver therefore has to be set up
// before the command. The status bar tests write the selection into the view, send
// UM_DOCUMENT_CHANGED and pump messages before they read or measure anything.
class EditorLayout : public EditorWindow
{
protected:
    // Sent, not posted: the call returns only after the command's handler has, so a modal dialog
    // has run to its end by then.
    void Command(int command) { SendMessageW(window->Window(), WM_COMMAND, static_cast<WPARAM>(command), 0); }
    // Writes the view's fields directly. The end is exclusive and the caret stands on it:
    // Select(0x10, 0x20) gives anchor 0x10 and caret 0x30. A length of 0 places the caret without
    // a selection.
    void Select(int64_t start, int64_t length)
    {
        view->m_SelectionAnchor = start;
        view->m_SelectionActive = start + length;
        view->m_Caret = start + length;
    }
    // The range to watch is passed through the selection, so the earlier selection is lost; a test
    // that needs another one selects it afterwards.
    void AddWatch(int64_t address, int64_t size)
    {
        Select(address, size);
        view->ExecuteCommand(CMD_WATCH_ADD);
        PumpMessages(0);
    }
    static std::vector<std::string> DialogFaults(const std::function<void()>& open)
    {
        return LayoutCheck::FaultsOfNextDialog(open);
    }
    // The faults of the dialog that shows after the first one did its part.
    static std::vector<std::string> SecondDialogFaults(const std::function<void()>& open,
                                                       const DialogDriver::Action& first)
    {
        // Preset to a fault, so that a second dialog that never opens fails the check instead of
        // passing with an empty list.
        std::vector<std::string> faults = {"the second dialog did not show"};
        DialogDriver driver;
        // The order of these two calls assigns the dialogs: the first to show gets the caller's
        // action, the next one is measured.
        driver.OnNextDialog(first);
        driver.OnNextDialog([&](DialogView& dialog) {
            faults = LayoutCheck::Faults(dialog.Window());
            dialog.Close();
        });
        // The second callback writes to the local list by reference, so both dialogs must be
        // finished when open() returns.
        open();
        return faults;
    }
    // A file past 4 GiB, opened directly, without a work copy; its size.
    int64_t OpenPast4GiB(const wchar_t* name)
    {
        // 5 * 2^30 + 17 = 5368709137, or 0x140000011. The cast comes before the shift because 5 <<
        // 30 does not fit a 32-bit int.
        const int64_t size = (int64_t(5) << 30) + 17;
        const std::wstring path = MakeEmptyFile(name, size);
        // In place before Open, which asks the question. It ends with this helper, so a test that
        // closes the document needs a recorder of its own.
        MessageBoxRecorder boxes;
        boxes.Expect(IDYES);  // the restricted mode
        Open(path);
        return size;
    }
    // A ComboBoxEx32 is a wrapper around other controls; text has to be typed into its inner edit
    // control, which only this message hands out.
    static HWND PatternEdit(DialogView& dialog)
    {
        HWND combo = dialog.ItemByClass(L"ComboBoxEx32", 0);
        return reinterpret_cast<HWND>(SendMessageW(combo, CBEM_GETEDITCONTROL, 0, 0));
    }
};

}

TEST_F(EditorLayout, EveryWindowAndDialogShowsItsTextsWholeAndNoControlOverAnother)
{
    SetTestTimeLimit(120);
    // 64 letters and then "needle" at offset 0x40. The replace entry below searches for 6E 65, the
    // bytes of "ne", which the letters before it cannot match.
    std::string bytes(0x40, 'A');
    bytes += "needle";
    Open(MakeFile(L"layout.bin", bytes));
    // Before Select, since adding the watch point replaces the selection. Its bytes 0x18 to 0x1B
    // lie inside the selection 0x10 to 0x2F made next.
    AddWatch(0x18, 4);
    Select(0x10, 0x20);
    SendMessageW(window->Window(), UM_DOCUMENT_CHANGED, 0, 0);
    PumpMessages(0);

    LayoutCheck::ExpectNone({
        {"main window with a selection and a watch point", [&] { return LayoutCheck::Faults(window->Window()); }},
        {"search", [&] { return DialogFaults([&] { Command(CMD_SEARCH); }); }},
        {"mismatch search", [&] { return DialogFaults([&] { Command(CMD_MISMATCH_SEARCH); }); }},
        {"replace", [&] { return DialogFaults([&] { Command(CMD_REPLACE); }); }},
        {"replace mode",
         [&] {
             // The first dialog gets a pattern that occurs in the document and its find-next
             // button is pressed; the dialog that follows is the one measured.
             return SecondDialogFaults([&] { Command(CMD_REPLACE); },
                                       [](DialogView& replace) {
                                           replace.Type(PatternEdit(replace), L"6E 65");
                                           replace.Click(replace.ItemByText(L"次検索(↓)"));
                                       });
         }},
        {"go to", [&] { return DialogFaults([&] { Command(CMD_MOVE_GOTO_ADDRESS); }); }},
        {"relative go to", [&] { return DialogFaults([&] { Command(CMD_MOVE_GOTO_RELATIVE); }); }},
        {"fill", [&] { return DialogFaults([&] { Command(CMD_EDIT_FILL); }); }},
        {"text input", [&] { return DialogFaults([&] { Command(CMD_EDIT_TEXT_INPUT); }); }},
        {"dump image", [&] { return DialogFaults([&] { Command(CMD_FILE_SAVE_DUMP_IMAGE); }); }},
        {"compare bar",
         [&] {
             // Made hidden at start; shown as a comparison shows it.
             HWND bar = window->CompareBar() ? window->CompareBar()->Window() : nullptr;
             // SW_SHOWNA shows the bar without activating it.
             ShowWindow(bar, SW_SHOWNA);
             PumpMessages(0);
             std::vector<std::string> faults = LayoutCheck::Faults(bar);
             // Hidden again, so that the entries after this one start from the main window's usual
             // state.
             ShowWindow(bar, SW_HIDE);
             return faults;
         }},
        {"key capture",
         [&] {
             return DialogFaults([&] {
                 // Built inside the callback so that the object outlives its own modal loop;
                 // DoModal returns once the driver has closed the dialog.
                 PropKeyCaptureDialog_CL capture(KEY_CAPTURE_FIRST_OF_TWO);
                 capture.DoModal(0, 0, window->Window());
             });
         }},
        {"update prompt",
         [&] {
             return DialogFaults([&] {
                 UpdateDialog_CL prompt(L"Corvelnaut", L"1.3.0.0", L"1.4.0.0");
                 prompt.DoModal(0, 0, window->Window());
             });
         }},
    });
}

TEST_F(EditorLayout, EveryPageOfTheSettingsSheetShowsItsTextsWholeAndNoControlOverAnother)
{
    SetTestTimeLimit(120);
    // The settings command can also be answered by a function put in window->sheet, as the key
    // tests do; here the property sheet itself has to open.
    window->realSheet = true;
    std::vector<std::vector<std::string>> pages;
    DialogDriver driver(20000);
    driver.OnNextDialog([&](DialogView& sheet) {
        HWND tab = reinterpret_cast<HWND>(SendMessageW(sheet.Window(), PSM_GETTABCONTROL, 0, 0));
        const int count = static_cast<int>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0));
        for (int page = 0; page < count; ++page)
        {
            // A property sheet normally creates a page when it is first selected, so each page is
            // brought up and its messages are handled before it is measured.
            OpenSheetPage(sheet.Window(), page);
            PumpMessages(0);
            pages.push_back(LayoutCheck::Faults(sheet.Window()));
        }
        // Cancel ends the sheet without applying its pages, and lets OnCommand return.
        PressSheetButton(sheet.Window(), PSBTN_CANCEL);
    });
    window->OnCommand(CMD_APP_SETTINGS);
    EXPECT_EQ(1u, driver.Done());
    // Without this count, a sheet that showed no page or too few would pass, as the loop below
    // checks just what was collected.
    ASSERT_EQ(9u, pages.size());
    for (size_t page = 0; page < pages.size(); ++page)
    {
        SCOPED_TRACE("page " + std::to_string(page));
        EXPECT_TRUE(pages[page].empty()) << LayoutCheck::Lines(pages[page]);
    }
}

TEST_F(EditorLayout, TheStatusBarShowsTheSizeOfA2GiBFileWhole)
{
    SetTestTimeLimit(60);
    // 0x80000000 is 2147483648, one more than the largest signed 32-bit value.
    const std::wstring path = MakeEmptyFile(L"large.bin", 0x80000000LL);
    {
        MessageBoxRecorder boxes;
        boxes.Expect(IDYES);  // the restricted mode
        Open(path);
    }
    ASSERT_EQ(L"2147483648(Byte)", Status(1));
    // The last 0x100 bytes: 0x7FFFFF00 + 0x100 = 0x80000000, so the selection ends exactly at the
    // end of the file.
    Select(0x7FFFFF00LL, 0x100);
    SendMessageW(window->Window(), UM_DOCUMENT_CHANGED, 0, 0);
    PumpMessages(0);
    const std::vector<std::string> faults = LayoutCheck::Faults(window->Window());
    EXPECT_TRUE(faults.empty()) << LayoutCheck::Lines(faults);
    // Answers the box that closing brings up, so it has to exist before Close(). The recorder used
    // for opening is already gone by then.
    MessageBoxRecorder boxes;
    boxes.Expect(IDNO);
    Close();
}

// A document past 4 GiB shows its caret with 16 digits wherever it stands, as its address
// column does: at offset 0 as at the end, the caret's part holds as many digits and is as
// wide, and it shows whole.
TEST_F(EditorLayout, TheStatusBarShowsSixteenDigitAddressesOfAFilePast4GiBAtItsStartAndItsEnd)
{
    SetTestTimeLimit(60);
    const int64_t size = OpenPast4GiB(L"past4GiB.bin");
    // Puts the caret at the offset with nothing selected, and returns the text of the status bar's
    // first part with that part's width in pixels.
    const auto caretPart = [&](int64_t offset) {
        Select(offset, 0);
        SendMessageW(window->Window(), UM_DOCUMENT_CHANGED, 0, 0);
        PumpMessages(0);
        RECT part = {};
        SendMessageW(window->StatusBar().Window(), SB_GETRECT, 0, reinterpret_cast<LPARAM>(&part));
        return std::make_pair(Status(0), part.right - part.left);
    };
    const auto start = caretPart(0);
    EXPECT_EQ(L"0x0000000000000000", start.first);
    const std::vector<std::string> faults = LayoutCheck::Faults(window->Window());
    EXPECT_TRUE(faults.empty()) << LayoutCheck::Lines(faults);
    // The offset equals the size, so the caret stands one past the last byte: 5368709137 is
    // 0x140000011, padded to 16 digits.
    const auto end = caretPart(size);
    EXPECT_EQ(L"0x0000000140000011", end.first);
    EXPECT_EQ(window->StatusBar().GetTextWidth(start.first.c_str()), window->StatusBar().GetTextWidth(end.first.c_str()));
    // The part must not change its width as the caret moves through the file.
    EXPECT_EQ(start.second, end.second);
    MessageBoxRecorder boxes;
    boxes.Expect(IDNO);
    Close();
}

// Two other editors on files deep in folders: the target dialog shows their titles and paths
// whole, within the work area.
TEST_F(EditorLayout, TheCompareTargetsShowTheirTitlesAndPathsWhole)
{
    SetTestTimeLimit(180);
    std::wstring folder = scratch.Path();
    for (const wchar_t* name : {L"\\比較する側のデータ", L"\\もう一段深いフォルダー", L"\\data"})
    {
        // The path grows by one level each time, because CreateDirectoryW creates only the last
        // folder of a path.
        folder += name;
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    }
    EditorProcess first(scratch, L"first");
    EditorProcess second(scratch, L"second");
    ASSERT_TRUE(WriteFileBytes(folder + L"\\a.bin", "first"));
    ASSERT_TRUE(WriteFileBytes(folder + L"\\a.b", "second"));
    // The quotes keep the path a single argument even if the folder's name holds spaces.
    ASSERT_TRUE(first.Start(L"\"" + folder + L"\\a.bin\""));
    ASSERT_TRUE(second.Start(L"\"" + folder + L"\\a.b\""));
    // The other editors are separate processes, so their records turn up in the shared registry in
    // their own time and have to be waited for.
    ASSERT_TRUE(PumpUntil([&] { return FindOpenRecord(*g_SaveData.registry, folder + L"\\a.b"); }, 20000));

    std::vector<std::string> faults = {"the target dialog did not show"};
    int rows = 0;
    RECT dialogRect = {};
    DialogDriver driver(20000);
    driver.OnNextDialog([&](DialogView& dialog) {
        HWND list = dialog.ItemByClass(WC_LISTVIEWW);
        rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        faults = LayoutCheck::ColumnFaults(list);
        // Taken before the click on Cancel, as the dialog is gone once the command has returned.
        GetWindowRect(dialog.Window(), &dialogRect);
        dialog.Click(dialog.Item(IDC_PAIR_CANCEL));
    });
    window->OnCommand(CMD_COMPARE);
    EXPECT_EQ(1u, driver.Done());
    // One row for each of the two other editors; the editor that asks is not offered as its own
    // target.
    EXPECT_EQ(2, rows);
    EXPECT_TRUE(faults.empty()) << LayoutCheck::Lines(faults);
    RECT work = {};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_LE(dialogRect.right - dialogRect.left, work.right - work.left);
    EXPECT_EQ(0u, first.Close());
    EXPECT_EQ(0u, second.Close());
}

// A selection in a file past 4 GiB gives the longest texts the status bar shows. In a window
// 640 pixels wide, or as narrow as the four texts with a unit of room each allow where that
// is wider, every part still shows its text whole.
TEST_F(EditorLayout, TheStatusBarOfAFilePast4GiBWithASelectionShowsWholeInANarrowWindow)
{
    SetTestTimeLimit(60);
    OpenPast4GiB(L"past4GiBselection.bin");
    // Ends at 0x140000000, 17 bytes before the end of the file. The text shows the last selected
    // byte, 0x13FFFFFF, and the length both as 1073741824 and as 0x40000000.
    Select(0x100000000LL, 0x40000000LL);
    SendMessageW(window->Window(), UM_DOCUMENT_CHANGED, 0, 0);
    PumpMessages(0);
    EXPECT_EQ(L"0x0000000100000000 - 0x000000013FFFFFFF (1073741824 : 0x40000000)", Status(0));
    const StatusBar_CL& bar = window->StatusBar();
    int texts = 0;
    for (int part = 0; part < 4; ++part)
        texts += LayoutCheck::TextWidth(bar.Window(), Status(part)) + MeasureLayoutUnit(bar.Font()).cx;
    RECT outer = {};
    RECT client = {};
    GetWindowRect(window->Window(), &outer);
    GetClientRect(window->Window(), &client);
    // The texts need client width, while SetWindowPos takes the outer width, so the frame is
    // added. With texts of 700, an outer width of 816 and a client width of 800, 700 + 16 = 716 is
    // used; texts of 600 give 616, and 640 wins.
    const int width = std::max<int>(640, texts + (outer.right - outer.left) - client.right);
    SetWindowPos(window->Window(), nullptr, 0, 0, width, 480, SWP_NOMOVE | SWP_NOZORDER);
    PumpMessages(0);
    std::vector<std::string> faults;
    // Other controls may run short of room at this width, so only the status bar's faults count.
    // The words must match those LayoutCheck writes, since a fault without them is dropped.
    for (const std::string& fault : LayoutCheck::Faults(window->Window()))
        if (fault.find("status-bar part") != std::string::npos)
            faults.push_back(fault);
    EXPECT_TRUE(faults.empty()) << "at " << width << " pixels\n" << LayoutCheck::Lines(faults);
    MessageBoxRecorder boxes;
    boxes.Expect(IDNO);
    Close();
}

TEST_F(EditorLayout, ThePrintPreviewShowsItsTextsWholeAndNoControlOverAnother)
{
    SKIP_WITHOUT_PDF_PRINTER();
    SetTestTimeLimit(120);
    // 100 bytes make seven rows of 16, the last with four bytes.
    Open(MakeFile(L"preview.bin", std::string(100, 'V')));
    std::vector<std::string> faults = {"the preview did not show"};
    DialogDriver driver(20000);
    driver.OnNextDialog([&](DialogView& preview) {
        faults = LayoutCheck::Faults(preview.Window());
        preview.Close();
    });
    window->OnCommand(CMD_FILE_PRINT_PREVIEW);
    EXPECT_EQ(1u, driver.Done());
    EXPECT_TRUE(faults.empty()) << LayoutCheck::Lines(faults);
}

// The compare target dialog, maximised, restored and made larger: the list and the two buttons
// show at their new places at once.
TEST_F(EditorLayout, TheCompareTargetDialogDrawsWhatItsLayoutMovedAtOnce)
{
    SetTestTimeLimit(60);
    // Two other editors to choose from, so that the dialog stays open.
    TestParentWindow first, second;
    std::vector<InstanceRecord_ST*> others;
    {
        // Held only while the records are claimed and filled, and released before the modal dialog
        // runs.
        Mutex_CL::Lock_CL lock(g_SaveData.registryManager);
        // Windows of this test stand for the other editors, so each record carries the handle of
        // an existing window.
        for (HWND other : {first.Window(), second.Window()})
        {
            others.push_back(ClaimFreeRecord(*g_SaveData.registry));
            ASSERT_TRUE(others.back());
            PublishWindowAndPath(*others.back(), other, L"C:\\data\\other.bin");
        }
    }
    DialogDriver driver(30000);
    driver.OnNextDialog([&](DialogView& view) {
        const std::vector<HWND> controls = {view.ItemByClass(WC_LISTVIEWW), view.Item(IDC_PAIR_OK),
                                            view.Item(IDC_PAIR_CANCEL)};
        for (HWND control : controls)
            ASSERT_TRUE(control);
        const std::vector<std::string> faults = RepaintCheck::FaultsAfterResizes(view.Window(), controls);
        EXPECT_TRUE(faults.empty()) << RepaintCheck::Lines(faults);
        view.Close();
    });
    Command(CMD_COMPARE);
    EXPECT_EQ(driver.Done(), 1u);
    // No editor process stands behind these records to give them back, so the test releases them
    // itself, under the lock again.
    Mutex_CL::Lock_CL lock(g_SaveData.registryManager);
    for (InstanceRecord_ST* other : others)
        ReleaseRecord(*other);
}
