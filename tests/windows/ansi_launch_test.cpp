// The game started from a folder the ANSI code page cannot spell: java.exe
// reads its arguments and its own path in that code page, and so does unzip,
// so each path must arrive in a form they can open. A stand-in that reads
// them as those programs do checks every one. Wine takes the ANSI
// code page from the locale variables, and the suite runs under C.UTF-8
// (tests/CMakeLists.txt): the Western code page 1252, which has no "Ł".
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/command_line_path.hpp"
#include "platform/executable.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "platform/utf8.hpp"
#include "support/generous_wait.hpp"
#include "support/program.hpp"
#include "support/temp_dir.hpp"
#include "windows/support/stand_in_java.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::read_file;
using kestrovane::testing::run_harness;
using kestrovane::testing::ScopedEnv;
using kestrovane::testing::TempDir;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

std::vector<std::string> lines_of(const std::string& record) {
    std::vector<std::string> lines;
    std::istringstream in(record);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Where the ANSI code page (1252 here) cannot spell a path: its short name,
// which names the same file; where the system has none (nothing there), a
// failure naming the path. Every other path as it stands.
TEST(CommandLinePath, APathTheCodePageCannotSpellIsGivenByItsShortName) {
    ASSERT_EQ(GetACP(), 1252u) << "the tests run under C.UTF-8, which Wine maps to code page 1252";
    TempDir dir;
    for (const char* name : {"\xC5\x81ukasz", "\xE7\x8E\x8B", "Zo\xC3\xAB \xE7\x8E\x8B.jar"}) {
        const fs::path path = dir.path() / platform::path_from_utf8(name);
        write_file(path, "");
        auto given = platform::command_line_path(path);
        ASSERT_TRUE(given) << given.error();
        EXPECT_NE(*given, platform::path_text(path)) << name;
        EXPECT_TRUE(std::all_of(given->begin(), given->end(), [](char c) { return c > 0 && c < 0x7f; })) << *given;
        std::wstring named(MAX_PATH * 4, L'\0');
        named.resize(GetLongPathNameW(platform::path_from_utf8(*given).c_str(), named.data(),
                                      static_cast<DWORD>(named.size())));
        EXPECT_EQ(named, path.native()) << *given << " names " << name;
    }
    for (const char* name : {"Zo\xC3\xAB caf\xC3\xA9", "plain", "Player One"}) {
        const fs::path path = dir.path() / platform::path_from_utf8(name) / "mods";
        EXPECT_EQ(platform::command_line_path(path).value(), platform::path_text(path)) << "missing, yet spelt: " << name;
    }
    const fs::path gone = dir.path() / platform::path_from_utf8("\xC5\x81ukasz gone") / "natives";
    EXPECT_EQ(platform::command_line_path(gone).error(),
              "The path " + platform::path_text(gone) +
                  " cannot be passed to Java: the ANSI code page 1252 cannot spell it, and the system has no short "
                  "name for it");
}

class AnsiLaunch : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(done_, nullptr); }
    void TearDown() override { CloseHandle(done_); }

    // A game directory whose command line carries every kind of path: the
    // agent jar, a `bin` natives folder, the natives folder and the mods
    // folder, a library and a natives jar, the game folder and the assets
    // folder.
    static void write_game(const fs::path& mc) {
        const std::string loader = "fabric-loader-0.16.10-1.21.4";
        write_file(mc / "versions" / loader / (loader + ".json"),
                   R"({"id":")" + loader + R"(","mainClass":"net.fabricmc.loader.impl.launch.knot.KnotClient",)"
                   R"("libraries":[{"name":"org.ow2.asm:asm:9.7.1"},{"name":"org.lwjgl:lwjgl:3.2.2:natives",)"
                   R"("downloads":{"artifact":{"path":"org/lwjgl/lwjgl-3.2.2-natives-windows-x64.jar"}}}]})");
        write_file(mc / "libraries/org/ow2/asm/asm/9.7.1/asm-9.7.1.jar", "jar");
        write_file(mc / "libraries/org/lwjgl/lwjgl-3.2.2-natives-windows-x64.jar", "natives");
        write_file(mc / "mods" / "kestrovane-v1.jar", "agent");
        write_file(mc / "bin" / "natives-1" / "lwjgl.so", "native");
        write_file(mc / "assets" / "indexes" / "19.json", "{}");
    }

    // Launches through the harness and answers the stand-in's record.
    std::string launch_and_wait() {
        auto ran = run_harness({"launch_minecraft"});
        EXPECT_EQ(ran.output, "\"Minecraft launched successfully\"\n");
        if (ran.status != 0) return "(not launched)";
        const auto patience = std::chrono::duration_cast<std::chrono::milliseconds>(kestrovane::testing::generous_wait);
        if (WaitForSingleObject(done_, static_cast<DWORD>(patience.count())) != WAIT_OBJECT_0) {
            return "(the stand-in never finished)";
        }
        return read_file(mc_ / "stand-in-ansi-java.record");
    }

    TempDir player_;
    const fs::path roaming_ =
        player_.path() / "Users" / platform::path_from_utf8("\xC5\x81ukasz") / "AppData" / "Roaming";
    const fs::path mc_ = roaming_ / ".minecraft";
    const std::wstring event_name_ = L"Local\\kestrovane-stand-in-" + std::to_wstring(GetCurrentProcessId());
    HANDLE done_ = CreateEventW(nullptr, TRUE, FALSE, event_name_.c_str());
    ScopedEnv appdata_{"APPDATA", roaming_};
    ScopedEnv event_{"KESTROVANE_STAND_IN_EVENT", platform::to_valid_utf8(event_name_).c_str()};
    // Java itself in a folder the code page cannot spell either.
    kestrovane::testing::StandInJava java_{"stand-in-ansi-java.exe", "jre-\xC5\x81ukasz"};
    // unzip, found on the program search path, writes its record beside the game.
    const fs::path tools_ = player_.path() / "tools";
    const fs::path unzip_record_ = player_.path() / "unzip.record";
    ScopedEnv path_{"PATH", (platform::path_text(tools_) + ";" + platform::env_text("PATH").value_or("")).c_str()};
    ScopedEnv unzip_record_env_{"KESTROVANE_STAND_IN_UNZIP_RECORD", unzip_record_};
};

TEST_F(AnsiLaunch, EveryPathReachesJavaInAFormItCanOpen) {
    write_game(mc_);
    auto placed = platform::create_dir_all(tools_);
    if (placed) placed = platform::copy_file_atomically(*platform::executable_dir() / "stand-in-ansi-java.exe",
                                                        tools_ / "unzip.exe");
    ASSERT_TRUE(placed) << placed.error();
    const std::vector<std::string> record = lines_of(launch_and_wait());
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(record[0], "acp 1252") << "the code page that has no \xC5\x81";
    ASSERT_GE(record.size(), 2u);
    EXPECT_EQ(record[1].rfind("self found ", 0), 0u) << "java.exe finds its own folder: " << record[1];
    std::vector<std::string> kinds;
    for (std::size_t i = 2; i < record.size(); ++i) {
        const std::string& line = record[i];
        kinds.push_back(line.substr(0, line.find(' ')));
        EXPECT_NE(line.find(" found "), std::string::npos) << line;
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"agent", "library", "library", "library", "class", "class", "game",
                                               "assets"}));

    // The natives jar went to unzip before Java started, both paths openable.
    const std::vector<std::string> unzipped = lines_of(read_file(unzip_record_));
    ASSERT_EQ(unzipped.size(), 2u);
    EXPECT_EQ(unzipped[0].rfind("zip found ", 0), 0u) << unzipped[0];
    EXPECT_EQ(unzipped[1].rfind("into found ", 0), 0u) << unzipped[1];
}

}  // namespace
