// The whole launch, for real: the command harness starts a real JVM on a game
// directory built from the real version files. The game jar is a stand-in
// whose main class has the Fabric loader's name and writes down how it was
// started; the engine jar is a real Java agent.
#include <gtest/gtest.h>

#include <sstream>

#include "commands/oauth/stored_account.hpp"
#include "game_dir.hpp"
#include "platform/process.hpp"
#include "support/file_wait.hpp"
#include "support/system.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::fixture;
using kestrovane::testing::GameDir;
using kestrovane::testing::ScopedEnv;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

// The class records the program, each JVM option, the classpath, library path, working folder,
// whether the agent set its property, and each argument, one per line. It writes a temporary file
// and then moves it atomically, so a record that exists is always complete.
constexpr const char* game_source = R"(package net.fabricmc.loader.impl.launch.knot;

import java.lang.management.ManagementFactory;
import java.nio.file.*;
import java.util.*;

public class KnotClient {
    public static void main(String[] args) throws Exception {
        List<String> lines = new ArrayList<>();
        lines.add("program=" + ProcessHandle.current().info().command().orElse("?"));
        for (String option : ManagementFactory.getRuntimeMXBean().getInputArguments()) lines.add("jvm=" + option);
        lines.add("classpath=" + System.getProperty("java.class.path"));
        lines.add("librarypath=" + System.getProperty("java.library.path"));
        lines.add("workdir=" + Paths.get("").toAbsolutePath());
        lines.add("agent=" + System.getProperty("kestrovane.agent", "absent"));
        for (String arg : args) lines.add("arg=" + arg);
        Path partial = Paths.get("launch-record.tmp");
        Files.write(partial, lines);
        Files.move(partial, Paths.get("launch-record.txt"), StandardCopyOption.ATOMIC_MOVE);
    }
}
)";

// premain runs before main when the jar is given with -javaagent and its manifest names this
// class, so the record's agent line shows whether the agent was loaded.
constexpr const char* agent_source = R"(public class EngineAgent {
    public static void premain(String options, java.lang.instrument.Instrumentation instrumentation) {
        System.setProperty("kestrovane.agent", "loaded");
    }
}
)";

// A failure to start or a nonzero exit fails the test with the tool's output. An ASSERT in a
// helper returns only from the helper, so SetUp goes on after a failed step.
void run(const std::string& program, const std::vector<std::string>& args) {
    auto ran = platform::run_to_completion(program, args);
    ASSERT_TRUE(ran) << program << ": " << ran.error();
    ASSERT_EQ(ran->exit_code, 0) << program << ": " << ran->out << ran->err;
}

// Gives the record's lines, or none if the file never appears, which the tests turn into a
// failure.
std::vector<std::string> wait_for_record(const fs::path& file) {
    std::vector<std::string> lines;
    if (!kestrovane::testing::wait_for_file(file)) return lines;
    std::istringstream in(kestrovane::testing::read_file(file));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class RealLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        if (kestrovane::testing::on_windows()) {
            GTEST_SKIP() << "needs a Java runtime with javac and jar, which the Wine prefix lacks "
                            "(the stand-in launch of game_launch_test runs there)";
        }
        game.install_real_fabric();
        const fs::path build = game.temp / "java-build";
        write_file(build / "src/net/fabricmc/loader/impl/launch/knot/KnotClient.java", game_source);
        write_file(build / "src/EngineAgent.java", agent_source);
        write_file(build / "agent.mf", "Premain-Class: EngineAgent\n");
        // The game class compiles into build/game under its package path, and the agent into
        // build/agent.
        run("javac", {"-d", (build / "game").string(),
                      (build / "src/net/fabricmc/loader/impl/launch/knot/KnotClient.java").string()});
        run("javac", {"-d", (build / "agent").string(), (build / "src/EngineAgent.java").string()});
        fs::create_directories(game.mc / "mods");
        // This replaces the version's game jar, so the launch's main class on the classpath is the
        // recording one.
        run("jar", {"cf", (game.mc / "versions/1.21.4/1.21.4.jar").string(), "-C", (build / "game").string(), "."});
        // cfm adds the manifest naming EngineAgent as Premain-Class, which -javaagent needs.
        run("jar", {"cfm", (game.mc / "mods/kestrovane-v1.jar").string(), (build / "agent.mf").string(), "-C",
                    (build / "agent").string(), "."});

        // One real native-library jar among the empty ones.
        write_file(build / "natives/liblwjgl.so", "elf");
        const fs::path natives_jar = game.mc / "libraries/org/lwjgl/lwjgl/3.3.3/lwjgl-3.3.3-natives-linux.jar";
        // Removed first because zip adds to an archive that already exists instead of replacing
        // it.
        fs::remove(natives_jar);
        run("sh", {"-c", "cd '" + (build / "natives").string() + "' && zip -q '" + natives_jar.string() + "' *"});

        // Mods in both enabled and disabled states, so the profile-switch test can show renames in
        // each direction.
        for (const char* mod : {"sodium-fabric-0.5.jar", "fabric-api.jar", "starlight.jar.disabled"}) {
            write_file(game.mc / "mods" / mod, "");
        }
        // A bin subfolder holding a shared object, expected first on the library path.
        write_file(game.mc / "bin/0a1b2c/libglfw.so", "");
        fs::create_directories(game.mc / "assets");
        write_file(game.mc / "launcher_accounts.json", fixture("launcher_accounts.mojang-legacy.json"));
        // A stored profile, which the first test expects to win over the launcher file.
        ASSERT_TRUE(save_profile({"StoredPlayer", "5f2c-stored", "stored-access-token"}));

        auto which = platform::run_to_completion("which", {"java"});
        ASSERT_TRUE(which && which->exit_code == 0);
        // The canonical path of the host's java, to compare with the program the game records.
        java = fs::canonical(which->out.substr(0, which->out.find('\n')));
    }

    // Runs the harness in its own process; the game it starts outlives it.
    // (The game inherits the harness's output pipe, so this read ends when
    // the stand-in has exited too; the record is what the test relies on.)
    std::string launch(const std::string& args) {
        // The harness output is compared whole, so the tests include the quotes and newline it
        // prints around the result.
        auto ran = platform::run_to_completion(KESTROVANE_INVOKE, {"launch_minecraft", args});
        EXPECT_TRUE(ran) << ran.error();
        return ran ? ran->out : "";
    }

    GameDir game;
    // Both variables are unset so that the JVM picks up no extra options, since the record's jvm
    // lines must match exactly.
    ScopedEnv tool_options{"JAVA_TOOL_OPTIONS", nullptr};
    ScopedEnv jdk_options{"JDK_JAVA_OPTIONS", nullptr};
    fs::path java;
    // The recording class writes relative to its working folder, which the launch sets to game.mc.
    const fs::path record = game.mc / "launch-record.txt";
};

TEST_F(RealLaunch, StartsJavaWithTheEngineAgentTheAccountAndTheWholeCommandLine) {
    EXPECT_EQ(launch("{}"), "\"Minecraft launched successfully\"\n");
    auto lines = wait_for_record(record);
    ASSERT_FALSE(lines.empty()) << "the game never wrote its record";

    const std::string mc = game.mc.string();
    const fs::path loader = game.mc / "versions/fabric-loader-0.16.10-1.21.4";
    std::vector<std::string> expected = {
        "program=" + java.string(),
        "jvm=-javaagent:" + mc + "/mods/kestrovane-v1.jar",
        "jvm=-Djava.library.path=" + mc + "/bin/0a1b2c:" + loader.string() + "/natives:" + mc + "/mods",
    };
    // The classpath is the whole resolution, checked in detail elsewhere; its ends here.
    ASSERT_GE(lines.size(), 4u);
    const std::string& classpath = lines[3];
    EXPECT_EQ(classpath.rfind("classpath=" + mc + "/libraries/org/ow2/asm/asm/9.7.1/asm-9.7.1.jar:", 0), 0u);
    EXPECT_TRUE(classpath.ends_with(":" + mc + "/versions/1.21.4/1.21.4.jar")) << classpath;
    // 77 separators means 78 classpath entries.
    EXPECT_EQ(std::count(classpath.begin(), classpath.end(), ':'), 77);
    expected.push_back(classpath);
    expected.insert(expected.end(), {
                                        "librarypath=" + mc + "/bin/0a1b2c:" + loader.string() + "/natives:" + mc + "/mods",
                                        "workdir=" + mc,
                                        "agent=loaded",
                                        "arg=--username",
                                        "arg=StoredPlayer",
                                        "arg=--uuid",
                                        "arg=5f2c-stored",
                                        "arg=--accessToken",
                                        "arg=stored-access-token",
                                        "arg=--userType",
                                        "arg=msa",
                                        "arg=--versionType",
                                        "arg=release",
                                        "arg=--gameDir",
                                        "arg=" + mc,
                                        "arg=--assetsDir",
                                        "arg=" + mc + "/assets",
                                        "arg=--assetIndex",
                                        "arg=19",
                                    });
    EXPECT_EQ(lines, expected);
    // The one real natives jar was unpacked into the loader's natives folder.
    EXPECT_EQ(kestrovane::testing::read_file(loader / "natives/liblwjgl.so"), "elf");
    // No profile was given, so every mod keeps its name.
    for (const char* mod : {"sodium-fabric-0.5.jar", "fabric-api.jar", "starlight.jar.disabled", "kestrovane-v1.jar"}) {
        EXPECT_TRUE(fs::exists(game.mc / "mods" / mod)) << mod;
    }
}

TEST_F(RealLaunch, AProfileSwitchRenamesModsAndLeavesTheEngineAgentOut) {
    // With the stored profile gone, the launcher file is the only account source.
    ASSERT_TRUE(logout_mc_profile());
    EXPECT_EQ(launch(R"({"profileId":"performance"})"), "\"Minecraft launched successfully\"\n");
    auto lines = wait_for_record(record);
    ASSERT_FALSE(lines.empty()) << "the game never wrote its record";

    // The performance profile renames mods both ways: one stays enabled, one gets .disabled and
    // one loses it.
    EXPECT_TRUE(fs::exists(game.mc / "mods/sodium-fabric-0.5.jar"));
    EXPECT_TRUE(fs::exists(game.mc / "mods/fabric-api.jar.disabled"));
    EXPECT_TRUE(fs::exists(game.mc / "mods/starlight.jar"));
    // The switch disabled the engine jar too, so no agent is given.
    EXPECT_TRUE(fs::exists(game.mc / "mods/kestrovane-v1.jar.disabled"));
    // Only the library-path option is left among the JVM options.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("jvm="); }), 1);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "agent=absent"), lines.end());

    // No stored account: the official launcher's, with its token.
    auto username = std::find(lines.begin(), lines.end(), "arg=--username");
    ASSERT_NE(username, lines.end());
    EXPECT_EQ(*(username + 1), "arg=ExamplePlayer");
    EXPECT_EQ(*(username + 2), "arg=--uuid");
    EXPECT_EQ(*(username + 3), "arg=eeeeeeeeeeee4eee8eeeeeeeeeeeeeee");
    EXPECT_EQ(*(username + 4), "arg=--accessToken");
}

}  // namespace
