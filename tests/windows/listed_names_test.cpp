// Names in the mods folder that no command could be given back, and names
// the system takes for a device, on the Windows file system. The odd entries
// are written through the extended-length form, which hands a name to the
// file system as it stands, as another program may have written them.
#include <winsock2.h>  // before windows.h, as Asio's headers require
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "commands/minecraft/profile_switch.hpp"
#include "json/record.hpp"
#include "platform/folders.hpp"
#include "platform/windows/extended_path.hpp"
#include "support/program.hpp"
#include "support/temp_dir.hpp"
#include "wide_names.hpp"
#include "windows/support/stand_in_java.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::read_file;
using kestrovane::testing::run_harness;
using kestrovane::testing::ScopedEnv;
using kestrovane::testing::TempDir;
using kestrovane::testing::wide_names;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

// `name` in `folder` in the extended form, which the system's name rules never touch.
std::wstring raw_path(const fs::path& folder, const std::wstring& name) {
    return platform::windows::extended_path(folder) + L"\\" + name;
}

// Writes `contents` under `name` exactly.
bool write_raw(const fs::path& folder, const std::wstring& name, std::string_view contents) {
    const std::wstring path = raw_path(folder, name);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool whole = WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr) &&
                 written == contents.size();
    return CloseHandle(file) && whole;
}

std::string read_raw(const fs::path& folder, const std::wstring& name) {
    return read_file(fs::path(raw_path(folder, name)));
}

class ListedNames : public ::testing::Test {
protected:
    // Names the system would normalise are removed by their extended form:
    // the folder could not be removed with them in it.
    void TearDown() override {
        for (const std::wstring& name : wide_names(mods)) {
            DeleteFileW(raw_path(mods, name).c_str());
        }
    }

    TempDir root;
    fs::path appdata = root.path() / "Roaming";
    fs::path mods = appdata / ".minecraft" / "mods";
    ScopedEnv appdata_env{"APPDATA", appdata};
};

TEST_F(ListedNames, DeviceNamesAreRefusedAndNothingIsTouched) {
    write_file(mods / "ok.jar", "ok");
    const fs::path source = root.path() / "new.jar";
    write_file(source, "new");
    for (const char* name : {"nul.jar", "COM1.txt", "con.jar", "aux", "lpt1.txt", "Nul .jar", "CONIN$.jar", "conout$.txt",
                             "Conin$ .jar.disabled"}) {
        for (const auto& [command, args] : {
                 std::pair{"install_mod", json::Value{{"sourcePath", platform::path_text(source)}, {"modFilename", name}}},
                 std::pair{"uninstall_mod", json::Value{{"modFilename", name}}},
                 std::pair{"toggle_mod", json::Value{{"modFilename", name}}},
             }) {
            auto run = run_harness({command, json::to_text(args)});
            EXPECT_EQ(run.status, 1) << command << " " << name;
            EXPECT_EQ(run.output, "Invalid mod filename\n") << command << " " << name;
        }
    }
    EXPECT_EQ(wide_names(mods), (std::set<std::wstring>{L"ok.jar"}));
}

// Read back through the system's path normalisation, "x.jar." would be
// "x.jar", which is not there, and "con.jar" the console: the whole listing
// used to fail for one of them.
TEST_F(ListedNames, EntriesNoCommandCouldTakeBackAreLeftOutOfTheListing) {
    write_file(mods / "ok.jar", "ok");
    const std::wstring odd[] = {L"x.jar.", L"y.jar ", L"con.jar", L"com1.jar.disabled", L"CONIN$.jar"};
    for (const std::wstring& name : odd) {
        if (!write_raw(mods, name, "odd")) GTEST_SKIP() << "this file system refuses a name of this kind";
    }
    ASSERT_EQ(wide_names(mods).size(), 1 + std::size(odd)) << "each odd name is stored as written";

    auto run = run_harness({"list_installed_mods"});
    ASSERT_EQ(run.status, 0) << run.output;
    auto listed = json::parse(run.output);
    ASSERT_TRUE(listed) << run.output;
    ASSERT_EQ(listed->size(), 1u) << run.output;
    EXPECT_EQ((*listed)[0]["filename"], "ok.jar");
}

// Read as UTF-8 both would be "caf\uFFFD.jar", and the second rename would
// replace the first one's file.
TEST_F(ListedNames, TheProfileSwitchRenamesNamesWithUnpairedSurrogatesAsTheyAreStored) {
    const std::wstring first = std::wstring(L"caf") + wchar_t(0xD800) + L".jar";
    const std::wstring second = std::wstring(L"caf") + wchar_t(0xDBFF) + L".jar";
    if (!write_raw(mods, first, "one") || !write_raw(mods, second, "two")) {
        GTEST_SKIP() << "this file system refuses names that are not valid UTF-16";
    }
    auto run = run_harness({"list_installed_mods"});
    EXPECT_EQ(run.output, "[]\n");
    ASSERT_TRUE(apply_profile(mods, keep_list("default")));
    EXPECT_EQ(wide_names(mods), (std::set<std::wstring>{first + L".disabled", second + L".disabled"}));
    EXPECT_EQ(read_raw(mods, first + L".disabled"), "one");
    EXPECT_EQ(read_raw(mods, second + L".disabled"), "two");
}

// Windows matches names whatever their case: "X.jar.jar" and "x.jar" would
// both become "x.jar.disabled", and the second rename would replace the
// first one's file. The launch fails before renaming anything.
TEST_F(ListedNames, TheProfileSwitchRefusesTwoModsWhoseNewNamesDifferOnlyInCase) {
    const fs::path mc = appdata / ".minecraft";
    write_file(mc / "versions/fabric-loader-a/fabric-loader-a.json",
               R"({"mainClass":"M","libraries":[{"name":"a:b:1"}]})");
    write_file(mc / "libraries/a/b/1/b-1.jar", "");
    write_file(mods / "X.jar.jar", "two");
    write_file(mods / "x.jar", "one");
    kestrovane::testing::StandInJava java{"stand-in-java.exe"};
    auto run = run_harness({"launch_minecraft", R"({"profileId":"default"})"});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("`X.jar.jar`"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("`x.jar`"), std::string::npos) << run.output;
    EXPECT_EQ(wide_names(mods), (std::set<std::wstring>{L"X.jar.jar", L"x.jar"}));
    EXPECT_EQ(read_file(mods / "X.jar.jar"), "two");
    EXPECT_EQ(read_file(mods / "x.jar"), "one");
}

}  // namespace
