// Entry names that try to leave the folder they are unpacked into.
#include <gtest/gtest.h>

#include <windows.h>

#include "TestFiles.h"
#include "TestZipWriter.h"
#include "installer/zip/Zip.h"

namespace
{
std::string Narrow(const std::wstring& ascii)
{
    return std::string(ascii.begin(), ascii.end());
}

std::string Replaced(std::string text, char from, char to)
{
    for (char& c : text)
        if (c == from)
            c = to;
    return text;
}

// Makes its folder the current folder, so that names relative to the current folder
// or to the drive's current folder would land where the test looks.
class CurrentFolder
{
public:
    explicit CurrentFolder(const std::wstring& folder)
    {
        GetCurrentDirectoryW(MAX_PATH, m_saved);
        SetCurrentDirectoryW(folder.c_str());
    }
    ~CurrentFolder() { SetCurrentDirectoryW(m_saved); }

private:
    wchar_t m_saved[MAX_PATH];
};
}

TEST(ZipTraversal, NamesLeadingOutsideAreNeitherCreatedNorWritten)
{
    ASSERT_EQ(932u, GetACP()) << "the tests run under the Japanese locale";
    ScratchFolder work;
    const std::wstring parent = work.File(L"parent");
    const std::wstring target = parent + L"\\target";
    // Every escaping name below would land in parent (or name it): parent must end up
    // holding the target folder and nothing else.
    const std::string parentPath = Narrow(parent); // e.g. Z:\work\...\parent
    const std::string drive = parentPath.substr(0, 2);
    const std::string rooted = parentPath.substr(2); // \work\...\parent
    const std::string cases[] = {
        "../escaped",
        "..\\escaped",
        "a/../../escaped",
        "a\\..\\..\\escaped",
        "a/b/../../../escaped",
        "..",
        "./../escaped",
        ".. /escaped",
        "... /escaped",
        drive + "escaped",
        drive + "..\\escaped",
        parentPath + "\\escaped",
        Replaced(parentPath, '\\', '/') + "/escaped",
        rooted + "\\escaped",
        Replaced(rooted, '\\', '/') + "/escaped",
        "\\\\?\\" + parentPath + "\\escaped",
        "\\\\srv\\share\\escaped",
        "//srv/share/escaped",
        "/escaped",
        "\\escaped",
        ShiftJis(L"ソ/../../escaped"),
        ShiftJis(L"ソ\\..\\..\\escaped"),
        ShiftJis(L"表\\..\\..\\escaped"),
        "",
    };
    for (const std::string& name : cases) {
        SCOPED_TRACE("name: " + name);
        RemoveTree(parent);
        CreateDirectoryW(parent.c_str(), nullptr);
        CreateDirectoryW(target.c_str(), nullptr);
        TestZipEntry file;
        file.name = name;
        file.data = "escaped";
        TestZipEntry folder;
        folder.name = name + "/";
        folder.attributes = ZIP_ATTRIBUTE_DIRECTORY;
        folder.method = 0;
        TestZipEntry ok;
        ok.name = "ok.txt";
        ok.data = "inside";
        const std::wstring archive = work.File(L"theme.zip");
        ASSERT_TRUE(WriteFileBytes(archive, BuildTestZip({folder, file, ok}).bytes));

        TestUnpack run;
        {
            CurrentFolder inside(parent);
            run = UnpackTestZip(archive, target);
        }
        EXPECT_EQ(ZIP_ERR_UNSAFE_NAME, run.extracted);
        EXPECT_EQ(std::vector<std::wstring>({L"ok.txt"}), run.tree) << "the other entries are still written";
        EXPECT_EQ(std::vector<std::wstring>({L"target\\", L"target\\ok.txt"}), ListTree(parent));
        EXPECT_FALSE(FileExists(parent.substr(0, 2) + L"\\escaped")) << "the root of the drive";
    }
}
