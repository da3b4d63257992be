// The files of the game folder that other programs write, read by a launch
// through build/kestrovane-invoke: a FIFO would keep the launch waiting for a
// writer, a link to /dev/zero or a huge file would fill the memory.
#include <gtest/gtest.h>

#include <functional>

#include "game_dir.hpp"
#include "platform/folders.hpp"
#include "stand_in.hpp"
#include "support/fifo.hpp"
#include "support/program.hpp"
#include "support/system.hpp"
#include "support/system_error_text.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::GameDir;
using kestrovane::testing::run_harness;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

struct Special {
    const char* what;
    std::function<void(const fs::path&)> make;
};

const Special specials[] = {
    {"a FIFO", [](const fs::path& path) { kestrovane::testing::make_fifo(path); }},
    {"a link to /dev/zero", [](const fs::path& path) { fs::create_symlink("/dev/zero", path); }},
    {"a sparse file past the limit",
     [](const fs::path& path) {
         write_file(path, "");
         fs::resize_file(path, 64 * 1024 * 1024 + 1);
     }},
};

class SpecialGameFiles : public ::testing::Test {
protected:
    void SetUp() override {
        if (kestrovane::testing::on_windows()) {
            GTEST_SKIP() << "Windows has no FIFO or device at a path on disk (its named pipes and devices live apart)";
        }
    }

    // The loader and the game it builds on, with one library each; `special`
    // takes the place of one of their files.
    void install(const fs::path& special_at, const Special& special) {
        fs::remove_all(game.mc);
        write_file(loader_file, R"({"mainClass":"M","inheritsFrom":"g","libraries":[{"name":"a:b:1"}]})");
        write_file(game_file, R"({"mainClass":"G","libraries":[{"name":"c:d:1"}]})");
        write_file(game.mc / "versions/g/g.jar", "");
        write_file(game.mc / "libraries/a/b/1/b-1.jar", "");
        fs::remove(special_at);
        fs::create_directories(special_at.parent_path());
        special.make(special_at);
    }

    GameDir game;
    kestrovane::testing::WhichNamesNoJava which{game.temp.path()};
    fs::path loader_file = game.mc / "versions/fabric-loader-a/fabric-loader-a.json";
    fs::path game_file = game.mc / "versions/g/g.json";
};

TEST_F(SpecialGameFiles, AVersionFileThatIsNotARegularFileFailsTheLaunchAtOnceNamingIt) {
    struct File {
        const fs::path* path;
        const char* prefix;
    };
    for (const File& file : {File{&loader_file, "Failed to read fabric version JSON: "},
                             File{&game_file, "Failed to read minecraft version JSON: "}}) {
        for (const Special& special : specials) {
            install(*file.path, special);
            auto run = run_harness({"launch_minecraft"});
            EXPECT_EQ(run.status, 1) << special.what;
            const std::string refusal = special.what == specials[2].what ? "The file is larger than 67108864 bytes"
                                                                           : "Not a regular file";
            EXPECT_EQ(run.output, file.prefix + platform::path_text(*file.path) + ": " + refusal + "\n")
                << special.what;
        }
    }
}

// The launcher's accounts are only a fallback: an unreadable file is no
// account, and the launch goes on to start Java.
TEST_F(SpecialGameFiles, ALauncherAccountsFileThatIsNotARegularFileIsNoAccount) {
    for (const Special& special : specials) {
        install(game.mc / "launcher_accounts.json", special);
        auto run = run_harness({"launch_minecraft"});
        EXPECT_EQ(run.status, 1) << special.what;
        EXPECT_EQ(run.output, "Failed to launch Minecraft: No such file or directory (os error 2)\n") << special.what;
    }
}

}  // namespace
