// The virtual result list: its columns and row order for hits across many files, the
// address column, a million hits, and the report of a search cut off at the bound of hits.
#include "tests/grep/dialogs/GrepDialogTest.h"

#include <algorithm>
#include <map>

#include "tests/grep/GrepTestFiles.h"

using namespace greptest;

namespace
{
class ResultList : public GrepDialogTest
{
protected:
    HWND List() { return main.ResultList()->Window(); }
    int Rows() { return static_cast<int>(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0)); }
};

std::vector<uint8_t> NeedleFile(const std::vector<size_t>& at, size_t size)
{
    std::vector<uint8_t> bytes(size, 0x00);
    for (size_t offset : at)
    {
        bytes[offset] = 0xCA;
        bytes[offset + 1] = 0xFE;
    }
    return bytes;
}
}

TEST_F(ResultList, HitsAcrossManyFilesAreListedByFileInTheOrderFound)
{
    // Twelve files in three folders, one without hits; names and folders with spaces and
    // Japanese characters.
    std::map<std::wstring, std::vector<int64_t>> expected;
    const wchar_t* folders[] = {L"", L"\\サブ フォルダ", L"\\サブ フォルダ\\深い"};
    std::wstring tree = scratch.File(L"検索 ツリー");
    ASSERT_TRUE(MakeFolder(tree));
    ASSERT_TRUE(MakeFolder(tree + folders[1]));
    ASSERT_TRUE(MakeFolder(tree + folders[2]));
    for (int i = 0; i < 12; ++i)
    {
        std::vector<size_t> at;
        for (int k = 0; k < i % 4; ++k)
            at.push_back(static_cast<size_t>(3 + 10 * k + i));
        std::wstring path = tree + folders[i % 3] + L"\\ファイル " + std::to_wstring(i) + L".bin";
        ASSERT_TRUE(WriteBytes(path, NeedleFile(at, 64)));
        for (size_t offset : at)
            expected[path].push_back(static_cast<int64_t>(offset));
    }
    size_t total = 0;
    for (const auto& file : expected)
        total += file.second.size();
    Open();
    ASSERT_EQ(L"18件見つかりました。", RunSearch(main, tree, L"*.*", L"CAFE"));
    ASSERT_EQ(static_cast<int>(total), Rows());

    // Every file is one run of rows, its offsets ascending; columns show name, address and
    // folder of the row's hit.
    std::vector<std::wstring> runs;
    int64_t previous = -1;
    for (int row = 0; row < Rows(); ++row)
    {
        std::wstring path = CellText(row, 2) + CellText(row, 0);
        ASSERT_EQ(1u, expected.count(path)) << Utf8(path);
        if (runs.empty() || runs.back() != path)
        {
            runs.push_back(path);
            previous = -1;
        }
        int64_t offset = std::stoll(CellText(row, 1).substr(2), nullptr, 16);
        EXPECT_GT(offset, previous) << "row " << row;
        previous = offset;
        EXPECT_EQ(L'\\', CellText(row, 2).back());
    }
    std::vector<std::wstring> sortedRuns = runs;
    std::sort(sortedRuns.begin(), sortedRuns.end());
    EXPECT_EQ(sortedRuns.end(), std::adjacent_find(sortedRuns.begin(), sortedRuns.end())) << "a file listed twice";
    EXPECT_EQ(expected.size(), runs.size());

    // Dragged columns keep their texts: the list asks by column, not by place.
    std::wstring name = CellText(4, 0), address = CellText(4, 1), folder = CellText(4, 2);
    int order[3] = {2, 0, 1};
    ASSERT_TRUE(SendMessageW(List(), LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(order)));
    EXPECT_EQ(name, CellText(4, 0));
    EXPECT_EQ(address, CellText(4, 1));
    EXPECT_EQ(folder, CellText(4, 2));
}

TEST_F(ResultList, AddressColumnShowsHighThenLowHalf)
{
    Open();
    const int64_t offsets[] = {0, 0xFFFFFFFFLL, 0x100000000LL, 0x123456789ABCDEF0LL};
    main.Results().AddHits(L"C:\\data\\big.bin", offsets, 4);
    main.Results().AddHits(L"nofolder.bin", offsets, 1);
    main.OnRefreshTimer();
    ASSERT_EQ(5, Rows());
    const wchar_t* texts[] = {L"0x0000000000000000", L"0x00000000FFFFFFFF", L"0x0000000100000000",
                              L"0x123456789ABCDEF0"};
    for (int row = 0; row < 4; ++row)
    {
        EXPECT_EQ(texts[row], CellText(row, 1));
        EXPECT_EQ(L"big.bin", CellText(row, 0));
        EXPECT_EQ(L"C:\\data\\", CellText(row, 2));
    }
    // A path without a folder: the name column is empty and the folder column shows it.
    EXPECT_EQ(L"", CellText(4, 0));
    EXPECT_EQ(L"nofolder.bin", CellText(4, 2));
    EXPECT_EQ(L"", CellText(5, 0)) << "no row, no text";
}

TEST_F(ResultList, AMillionHitsFillAndScrollAsAVirtualList)
{
    // A list that held its rows would take minutes to fill a million; a virtual list asks
    // for the rows it shows, so a page costs the same however many rows there are (timed
    // by bench/resultlist.sh, not here: a busy machine must not change a test's verdict).
    Open();
    EXPECT_TRUE(GetWindowLongPtrW(List(), GWL_STYLE) & LVS_OWNERDATA);
    main.Results().Clear();
    std::vector<int64_t> offsets(1000);
    for (int file = 0; file < 1000; ++file)
    {
        for (size_t k = 0; k < offsets.size(); ++k)
            offsets[k] = static_cast<int64_t>(file) * 0x100000000LL + static_cast<int64_t>(k * 3);
        ASSERT_TRUE(main.Results().AddHits(L"C:\\many\\f" + std::to_wstring(file) + L".bin", offsets.data(),
                                           offsets.size()));
    }
    main.OnRefreshTimer();  // the count, and the last row scrolled into view
    UpdateWindow(List());
    ASSERT_EQ(1000000, Rows());
    EXPECT_EQ(999999, SendMessageW(List(), LVM_GETTOPINDEX, 0, 0) + SendMessageW(List(), LVM_GETCOUNTPERPAGE, 0, 0) - 1);
    // Pages down from the top move by a page each.
    SendMessageW(List(), LVM_ENSUREVISIBLE, 0, FALSE);
    UpdateWindow(List());
    const int perPage = static_cast<int>(SendMessageW(List(), LVM_GETCOUNTPERPAGE, 0, 0));
    ASSERT_GT(perPage, 0);
    for (int pages = 0; pages < 50; ++pages)
    {
        SendMessageW(List(), WM_VSCROLL, SB_PAGEDOWN, 0);
        UpdateWindow(List());
    }
    EXPECT_EQ(50 * perPage, SendMessageW(List(), LVM_GETTOPINDEX, 0, 0));
    SendMessageW(List(), LVM_ENSUREVISIBLE, 500000, FALSE);
    UpdateWindow(List());
    int top = static_cast<int>(SendMessageW(List(), LVM_GETTOPINDEX, 0, 0));
    EXPECT_LE(top, 500000);
    EXPECT_GT(top, 500000 - 100);

    EXPECT_EQ(L"f500.bin", CellText(500000, 0));
    EXPECT_EQ(L"0x000001F400000000", CellText(500000, 1));
    EXPECT_EQ(L"0x000003E700000BB5", CellText(999999, 1));
}

TEST_F(ResultList, ASearchCutOffAtTheBoundSaysSo)
{
    std::wstring tree = scratch.File(L"tree");
    ASSERT_TRUE(MakeFolder(tree));
    ASSERT_TRUE(WriteBytes(tree + L"\\three.bin", NeedleFile({0, 10, 20}, 32)));
    ASSERT_TRUE(WriteBytes(tree + L"\\two.bin", NeedleFile({0, 10}, 32)));
    struct Case
    {
        size_t bound;
        const wchar_t* text;
        UINT icon;
    } cases[] = {
        {6, L"5件見つかりました。", MB_ICONINFORMATION},
        {5, L"5件見つかりました。", MB_ICONINFORMATION}, // reached, but nothing was dropped
        {4, L"4件見つかりました。\n一致件数が上限の4件に達したため、検索を打ち切りました。", MB_ICONWARNING},
        {1, L"1件見つかりました。\n一致件数が上限の1件に達したため、検索を打ち切りました。", MB_ICONWARNING},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bound);
        MainWindow_CL bounded(c.bound);
        ASSERT_TRUE(bounded.CreateModeless(0, 0, nullptr));
        UINT icon = 0;
        EXPECT_EQ(c.text, RunSearch(bounded, tree, L"*.bin", L"CAFE", &icon));
        EXPECT_EQ(c.icon, icon);
        EXPECT_EQ(static_cast<LRESULT>(std::min<size_t>(c.bound, 5)),
                  SendMessageW(bounded.ResultList()->Window(), LVM_GETITEMCOUNT, 0, 0));
        DestroyWindow(bounded.Window());
    }
}
