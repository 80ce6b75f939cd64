// Esc in every editing dialog, wherever the focus is: each dialog is filled in as if the user
// were about to go on, then Esc is pressed in each kind of control it can focus. The dialog
// must end with its cancel result, hand the dialog-owner role back and apply nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/app/dialogs/BinDumpFillAreaDialog.h"
#include "editor/app/dialogs/BinDumpGotoDialog.h"
#include "editor/app/dialogs/BinDumpGotoRelativeDialog.h"
#include "editor/app/dialogs/BinDumpInputTextDialog.h"
#include "editor/app/dialogs/BinDumpMisMatchSearchDialog.h"
#include "editor/app/dialogs/BinDumpReplaceDialog.h"
#include "editor/app/dialogs/BinDumpReplaceModeDialog.h"
#include "editor/app/dialogs/BinDumpSaveDumpImageDialog.h"
#include "editor/app/dialogs/BinDumpSearchDialog.h"
#include "tests/editor/app/dialogs/DialogBench.h"
#include "tests/support/EscapeKey.h"
#include "tests/support/TestWatchdog.h"

namespace
{
const std::string DOCUMENT = "ABCDABCD";

struct EscapeCase
{
    const char* name;
    std::function<std::unique_ptr<SubClassDialogBase_CL>(DialogBench&)> make;
    // Fills the dialog in as far as its next step would apply something.
    std::function<void(SubClassDialogBase_CL&, DialogBench&, const DialogView&)> fillIn;
};

template <typename Dialog>
Dialog& As(SubClassDialogBase_CL& dialog)
{
    return static_cast<Dialog&>(dialog);
}

template <typename Dialog>
std::unique_ptr<SubClassDialogBase_CL> Make(DialogBench& bench)
{
    return std::unique_ptr<SubClassDialogBase_CL>(new Dialog(bench.view));
}

std::wstring DumpImagePath(DialogBench& bench)
{
    return bench.settings.Folder().File(L"escaped.dmp");
}

const std::vector<EscapeCase>& Cases()
{
    static const std::vector<EscapeCase> cases = {
        {"search",
         Make<BinDumpSearchDialog_CL>,
         [](SubClassDialogBase_CL& dialog, DialogBench&, const DialogView& view) {
             view.Type(As<BinDumpSearchDialog_CL>(dialog).Input().PatternEdit(), L"43 44");
         }},
        {"mismatch search",
         Make<BinDumpMisMatchSearchDialog_CL>,
         [](SubClassDialogBase_CL& dialog, DialogBench&, const DialogView& view) {
             view.Type(As<BinDumpSearchDialog_CL>(dialog).Input().PatternEdit(), L"41");
         }},
        {"replace",
         Make<BinDumpReplaceDialog_CL>,
         [](SubClassDialogBase_CL& dialog, DialogBench&, const DialogView& view) {
             view.Type(As<BinDumpReplaceDialog_CL>(dialog).SearchInput().PatternEdit(), L"41");
             view.Type(As<BinDumpReplaceDialog_CL>(dialog).ReplacementInput().PatternEdit(), L"5A");
         }},
        {"replace mode",
         [](DialogBench& bench) {
             // As after a search that found the first A: the bar would replace it next.
             bench.view.m_ReplacePattern = {0x41};
             bench.view.m_Replacement = {0x5A};
             bench.view.m_Direction = 1;
             return std::unique_ptr<SubClassDialogBase_CL>(new BinDumpReplaceModeDialog_CL(bench.view));
         },
         nullptr},
        {"go-to",
         Make<BinDumpGotoDialog_CL>,
         [](SubClassDialogBase_CL& dialog, DialogBench&, const DialogView& view) {
             view.Type(As<BinDumpGotoDialog_CL>(dialog).AddressEdit()->Window(), L"6");
         }},
        {"relative go-to",
         Make<BinDumpGotoRelativeDialog_CL>,
         [](SubClassDialogBase_CL& dialog, DialogBench&, const DialogView& view) {
             view.Type(As<BinDumpGotoDialog_CL>(dialog).AddressEdit()->Window(), L"3");
         }},
        {"fill",
         Make<BinDumpFillAreaDialog_CL>,
         [](SubClassDialogBase_CL& dialog, DialogBench&, const DialogView& view) {
             view.Type(As<BinDumpFillAreaDialog_CL>(dialog).Input().PatternEdit(), L"00");
         }},
        {"text input",
         Make<BinDumpInputTextDialog_CL>,
         [](SubClassDialogBase_CL& dialog, DialogBench&, const DialogView& view) {
             view.Type(As<BinDumpInputTextDialog_CL>(dialog).TextEdit()->Window(), L"xyz");
         }},
        {"dump image",
         [](DialogBench& bench) {
             return std::unique_ptr<SubClassDialogBase_CL>(new BinDumpSaveDumpImageDialog_CL(bench.view, 1));
         },
         [](SubClassDialogBase_CL& dialog, DialogBench& bench, const DialogView& view) {
             view.Type(As<BinDumpSaveDumpImageDialog_CL>(dialog).PathEdit()->Window(), DumpImagePath(bench).c_str());
         }},
    };
    return cases;
}

class EscapeInEditingDialogs : public WindowTest
{
};
}

TEST_F(EscapeInEditingDialogs, EndsEveryDialogWithItsCancelResultAndAppliesNothing)
{
    // Nine dialogs, each shown once for every kind of control it has.
    SetTestTimeLimit(120);
    for (const EscapeCase& escapeCase : Cases())
    {
        SCOPED_TRACE(escapeCase.name);
        DialogBench bench(DOCUMENT);
        // Two bytes selected: the caret, the selection and the prefilled patterns show any move.
        bench.Select(0, 2);
        std::unique_ptr<SubClassDialogBase_CL> dialog;
        EscapeFromEveryKind(
            [&] {
                dialog = escapeCase.make(bench);
                return dialog->DoModal(0, 0, bench.ViewWindow());
            },
            [&](DialogView& view) {
                if (escapeCase.fillIn)
                    escapeCase.fillIn(*dialog, bench, view);
            },
            [&](const std::wstring&, INT_PTR result) {
                EXPECT_EQ(0, result);
                EXPECT_EQ(bench.ViewWindow(), bench.view.m_DialogOwner);
                EXPECT_EQ(DOCUMENT, bench.Bytes());
                EXPECT_EQ((std::pair<int64_t, int64_t>(0, 2)), bench.Selection());
                EXPECT_EQ(2, bench.view.m_Caret);
                EXPECT_TRUE(bench.DocumentChanges().empty());
                EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(DumpImagePath(bench).c_str()));
            });
    }
}
