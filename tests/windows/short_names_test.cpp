// Windows finds a file by its 8.3 short name too: a new name that is another
// file's short name reaches that file, and renaming onto it would replace
// it. The short names here are the ones the system itself gives.
#include <winsock2.h>  // before windows.h, as Asio's headers require
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <string_view>

#include "commands/minecraft/profile_switch.hpp"
#include "json/record.hpp"
#include "platform/folders.hpp"
#include "platform/utf8.hpp"
#include "support/program.hpp"
#include "support/temp_dir.hpp"
#include "wide_names.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::read_file;
using kestrovane::testing::run_harness;
using kestrovane::testing::ScopedEnv;
using kestrovane::testing::TempDir;
using kestrovane::testing::wide_names;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

// The last part of the system's short path for `path`; empty when it keeps
// no short name there.
std::wstring short_name(const fs::path& path) {
    DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (size == 0) return {};
    std::wstring shortened(size, L'\0');
    shortened.resize(GetShortPathNameW(path.c_str(), shortened.data(), size));
    return fs::path(shortened).filename().native();
}

class ShortNames : public ::testing::Test {
protected:
    // Writes the mod and a disabled file named by the mod's short name, whose
    // new name, on being enabled, is that short name: "SODI~5HQ.jar".
    void SetUp() override {
        write_file(mods / long_name, "the mod");
        const std::wstring shortened = short_name(mods / long_name);
        if (shortened.empty() || platform::compare_file_names(platform::to_wtf8(shortened), long_name) == 0) {
            GTEST_SKIP() << "this drive keeps no short names (8.3 names turned off)";
        }
        ASSERT_TRUE(shortened.size() > 4 && shortened.ends_with(L".JAR")) << platform::to_wtf8(shortened);
        stem = platform::to_wtf8(shortened.substr(0, shortened.size() - 4));
        write_file(mods / platform::path_from_utf8(stem + ".jar.disabled"), "another mod");
    }

    std::string refusal(std::string_view who) const {
        return std::string(who) + " would rename `" + stem + ".jar.disabled` to `" + stem +
               ".jar`, the short name of `" + long_name + "`, so it renamed nothing";
    }

    void expect_untouched() const {
        EXPECT_EQ(wide_names(mods).size(), 2u);
        EXPECT_EQ(read_file(mods / long_name), "the mod");
        EXPECT_EQ(read_file(mods / platform::path_from_utf8(stem + ".jar.disabled")), "another mod");
    }

    TempDir root;
    fs::path appdata = root.path() / "Roaming";
    fs::path mods = appdata / ".minecraft" / "mods";
    ScopedEnv appdata_env{"APPDATA", appdata};
    std::string long_name = "sodium-extra-0.6.jar";
    std::string stem;
};

TEST_F(ShortNames, TheToggleRefusesANewNameThatIsAnotherFilesShortName) {
    auto run = run_harness({"toggle_mod", json::to_text(json::Value{{"modFilename", stem + ".jar.disabled"}})});
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.output, refusal("The toggle") + "\n");
    expect_untouched();
}

// Wine's short names begin with four letters of the long name, so no name of
// the built-in profiles' keep lists is one; the switch is given a keep list
// that enables the disabled file.
TEST_F(ShortNames, TheProfileSwitchRefusesANewNameThatIsAnotherFilesShortName) {
    const std::string kept = stem + ".jar";
    const std::array<std::string_view, 1> keep = {kept};
    auto switched = apply_profile(mods, keep);
    ASSERT_FALSE(switched);
    EXPECT_EQ(switched.error(), refusal("The profile switch"));
    expect_untouched();
}

}  // namespace
