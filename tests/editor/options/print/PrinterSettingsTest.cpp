// The printer object and its section of a real settings file: device modes stored once per
// printer and size, damaged entries refused on restore, margins, clearing, and the restore
// on a thread with a watchdog that gives a hanging restore up without letting it touch the
// printer later. With the test environment's PDF printer also the restore from the spooler.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstring>
#include <string>

#include <winspool.h>

#include "editor/options/print/Printer.h"
#include "editor/options/print/PrinterRestore.h"
#include "tests/editor/options/print/PrintTestSupport.h"
#include "tests/support/LogCapture.h"

namespace
{
std::string SavedItem(const TestSettings& settings, int index)
{
    const int size = settings.file.GetInt(PRINTER_SECTION, IniIndexedKey(PRINTER_KEY_ITEM_SIZE, index).c_str(), 0);
    std::string data(static_cast<size_t>(size), '\0');
    if (size <= 0 ||
        !settings.file.GetStruct(PRINTER_SECTION, IniIndexedKey(PRINTER_KEY_ITEM_DATA, index).c_str(), &data[0], size))
        return std::string();
    return data;
}

int Count(const TestSettings& settings)
{
    return settings.file.GetInt(PRINTER_SECTION, PRINTER_KEY_COUNT, -99);
}

int LastIndex(const TestSettings& settings)
{
    return settings.file.GetInt(PRINTER_SECTION, PRINTER_KEY_LAST_INDEX, -99);
}

bool Logged(const LogCapture& log, const std::wstring& part)
{
    for (const std::wstring& message : log.Messages())
    {
        if (message.find(part) != std::wstring::npos)
            return true;
    }
    return false;
}
}

TEST(PrinterSettings, OneEntryPerPrinterAndDeviceModeSize)
{
    TestSettings settings;
    Printer_CL printer;
    printer.SetOwner(nullptr, &settings.file);

    printer.TakeDevMode(MakeDevMode(L"Office Laser", 16, 0x11), nullptr);
    ASSERT_TRUE(printer.SaveSettings());
    // The same printer again, its name in other case and other driver settings: replaced.
    printer.TakeDevMode(MakeDevMode(L"OFFICE LASER", 16, 0x22), nullptr);
    ASSERT_TRUE(printer.SaveSettings());
    EXPECT_EQ(Count(settings), 1);
    EXPECT_EQ(LastIndex(settings), 0);
    EXPECT_EQ(static_cast<unsigned char>(SavedItem(settings, 0).back()), 0x22);

    // Another printer, then the first one after its driver changed the device-mode size.
    printer.TakeDevMode(MakeDevMode(L"Plotter", 0, 0), nullptr);
    ASSERT_TRUE(printer.SaveSettings());
    printer.TakeDevMode(MakeDevMode(L"Office Laser", 40, 0x33), nullptr);
    ASSERT_TRUE(printer.SaveSettings());
    EXPECT_EQ(Count(settings), 3);
    EXPECT_EQ(LastIndex(settings), 2);
    EXPECT_EQ(SavedItem(settings, 1).size(), sizeof(DEVMODEW));
    const std::string newest = SavedItem(settings, 2);
    ASSERT_EQ(newest.size(), sizeof(DEVMODEW) + 40);
    EXPECT_EQ(printer.CopyDevMode(), newest);

    // Back to the plotter: its entry is found, nothing is appended.
    printer.TakeDevMode(MakeDevMode(L"Plotter", 0, 0), nullptr);
    ASSERT_TRUE(printer.SaveSettings());
    EXPECT_EQ(Count(settings), 3);
    EXPECT_EQ(LastIndex(settings), 1);

    // Page settings go with every save.
    EXPECT_EQ(settings.file.GetInt(PRINTER_SECTION, PRINTER_KEY_MARGIN_LEFT, 0), PRINTER_DEFAULT_MARGIN);
    EXPECT_EQ(settings.file.GetInt(PRINTER_SECTION, PRINTER_KEY_PAPER_Y, 0), PRINTER_DEFAULT_PAPER_Y);

    printer.ClearSavedPrinters();
    EXPECT_EQ(Count(settings), 0);
    EXPECT_EQ(LastIndex(settings), -1);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(settings.Has(PRINTER_SECTION, IniIndexedKey(PRINTER_KEY_ITEM_SIZE, i).c_str()));
        EXPECT_FALSE(settings.Has(PRINTER_SECTION, IniIndexedKey(PRINTER_KEY_ITEM_DATA, i).c_str()));
    }
}

TEST(PrinterSettings, WithoutDeviceModeOrSettingsFileNothingIsStored)
{
    TestSettings settings;
    Printer_CL printer;
    printer.SetOwner(nullptr, &settings.file);
    EXPECT_FALSE(printer.SaveSettings());
    EXPECT_EQ(settings.file.GetInt(PRINTER_SECTION, PRINTER_KEY_DEVMODE_LEN, -1), 0);
    EXPECT_FALSE(settings.Has(PRINTER_SECTION, PRINTER_KEY_COUNT));

    Printer_CL unbound;
    unbound.TakeDevMode(MakeDevMode(L"Office Laser", 0, 0), nullptr);
    EXPECT_FALSE(unbound.SaveSettings());
    EXPECT_FALSE(unbound.LoadPageSettings());
    EXPECT_FALSE(unbound.RestoreFromSettings());
    unbound.ClearSavedPrinters();
    EXPECT_EQ(RestorePrinterWithWatchdog(unbound, nullptr, 1000), PrinterRestoreResult::NO_PRINTER);
}

TEST(PrinterSettings, ADamagedCountIsAnEmptyListThatTheNextSaveRepairs)
{
    // Counts no list can have: walked, the largest would take hours on the user-interface
    // thread. At the bound itself the list is still read.
    for (int count : {PRINTER_SAVED_MAX + 1, INT32_MAX, -7, PRINTER_SAVED_MAX})
    {
        SCOPED_TRACE(count);
        TestSettings settings;
        Printer_CL writer;
        writer.SetOwner(nullptr, &settings.file);
        writer.TakeDevMode(MakeDevMode(L"Missing-Saved", 0, 0), nullptr);
        ASSERT_TRUE(writer.SaveSettings());
        settings.file.WriteInt(count, PRINTER_SECTION, PRINTER_KEY_COUNT);
        const bool damaged = count != PRINTER_SAVED_MAX;

        LogCapture log;
        const DWORD start = GetTickCount();
        Printer_CL printer;
        printer.SetOwner(nullptr, &settings.file);
        printer.RestoreFromSettings();
        EXPECT_EQ(Logged(log, L"OpenPrinterの失敗( Missing-Saved"), !damaged) << "the saved entry was looked at";

        settings.file.WriteInt(count, PRINTER_SECTION, PRINTER_KEY_COUNT);
        printer.TakeDevMode(MakeDevMode(L"Office Laser", 0, 0), nullptr);
        ASSERT_TRUE(printer.SaveSettings());
        // A full list keeps a length that reads back: the new printer takes the last entry.
        EXPECT_EQ(Count(settings), damaged ? 1 : PRINTER_SAVED_MAX);
        EXPECT_EQ(LastIndex(settings), damaged ? 0 : PRINTER_SAVED_MAX - 1);

        settings.file.WriteInt(count, PRINTER_SECTION, PRINTER_KEY_COUNT);
        printer.ClearSavedPrinters();
        EXPECT_EQ(Count(settings), 0);
        EXPECT_EQ(LastIndex(settings), -1);
        // A walk of such a list would take hours; the bound leaves a busy machine room.
        EXPECT_LT(GetTickCount() - start, 60000u);
    }
}

TEST(PrinterSettings, MarginsReplaceTheCurrentOnesOnlyWhereStored)
{
    TestSettings settings;
    settings.file.WriteInt(1500, PRINTER_SECTION, PRINTER_KEY_MARGIN_TOP);
    settings.file.WriteInt(700, PRINTER_SECTION, PRINTER_KEY_MARGIN_RIGHT);
    settings.file.WriteInt(2159, PRINTER_SECTION, PRINTER_KEY_PAPER_X);
    Printer_CL printer;
    printer.SetOwner(nullptr, &settings.file);
    printer.SetMargins(RECT{300, 300, 300, 300});
    ASSERT_TRUE(printer.LoadSettings());
    const RECT margins = printer.Margins();
    EXPECT_EQ(margins.left, 300);
    EXPECT_EQ(margins.top, 1500);
    EXPECT_EQ(margins.right, 700);
    EXPECT_EQ(margins.bottom, 300);
    EXPECT_EQ(printer.PageSetup().ptPaperSize.x, 2159);
    EXPECT_EQ(printer.PageSetup().ptPaperSize.y, PRINTER_DEFAULT_PAPER_Y);
}

TEST(PrinterSettings, DamagedEntriesAreRefusedBeforeAnyPrinterIsAsked)
{
    TestSettings settings;
    Printer_CL writer;
    writer.SetOwner(nullptr, &settings.file);
    const wchar_t* names[] = {L"Missing-Intact", L"Missing-WrongSize", L"Missing-SizeLie", L"Missing-Checksum",
                              L"Missing-Huge"};
    for (int i = 0; i < 5; ++i)
    {
        writer.TakeDevMode(MakeDevMode(names[i], static_cast<WORD>(8 * (i + 1)), 0x5A), nullptr);
        ASSERT_TRUE(writer.SaveSettings());
    }
    ASSERT_EQ(Count(settings), 5);
    // Entry 1: the stored size no longer matches the stored data.
    settings.file.WriteInt(static_cast<int>(sizeof(DEVMODEW)) + 4, PRINTER_SECTION,
                           IniIndexedKey(PRINTER_KEY_ITEM_SIZE, 1).c_str());
    // Entry 2: the data is intact but its header claims more driver bytes than it holds.
    {
        std::string data = SavedItem(settings, 2);
        reinterpret_cast<DEVMODEW*>(&data[0])->dmDriverExtra = 2000;
        settings.file.WriteStruct(PRINTER_SECTION, IniIndexedKey(PRINTER_KEY_ITEM_DATA, 2).c_str(), data.data(),
                                  static_cast<UINT>(data.size()));
    }
    // Entry 3: one hex digit changed, so the checksum fails.
    {
        std::wstring text = settings.file.GetString(PRINTER_SECTION, IniIndexedKey(PRINTER_KEY_ITEM_DATA, 3).c_str(), L"");
        text[200] = text[200] == L'0' ? L'1' : L'0';
        settings.file.WriteString(PRINTER_SECTION, IniIndexedKey(PRINTER_KEY_ITEM_DATA, 3).c_str(), text.c_str());
    }
    // Entry 4: a size no driver has.
    settings.file.WriteInt(PRINTER_DEVMODE_MAX_BYTES + 1, PRINTER_SECTION, IniIndexedKey(PRINTER_KEY_ITEM_SIZE, 4).c_str());
    settings.file.WriteInt(1, PRINTER_SECTION, PRINTER_KEY_LAST_INDEX);

    LogCapture log;
    Printer_CL printer;
    printer.SetOwner(nullptr, &settings.file);
    const bool restored = printer.RestoreFromSettings();
    // Only the intact entry reached the spooler (which does not know the printer).
    EXPECT_TRUE(Logged(log, L"OpenPrinterの失敗( Missing-Intact"));
    for (const wchar_t* damaged : {L"Missing-WrongSize", L"Missing-SizeLie", L"Missing-Checksum", L"Missing-Huge"})
        EXPECT_FALSE(Logged(log, damaged)) << "refused entry reached the spooler";
    // Nothing from the list became current: the list is forgotten and the system's default
    // printer (where there is one) is taken instead.
    if (TestPdfPrinter().empty())
    {
        EXPECT_FALSE(restored);
        EXPECT_TRUE(Logged(log, L"プリンターが使用できない状態だった。"));
    }
    else
    {
        EXPECT_TRUE(restored);
        EXPECT_EQ(printer.DeviceName(), TestPdfPrinter());
        EXPECT_EQ(Count(settings), 1);
    }
}

TEST(PrinterRestore, AHangingRestoreIsGivenUpAndNeverTouchesThePrinterAfterwards)
{
    TestSettings settings;
    Printer_CL printer;
    printer.SetOwner(nullptr, &settings.file);
    printer.TakeDevMode(MakeDevMode(L"Office Laser", 0, 0), nullptr);
    ASSERT_TRUE(printer.SaveSettings());
    const std::string before = printer.CopyDevMode();

    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<Printer_CL*> seen(nullptr);
    const DWORD start = GetTickCount();
    const PrinterRestoreResult result = RestorePrinterWithWatchdog(printer, nullptr, 300, [&](Printer_CL& restoring) {
        seen = &restoring;
        WaitForSingleObject(release, 60000);
        // Late, as a slow spooler would: it takes a printer and says it succeeded.
        restoring.TakeDevMode(MakeDevMode(L"Late Printer", 0, 0), nullptr);
        restoring.SetMargins(RECT{1, 2, 3, 4});
        SetEvent(finished);
        return true;
    });
    const DWORD waited = GetTickCount() - start;
    EXPECT_EQ(result, PrinterRestoreResult::TIMED_OUT);
    EXPECT_GE(waited, 250u);
    // Given up while the restore still hangs: the caller did not wait for it.
    EXPECT_EQ(WaitForSingleObject(finished, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(Count(settings), 0) << "the saved printers are forgotten after a time-out";
    EXPECT_EQ(LastIndex(settings), -1);

    SetEvent(release);
    ASSERT_EQ(WaitForSingleObject(finished, 30000), WAIT_OBJECT_0);
    Sleep(50);
    EXPECT_NE(seen.load(), &printer);
    EXPECT_FALSE(printer.IsUsable());
    EXPECT_EQ(printer.CopyDevMode(), before);
    EXPECT_EQ(printer.Margins().left, PRINTER_DEFAULT_MARGIN);
    CloseHandle(release);
    CloseHandle(finished);
}

TEST(PrinterRestore, ARestoreInTimeHandsItsPrinterOver)
{
    TestSettings settings;
    Printer_CL printer;
    printer.SetOwner(nullptr, &settings.file);
    EXPECT_EQ(RestorePrinterWithWatchdog(printer, nullptr, 5000,
                                         [](Printer_CL& restoring) {
                                             restoring.TakeDevMode(MakeDevMode(L"Found Printer", 24, 0x44), nullptr);
                                             restoring.SetMargins(RECT{500, 600, 700, 800});
                                             return true;
                                         }),
              PrinterRestoreResult::RESTORED);
    EXPECT_TRUE(printer.IsUsable());
    EXPECT_EQ(printer.DeviceName(), L"Found Printer");
    EXPECT_EQ(printer.CopyDevMode().size(), sizeof(DEVMODEW) + 24);
    EXPECT_EQ(printer.Margins().bottom, 800);
    EXPECT_EQ(printer.PrintDialog().hDevMode, printer.PageSetup().hDevMode);

    printer.ReleasePrintHandles();
    EXPECT_FALSE(printer.IsUsable());
    EXPECT_FALSE(printer.HasDevMode());
    EXPECT_EQ(printer.PrintDialog().hDevMode, nullptr);

    // A restore that finds nothing in time leaves the printer unusable.
    EXPECT_EQ(RestorePrinterWithWatchdog(printer, nullptr, 5000, [](Printer_CL&) { return false; }),
              PrinterRestoreResult::NO_PRINTER);
    EXPECT_FALSE(printer.IsUsable());
}

TEST(PrinterSpooler, DefaultPrinterIsTakenSavedAndMergedOnTheNextRestore)
{
    SKIP_WITHOUT_PDF_PRINTER();
    TestSettings settings;
    {
        Printer_CL printer;
        printer.SetOwner(nullptr, &settings.file);
        ASSERT_TRUE(printer.RestoreFromSettings());
        EXPECT_EQ(printer.DeviceName(), TestPdfPrinter());
        EXPECT_EQ(Count(settings), 1);
        EXPECT_EQ(LastIndex(settings), 0);
        EXPECT_GT(printer.PageSetup().ptPaperSize.x, 0);
    }

    // A landscape setting stored for that printer comes back through the driver.
    std::string saved = SavedItem(settings, 0);
    ASSERT_GE(saved.size(), sizeof(DEVMODEW));
    auto* mode = reinterpret_cast<DEVMODEW*>(&saved[0]);
    mode->dmFields |= DM_ORIENTATION;
    mode->dmOrientation = DMORIENT_LANDSCAPE;
    settings.file.WriteStruct(PRINTER_SECTION, IniIndexedKey(PRINTER_KEY_ITEM_DATA, 0).c_str(), saved.data(),
                              static_cast<UINT>(saved.size()));
    {
        Printer_CL printer;
        printer.SetOwner(nullptr, &settings.file);
        ASSERT_TRUE(printer.RestoreFromSettings());
        const std::string current = printer.CopyDevMode();
        ASSERT_GE(current.size(), sizeof(DEVMODEW));
        EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(current.data())->dmOrientation, DMORIENT_LANDSCAPE);
        EXPECT_EQ(Count(settings), 1) << "the list was kept";
    }

    // A saved device mode larger than the driver's is not copied: the driver's current one is
    // used, here told apart by its orientation.
    short driverOrientation = 0;
    {
        std::wstring name = TestPdfPrinter();
        HANDLE handle = nullptr;
        ASSERT_TRUE(OpenPrinterW(&name[0], &handle, nullptr));
        const LONG size = DocumentPropertiesW(nullptr, handle, &name[0], nullptr, nullptr, 0);
        std::string driver(static_cast<size_t>(size > 0 ? size : 0), '\0');
        ASSERT_GE(DocumentPropertiesW(nullptr, handle, &name[0], reinterpret_cast<DEVMODEW*>(&driver[0]), nullptr,
                                      DM_OUT_BUFFER),
                  0);
        ClosePrinter(handle);
        driverOrientation = reinterpret_cast<const DEVMODEW*>(driver.data())->dmOrientation;
    }
    std::string oversized = saved;
    oversized.resize(saved.size() + 4096, '\x77');
    auto* big = reinterpret_cast<DEVMODEW*>(&oversized[0]);
    big->dmDriverExtra = static_cast<WORD>(oversized.size() - big->dmSize);
    big->dmOrientation = driverOrientation == DMORIENT_LANDSCAPE ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
    settings.file.WriteInt(static_cast<int>(oversized.size()), PRINTER_SECTION,
                           IniIndexedKey(PRINTER_KEY_ITEM_SIZE, 0).c_str());
    settings.file.WriteStruct(PRINTER_SECTION, IniIndexedKey(PRINTER_KEY_ITEM_DATA, 0).c_str(), oversized.data(),
                              static_cast<UINT>(oversized.size()));
    {
        Printer_CL printer;
        printer.SetOwner(nullptr, &settings.file);
        ASSERT_TRUE(printer.RestoreFromSettings());
        const std::string current = printer.CopyDevMode();
        EXPECT_LT(current.size(), oversized.size());
        EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(current.data())->dmOrientation, driverOrientation);
    }

    // "last_item_index" past the list: nothing from it, the list cleared, the default taken.
    settings.file.WriteInt(5, PRINTER_SECTION, PRINTER_KEY_LAST_INDEX);
    {
        Printer_CL printer;
        printer.SetOwner(nullptr, &settings.file);
        ASSERT_TRUE(printer.RestoreFromSettings());
        EXPECT_EQ(printer.DeviceName(), TestPdfPrinter());
        EXPECT_EQ(Count(settings), 1);
        EXPECT_EQ(LastIndex(settings), 0);
        EXPECT_EQ(SavedItem(settings, 0).size(), printer.CopyDevMode().size());
    }
}
