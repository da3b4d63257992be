// The extended-length form every path takes on its way to the system's file
// calls, and a folder tree deeper than the system's old limit of 260
// characters through the whole file layer, the streaming writer included.
#include "platform/windows/extended_path.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/directory.hpp"
#include "platform/file_writer.hpp"
#include "platform/files.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::read_file;
using kestrovane::testing::TempDir;
namespace fs = std::filesystem;

struct Case {
    std::wstring given;
    std::wstring expected;
};

void expect_each(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(platform::windows::extended_path(c.given), c.expected) << fs::path(c.given).string();
    }
}

TEST(ExtendedPath, IsTheAbsoluteNormalisedPathInTheExtendedForm) {
    const std::wstring here = (fs::current_path() / L"mods\\a.jar").native();
    expect_each({
        {L"C:\\Users\\p\\mods\\a.jar", L"\\\\?\\C:\\Users\\p\\mods\\a.jar"},
        {L"C:/Users/p/mods/a.jar", L"\\\\?\\C:\\Users\\p\\mods\\a.jar"},
        // The mod store's own path text holds both separators.
        {L"C:\\Users\\p\\Kestrovane/mods\\a.jar", L"\\\\?\\C:\\Users\\p\\Kestrovane\\mods\\a.jar"},
        {L"C:\\Users\\.\\p\\x\\..\\mods\\a.jar", L"\\\\?\\C:\\Users\\p\\mods\\a.jar"},
        {L"\\\\server\\share\\mods\\a.jar", L"\\\\?\\UNC\\server\\share\\mods\\a.jar"},
        {L"//server/share/mods/a.jar", L"\\\\?\\UNC\\server\\share\\mods\\a.jar"},
        {L"mods\\a.jar", L"\\\\?\\" + here},
        {L"mods/a.jar", L"\\\\?\\" + here},
        // Already extended: only what joining added is tidied. A device stays one.
        {L"\\\\?\\C:\\Users\\p/x\\..\\a.jar", L"\\\\?\\C:\\Users\\p\\a.jar"},
        {L"\\\\?\\UNC\\server\\share\\a.jar", L"\\\\?\\UNC\\server\\share\\a.jar"},
        {L"\\\\.\\pipe\\kestrovane", L"\\\\.\\pipe\\kestrovane"},
        {L"", L""},
    });
}

TEST(ExtendedPath, TextJoinedToAnExtendedPathIsTidiedAndNoNameIsChanged) {
    expect_each({
        // APPDATA in the extended form, with the game's folders joined by "/".
        {L"\\\\?\\C:\\Users\\p\\AppData\\Roaming/.minecraft/mods",
         L"\\\\?\\C:\\Users\\p\\AppData\\Roaming\\.minecraft\\mods"},
        {L"\\\\?\\C:\\Users\\p\\a/./b/../c", L"\\\\?\\C:\\Users\\p\\a\\c"},
        {L"\\\\?\\C:\\Users\\p\\\\mods//a.jar", L"\\\\?\\C:\\Users\\p\\mods\\a.jar"},
        {L"\\??\\C:\\Users\\p/mods", L"\\??\\C:\\Users\\p\\mods"},
        {L"\\\\?\\UNC\\server\\share/mods/../a.jar", L"\\\\?\\UNC\\server\\share\\a.jar"},
        // ".." stops at the drive, the share or the volume.
        {L"\\\\?\\C:\\a\\..\\..\\..", L"\\\\?\\C:\\"},
        {L"\\\\?\\UNC\\server\\share\\..\\..\\a.jar", L"\\\\?\\UNC\\server\\share\\a.jar"},
        {L"\\\\?\\Volume{0b1c}\\a\\..\\..\\b", L"\\\\?\\Volume{0b1c}\\b"},
        // The root folder keeps its separator, the volume has none.
        {L"\\\\?\\C:\\", L"\\\\?\\C:\\"},
        {L"\\\\?\\C:", L"\\\\?\\C:"},
        {L"\\\\?\\C:\\mods/", L"\\\\?\\C:\\mods\\"},
        // Names as another program wrote them reach the system as they are:
        // trailing dots and blanks, device names, dots that are part of a name.
        {L"\\\\?\\C:\\mods\\x.jar.", L"\\\\?\\C:\\mods\\x.jar."},
        {L"\\\\?\\C:\\mods\\x.jar ", L"\\\\?\\C:\\mods\\x.jar "},
        {L"\\\\?\\C:\\mods\\con.jar", L"\\\\?\\C:\\mods\\con.jar"},
        {L"\\\\?\\C:\\mods\\...\\.x\\..y\\ .", L"\\\\?\\C:\\mods\\...\\.x\\..y\\ ."},
    });
}

TEST(ExtendedPath, PartsJoinedWithSlashesToAnExtendedFolderReachTheirFiles) {
    TempDir dir;
    // APPDATA as another program may set it, in the extended form.
    const std::wstring appdata = L"\\\\?\\" + dir.path().native();
    const fs::path mods = appdata + L"/.minecraft/./mods";
    const fs::path mod = mods.native() + L"/a.jar";
    ASSERT_TRUE(platform::create_dir_all(mods));
    ASSERT_TRUE(platform::write_file_atomically(mod, "bytes"));
    EXPECT_EQ(read_file(dir.path() / ".minecraft" / "mods" / "a.jar"), "bytes");
    EXPECT_TRUE(platform::exists(appdata + L"/.minecraft/mods/../mods/a.jar"));
    ASSERT_TRUE(platform::rename(mod, mods.native() + L"/a.jar.disabled"));
    EXPECT_EQ(platform::read_text_file(appdata + L"/.minecraft/mods/a.jar.disabled").value(), "bytes");
    EXPECT_TRUE(platform::remove_file(appdata + L"/.minecraft/mods/a.jar.disabled"));
    EXPECT_FALSE(platform::exists(dir.path() / ".minecraft" / "mods" / "a.jar.disabled"));
}

TEST(ExtendedPath, FilesFarBeyondTheOldLimitAreWrittenListedMovedAndRemoved) {
    TempDir dir;
    fs::path deep = dir.path();
    for (int i = 0; i < 8; ++i) deep /= std::wstring(40, static_cast<wchar_t>(L'a' + i));
    ASSERT_GT(deep.native().size(), 320u);
    ASSERT_TRUE(platform::create_dir_all(deep / "mods"));
    const fs::path mod = deep / "mods" / "a.jar";
    ASSERT_TRUE(platform::write_file_atomically(mod, "bytes"));
    ASSERT_TRUE(platform::copy_file_atomically(mod, deep / "mods" / "b.jar"));
    ASSERT_TRUE(platform::rename(deep / "mods" / "b.jar", deep / "mods" / "b.jar.disabled"));
    EXPECT_EQ(platform::read_text_file(deep / "mods" / "b.jar.disabled").value(), "bytes");
    EXPECT_EQ(platform::file_status(mod).value().size, 5u);
    {
        auto writer = platform::FileWriter::create(deep / "mods" / "c.jar");
        ASSERT_TRUE(writer) << writer.error();
        ASSERT_TRUE(writer->write("streamed"));
        ASSERT_TRUE(writer->commit());
    }
    EXPECT_EQ(platform::read_text_file(deep / "mods" / "c.jar").value(), "streamed");
    EXPECT_TRUE(platform::remove_file(deep / "mods" / "c.jar"));

    std::vector<std::string> names;
    ASSERT_TRUE(platform::for_each_entry(deep / "mods", [&](const std::string& name) {
        names.push_back(name);
        return true;
    }));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.jar", "b.jar.disabled"}));

    EXPECT_TRUE(platform::remove_file(mod));
    EXPECT_TRUE(platform::remove_file(deep / "mods" / "b.jar.disabled"));
    EXPECT_FALSE(platform::exists(mod));
}

}  // namespace
