// A Corvelnaut.exe process saving a 1 GiB file (opened in the restricted mode, its first byte
// deleted) while this program resizes its main window again and again, or minimises and
// restores it: the saved file holds exactly the edited bytes, round after round.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "editor/core/executor/CommandIds.h"
#include "tests/editor/app/support/EditorProcess.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestWatchdog.h"
#include "tests/support/WindowTestHelpers.h"

namespace
{
constexpr int64_t FILE_BYTES = 1LL << 30;
constexpr size_t CHUNK_BYTES = 8 << 20;
constexpr DWORD SAVE_TIMEOUT_MS = 60000;
const wchar_t RESTRICTED_QUESTION_CAPTION[] = L"ユーザー確認 - Corvelnaut";

// Word i of the file holds i: every 64 KiB block of it differs from every other, so a block
// read from the wrong place cannot pass. Writes the bytes at offsets [from, from + count).
void FillPattern(uint8_t* out, int64_t from, size_t count)
{
    const int64_t firstWord = from / 4;
    const size_t skip = static_cast<size_t>(from % 4);
    const size_t words = (skip + count + 3) / 4;
    std::unique_ptr<uint32_t[]> buffer(new uint32_t[words]);
    for (size_t i = 0; i < words; ++i)
        buffer[i] = static_cast<uint32_t>(firstWord + static_cast<int64_t>(i));
    memcpy(out, reinterpret_cast<const uint8_t*>(buffer.get()) + skip, count);
}

bool WritePatternFile(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::unique_ptr<uint8_t[]> chunk(new uint8_t[CHUNK_BYTES]);
    bool ok = true;
    for (int64_t at = 0; ok && at < FILE_BYTES; at += CHUNK_BYTES)
    {
        FillPattern(chunk.get(), at, CHUNK_BYTES);
        DWORD written = 0;
        ok = WriteFile(file, chunk.get(), CHUNK_BYTES, &written, nullptr) && written == CHUNK_BYTES;
    }
    CloseHandle(file);
    return ok;
}

std::string Hex(const uint8_t* bytes, size_t count)
{
    std::ostringstream text;
    text << std::hex;
    for (size_t i = 0; i < count; ++i)
        text << (bytes[i] < 16 ? " 0" : " ") << int(bytes[i]);
    return text.str();
}

// Empty when the file holds the pattern from offset skipped on (the original with its first
// skipped bytes deleted); otherwise where and how it first differs.
std::string DifferenceFromPattern(const std::wstring& path, int64_t skipped)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "cannot be opened";
    const int64_t size = FILE_BYTES - skipped;
    std::ostringstream difference;
    difference << std::hex;
    LARGE_INTEGER actual = {};
    if (!GetFileSizeEx(file, &actual) || actual.QuadPart != size)
        difference << "holds 0x" << actual.QuadPart << " bytes, not 0x" << size;
    std::unique_ptr<uint8_t[]> saved(new uint8_t[CHUNK_BYTES]);
    std::unique_ptr<uint8_t[]> expected(new uint8_t[CHUNK_BYTES]);
    for (int64_t at = 0; at < size && difference.tellp() == 0; at += CHUNK_BYTES)
    {
        const DWORD want = static_cast<DWORD>(std::min<int64_t>(CHUNK_BYTES, size - at));
        DWORD got = 0;
        if (!ReadFile(file, saved.get(), want, &got, nullptr) || got != want)
        {
            difference << "cannot be read at 0x" << at;
            break;
        }
        FillPattern(expected.get(), at + skipped, got);
        if (memcmp(saved.get(), expected.get(), got) == 0)
            continue;
        size_t first = 0;
        while (saved[first] == expected[first])
            ++first;
        const size_t shown = std::min<size_t>(16, got - first);
        difference << "differs at 0x" << at + static_cast<int64_t>(first) << ":"
                   << Hex(&saved[first], shown) << " in place of" << Hex(&expected[first], shown);
    }
    CloseHandle(file);
    return difference.str();
}

// What the test does to the main window while the save runs.
enum class Disturbance
{
    Resize,
    MinimiseAndRestore,
};

class ResizingDuringASave : public WindowTest
{
protected:
    // The editor on the file in the restricted mode, which opens at once and keeps the file;
    // without backups, so that no round leaves a copy of 1 GiB behind.
    bool Start()
    {
        editor.Settings([](const Inifile_CL& ini) { ini.WriteInt(0, L"DISP_INFO", L"BackupGeneration"); });
        if (!editor.placed || !editor.process.Start(editor.folder, L"Corvelnaut.exe", L"\"" + path + L"\""))
            return false;
        if (editor.Answer(RESTRICTED_QUESTION_CAPTION, IDYES, EditorProcess::START_TIMEOUT_MS) == L"(no message box)")
            return false;
        editor.window = WaitForWindowOfClass(editor.process.Id(), L"MainWindowClass", EditorProcess::START_TIMEOUT_MS);
        return editor.window && editor.WaitForSize(FILE_BYTES);
    }

    // Deletes the first byte, saves, and disturbs the window for as long as the save keeps it
    // disabled; the number of disturbances made during the save.
    int SaveWhile(Disturbance disturbance, int64_t sizeAfterDelete)
    {
        editor.Key(VK_DELETE);
        if (!editor.WaitForSize(sizeAfterDelete))
            return -1;
        editor.Command(CMD_FILE_SAVE);
        if (!PumpUntil([&] { return !IsWindowEnabled(editor.window); }, 10000))
            return -1;
        int made = 0;
        // A save that fails keeps the window disabled under its message: the bound ends the loop.
        const DWORD began = GetTickCount();
        while (!IsWindowEnabled(editor.window) && GetTickCount() - began < SAVE_TIMEOUT_MS)
        {
            if (disturbance == Disturbance::Resize)
            {
                // Heights and widths that change the rows and the bytes per row.
                const int step = made % 7;
                SetWindowPos(editor.window, nullptr, 0, 0, 560 + 90 * step, 420 + 70 * step,
                             SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
            }
            else
            {
                ShowWindow(editor.window, made % 2 == 0 ? SW_MINIMIZE : SW_RESTORE);
            }
            ++made;
        }
        ShowWindow(editor.window, SW_RESTORE);
        return made;
    }

    ScratchFolder scratch;
    EditorProcess editor{scratch, L"editor"};
    std::wstring path = scratch.File(L"large.bin");
};
}

TEST_F(ResizingDuringASave, LeavesExactlyTheEditedBytesRoundAfterRound)
{
    SetTestTimeLimit(240);
    ASSERT_TRUE(WritePatternFile(path));
    ASSERT_TRUE(Start());

    const Disturbance rounds[] = {Disturbance::Resize, Disturbance::MinimiseAndRestore, Disturbance::Resize,
                                  Disturbance::MinimiseAndRestore};
    int64_t deleted = 0;
    for (const Disturbance disturbance : rounds)
    {
        ++deleted;
        SCOPED_TRACE(testing::Message() << "round " << deleted);
        const int made = SaveWhile(disturbance, FILE_BYTES - deleted);
        ASSERT_GE(made, 0) << "the delete or the save did not begin";
        EXPECT_GE(made, 5) << "the window was hardly disturbed during the save";
        EXPECT_EQ(nullptr, WaitForWindow(editor.process.Id(), L"エラー", 0)) << "the save failed";
        EXPECT_EQ(nullptr, WaitForWindow(editor.process.Id(), L"エラーが発生しました", 0)) << "the save failed";
    }
    // The editor ends without asking: every save took all edits.
    EXPECT_EQ(0u, editor.Close());

    // Each round saved what the document read back from the last one: a block damaged in any
    // round stays in the file.
    EXPECT_EQ("", DifferenceFromPattern(path, deleted));
}
