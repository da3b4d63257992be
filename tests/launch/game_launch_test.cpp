/*
 * Checks each launch step on its own and then the launch_minecraft command as a whole, each test
 * on a fresh GameDir. find_natives_dir picks the natives folder and prepare_natives fills it from
 * the host's native-library jars on the classpath. library_path_list and account_arguments give
 * the library folders and account flags, and build_game_command joins them with the launch facts'
 * separator into one Java command. The LaunchCommand fixture puts a `which` first on PATH, so the
 * command resolves Java to a path each test chooses. That `which` records every run, so the tests
 * can compare programs, working folders and arguments.
 */
#include "commands/minecraft/game_launch.hpp"

#include <gtest/gtest.h>

#include "commands/oauth/stored_account.hpp"
#include "game_dir.hpp"
#include "platform/directory.hpp"
#include "platform/process.hpp"
#include "stand_in.hpp"
#include "support/invoke.hpp"
#include "support/system.hpp"
#include "support/system_error_text.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::GameDir;
using kestrovane::testing::install_stand_in;
using kestrovane::testing::invoke;
using kestrovane::testing::on_windows;
using kestrovane::testing::system_error_text;
using kestrovane::testing::ScopedEnv;
using kestrovane::testing::StandInBehaviour;
using kestrovane::testing::StandInRun;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

// Turns a path into text with platform::path_text, the form every expected argument in these tests
// is written in.
std::string text(const fs::path& path) { return platform::path_text(path); }

// Gives the first entry, in the order platform::for_each_entry yields them, whose name is one of
// among. Returning true passes over other names and returning false stops at the match. Gives an
// empty string if nothing matches, and fails the test if the listing itself fails.
std::string first_listed(const fs::path& folder, std::initializer_list<std::string> among) {
    std::string first;
    auto listed = platform::for_each_entry(folder, [&](const std::string& n) {
        if (std::find(among.begin(), among.end(), n) == among.end()) return true;
        first = n;
        return false;
    });
    EXPECT_TRUE(listed);
    return first;
}

// With no versions folder, or with one holding only a plain version, the natives folder is
// game.mc/natives. Once loader entries exist, it is the natives folder inside whichever of them
// the directory listing yields first.
TEST(NativesFolder, LiesInTheFirstListedLoaderEntryElseInTheGameDirectory) {
    GameDir game;
    EXPECT_EQ(find_natives_dir(game.mc), game.mc / "natives");
    fs::create_directories(game.mc / "versions/1.21.4");
    EXPECT_EQ(find_natives_dir(game.mc), game.mc / "natives");
    // Not necessarily the loader the classpath comes from, and not tested for being a folder.
    fs::create_directories(game.mc / "versions/fabric-loader-b");
    // The expected entry is read from the listing itself, since nothing here fixes the order in
    // which the system lists a and b.
    write_file(game.mc / "versions/fabric-loader-a", "");
    std::string first = first_listed(game.mc / "versions", {"fabric-loader-a", "fabric-loader-b"});
    EXPECT_EQ(find_natives_dir(game.mc), game.mc / "versions" / first / "natives");
}

TEST(NativesFolder, IsCreatedAndFilledUnlessItHoldsASharedObject) {
    if (on_windows()) GTEST_SKIP() << "makes a real jar with zip and unpacks it with unzip, which Windows does not have";
    GameDir game;
    write_file(game.temp / "src/liblwjgl.so", "elf");
    fs::path jar = game.mc / "libraries/lwjgl-natives-linux.jar";
    fs::create_directories(jar.parent_path());
    // zip runs inside the source folder, so liblwjgl.so lies at the top of the archive and unpacks
    // straight into the natives folder.
    auto zipped = platform::run_to_completion(
        "sh", {"-c", "cd '" + (game.temp / "src").string() + "' && zip -q '" + jar.string() + "' liblwjgl.so"});
    ASSERT_TRUE(zipped && zipped->exit_code == 0);

    fs::path natives = game.mc / "versions/fabric-loader-x/natives";
    // The natives folder does not exist yet, so this call must create it. linux_launch_facts
    // applies Linux rules whatever the host is.
    prepare_natives(natives, {jar}, platform::linux_launch_facts);
    EXPECT_EQ(kestrovane::testing::read_file(natives / "liblwjgl.so"), "elf");

    // A ".so" already there: nothing is unpacked again.
    write_file(natives / "liblwjgl.so", "kept");
    prepare_natives(natives, {jar}, platform::linux_launch_facts);
    EXPECT_EQ(kestrovane::testing::read_file(natives / "liblwjgl.so"), "kept");

    // Only ".dll" files: unpacked on every launch.
    fs::remove(natives / "liblwjgl.so");
    write_file(natives / "lwjgl.dll", "");
    prepare_natives(natives, {jar}, platform::linux_launch_facts);
    EXPECT_EQ(kestrovane::testing::read_file(natives / "liblwjgl.so"), "elf");
}

// This system's native-library jars go to `unzip`, found on the program
// search path, which is a stand-in here that fails and prints: each jar gets
// its run all the same, on every launch until a ".so" file lies in the
// natives folder.
TEST(NativesFolder, ThisSystemsNativeJarsGoToUnzipUntilASharedObjectIsThere) {
    GameDir game;
    const fs::path bin = game.temp / "bin";
    install_stand_in(bin, "unzip");
    ScopedEnv path("PATH", bin);
    const fs::path record = game.temp / "unzip-runs";
    // Every unzip run is appended to record, and each run prints this message and ends with status
    // 11. The expected runs below show that prepare_natives does not stop after a failed jar.
    StandInBehaviour unzip(record, "caution: filename not matched\n", "11");
    const fs::path lwjgl = game.mc / "libraries/org/lwjgl";
    const std::vector<fs::path> windows_jars = {lwjgl / "lwjgl/3.2.2/lwjgl-3.2.2-natives-windows-x64.jar",
                                                lwjgl / "lwjgl-glfw/3.2.2/lwjgl-glfw-3.2.2-natives-windows-x64.jar"};
    const std::vector<fs::path> linux_jars = {lwjgl / "lwjgl/3.3.3/lwjgl-3.3.3-natives-linux.jar",
                                              lwjgl / "lwjgl-glfw/3.3.3/lwjgl-glfw-3.3.3-natives-linux.jar"};
    // Of these seven entries only the two host jars, windows_jars on Windows and linux_jars
    // elsewhere, are expected at unzip, in classpath order. The plain jar,
    // lwjgl-3.3.3-natives-windows.jar and the arm64 jar are never passed to it.
    const std::vector<fs::path> classpath = {lwjgl / "lwjgl/3.3.3/lwjgl-3.3.3.jar",
                                             windows_jars[0],
                                             linux_jars[0],
                                             lwjgl / "lwjgl/3.3.3/lwjgl-3.3.3-natives-windows.jar",
                                             lwjgl / "lwjgl/3.3.3/lwjgl-3.3.3-natives-linux-arm64.jar",
                                             windows_jars[1],
                                             linux_jars[1]};
    const fs::path natives = game.mc / "versions/fabric-loader-x/natives";
    std::vector<StandInRun> one_launch;
    for (const fs::path& jar : on_windows() ? windows_jars : linux_jars) {
        // Each expected run is unzip started in the test's current folder, overwriting without
        // prompting (-o), very quiet (-qq), with the jar and -d natives.
        one_launch.push_back({text(fs::current_path()), {"-o", "-qq", text(jar), "-d", text(natives)}});
    }
    // The record grows across calls, so after n launches it holds one_launch n times; for example,
    // two launches of two jars give four runs.
    auto launches = [&](int n) {
        std::vector<StandInRun> runs;
        for (int i = 0; i < n; ++i) runs.insert(runs.end(), one_launch.begin(), one_launch.end());
        return runs;
    };

    prepare_natives(natives, classpath, platform::host_launch_facts());
    EXPECT_TRUE(fs::is_directory(natives));
    EXPECT_EQ(kestrovane::testing::stand_in_runs(record), launches(1));

    // A folder holding only a .dll does not count as prepared, so this second call unzips both
    // jars again.
    write_file(natives / "lwjgl.dll", "");
    prepare_natives(natives, classpath, platform::host_launch_facts());
    EXPECT_EQ(kestrovane::testing::stand_in_runs(record), launches(2)) << "only .dll files: unpacked again";

    write_file(natives / "liblwjgl.so", "");
    prepare_natives(natives, classpath, platform::host_launch_facts());
    EXPECT_EQ(kestrovane::testing::stand_in_runs(record), launches(2)) << "a .so file: nothing unpacked";
}

// Under bin, file.so is a plain file and dll-only has no shared object, so has-so is taken; a name
// such as libx.so.1 counts as a shared object. mods joins the list only once it exists, which the
// first check, made before it is created, shows.
TEST(LibraryPathList, TakesTheFirstBinFolderWithASharedObjectThenNativesThenMods) {
    GameDir game;
    const fs::path natives = game.mc / "natives";
    EXPECT_EQ(library_path_list(game.mc, natives), std::vector<fs::path>{natives});

    write_file(game.mc / "bin/dll-only/a.dll", "");
    write_file(game.mc / "bin/file.so", "");
    write_file(game.mc / "bin/has-so/libx.so.1", "");
    fs::create_directories(game.mc / "mods");
    EXPECT_EQ(library_path_list(game.mc, natives),
              (std::vector<fs::path>{game.mc / "bin/has-so", natives, game.mc / "mods"}));
}

// With no account files the list is empty. A launcher entry without accessToken gives only name
// and uuid; with a token, the msa user type and release version type follow. A profile saved with
// save_profile then replaces the launcher's account entirely, token included.
TEST(AccountArguments, PreferTheStoredAccountThenTheLaunchersWithOrWithoutToken) {
    GameDir game;
    EXPECT_TRUE(account_arguments(game.mc).empty());

    write_file(game.mc / "launcher_accounts.json",
               R"({"accounts":{"a":{"minecraftProfile":{"name":"Launcher","id":"L1"}}}})");
    EXPECT_EQ(account_arguments(game.mc), (std::vector<std::string>{"--username", "Launcher", "--uuid", "L1"}));

    write_file(game.mc / "launcher_accounts.json",
               R"({"accounts":{"a":{"accessToken":"lt","minecraftProfile":{"name":"Launcher","id":"L1"}}}})");
    EXPECT_EQ(account_arguments(game.mc),
              (std::vector<std::string>{"--username", "Launcher", "--uuid", "L1", "--accessToken", "lt", "--userType",
                                        "msa", "--versionType", "release"}));

    ASSERT_TRUE(save_profile({"Stored", "S1", "st"}));
    EXPECT_EQ(account_arguments(game.mc),
              (std::vector<std::string>{"--username", "Stored", "--uuid", "S1", "--accessToken", "st", "--userType",
                                        "msa", "--versionType", "release"}));
}

// The same inputs are joined with ';' under windows_launch_facts and ':' under linux_launch_facts,
// whatever the host is. The order is the library-path option, -cp and the classpath, the main
// class, the account arguments, then --gameDir.
TEST(GameCommandLine, FollowsTheTableWithEachSystemsSeparator) {
    GameDir game;
    FabricLaunch launch{"net.fabricmc.loader.impl.launch.knot.KnotClient",
                        {game.mc / "libraries/a.jar", game.mc / "versions/1.21.4/1.21.4.jar"},
                        std::nullopt};
    // In order: the Java program, the game folder that becomes the working folder and --gameDir,
    // the library folders, and the account arguments.
    LaunchInputs inputs{"/usr/bin/java", game.mc, {game.mc / "natives", game.mc / "mods"}, {"--username", "P"}};
    const std::string mc = text(game.mc);
    const std::string natives = text(game.mc / "natives"), mods = text(game.mc / "mods");
    const std::string jar = text(game.mc / "libraries/a.jar"), game_jar = text(game.mc / "versions/1.21.4/1.21.4.jar");

    auto bare = build_game_command(inputs, launch, platform::windows_launch_facts).value();
    EXPECT_EQ(bare.program, "/usr/bin/java");
    EXPECT_EQ(bare.working_dir, game.mc);
    EXPECT_EQ(bare.args, (std::vector<std::string>{
                             "-Djava.library.path=" + natives + ";" + mods,
                             "-cp",
                             jar + ";" + game_jar,
                             "net.fabricmc.loader.impl.launch.knot.KnotClient",
                             "--username",
                             "P",
                             "--gameDir",
                             mc,
                         }));

    // A kestrovane-v1.jar in mods puts a -javaagent option before everything else. With the assets
    // folder present, --assetsDir follows --gameDir, and the asset index adds --assetIndex. The
    // cleared account leaves nothing between the main class and --gameDir.
    write_file(game.mc / "mods/kestrovane-v1.jar", "");
    fs::create_directories(game.mc / "assets");
    launch.asset_index = "19";
    inputs.account.clear();
    auto full = build_game_command(inputs, launch, platform::linux_launch_facts).value();
    EXPECT_EQ(full.args, (std::vector<std::string>{
                             "-javaagent:" + text(game.mc / "mods" / "kestrovane-v1.jar"),
                             "-Djava.library.path=" + natives + ":" + mods,
                             "-cp",
                             jar + ":" + game_jar,
                             "net.fabricmc.loader.impl.launch.knot.KnotClient",
                             "--gameDir",
                             mc,
                             "--assetsDir",
                             text(game.mc / "assets"),
                             "--assetIndex",
                             "19",
                         }));
}

// The command through the router, with a stand-in `which` on the program
// search path.
class LaunchCommand : public ::testing::Test {
protected:
    // Every test in the fixture gets a `which` in bin, the one folder the path member puts on
    // PATH.
    void SetUp() override { install_stand_in(bin, "which"); }
    // Sets what `which` prints, with a newline as the real tool would print. Runs are recorded
    // under game.temp/runs, where the full launch test reads both the `which` run and the Java
    // run.
    void which_prints(const std::string& path) {
        which_output = path + "\n";
        behaviour.emplace(game.temp / "runs", which_output.c_str());
    }
    // A single loader version whose JSON names main class M and inherits from version g, which
    // supplies g.jar. This is enough for the tests below to get past version lookup to later
    // steps.
    void minimal_loader() {
        write_file(game.mc / "versions/fabric-loader-a/fabric-loader-a.json", R"({"mainClass":"M","inheritsFrom":"g"})");
        write_file(game.mc / "versions/g/g.jar", "");
    }

    // Declaration order matters: bin is built from game.temp and path from bin, so game must come
    // first.
    GameDir game;
    fs::path bin = game.temp / "bin";
    ScopedEnv path{"PATH", bin};
    std::string which_output;
    std::optional<StandInBehaviour> behaviour;
};

// `which` names a Java that does not exist, so the steps before the start all run and only
// starting the process fails, with the system's not-found text.
TEST_F(LaunchCommand, AJavaThatDoesNotExistFailsTheStart) {
    minimal_loader();
    which_prints((game.temp / "no/java").string());
    auto outcome = invoke("launch_minecraft");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text(), "Failed to launch Minecraft: " + system_error_text("No such file or directory (os error 2)", 2));
    // The steps before the start ran: the natives folder was created.
    EXPECT_TRUE(fs::is_directory(game.mc / "versions/fabric-loader-a/natives"));
}

// Messages from steps before the start reach the caller as they are. They cover a missing versions
// folder, a failed mods listing when a profile switch meets a file named mods, an unset APPDATA,
// and a profileId of the wrong type, rejected by the router's own argument check.
TEST_F(LaunchCommand, EarlierFailuresArePassedOnUnchanged) {
    which_prints((game.temp / "no/java").string());
    EXPECT_EQ(invoke("launch_minecraft").text(), "No versions directory found. Is Minecraft installed?");
    minimal_loader();
    write_file(game.mc / "mods", "a file");
    auto switched = invoke("launch_minecraft", json::parse(R"({"profileId":"pvp"})").value());
    EXPECT_THAT(switched.text(), kestrovane::testing::listing_a_file_fails());
    {
        // The block limits the unset APPDATA to this one invoke.
        ScopedEnv appdata("APPDATA", nullptr);
        EXPECT_EQ(invoke("launch_minecraft").text(), "APPDATA not set");
    }
    auto wrong = invoke("launch_minecraft", json::parse(R"({"profileId":1})").value());
    EXPECT_FALSE(wrong.ok);
    // rfind from position 0 tests that the text starts with the prefix; the rest of the message is
    // left open.
    EXPECT_EQ(wrong.text().rfind("invalid args `profileId` for command `launch_minecraft`: ", 0), 0u) << wrong.text();
}

TEST_F(LaunchCommand, WithoutProfileIdNothingIsRenamed) {
    minimal_loader();
    which_prints((game.temp / "no/java").string());
    write_file(game.mc / "mods/a.jar", "");
    write_file(game.mc / "mods/b.jar.disabled", "");
    // The front end's snake-case key is not the argument.
    invoke("launch_minecraft", json::parse(R"({"profile_id":"pvp"})").value());
    // Both mods keep their names, so the wrong key counts as no profileId at all.
    EXPECT_TRUE(fs::exists(game.mc / "mods/a.jar"));
    EXPECT_TRUE(fs::exists(game.mc / "mods/b.jar.disabled"));
}

// The system would see the name only up to the NUL; the game must not start
// under another name.
TEST_F(LaunchCommand, AnArgumentHoldingANulFailsBeforeTheGameStarts) {
    minimal_loader();
    which_prints(text(kestrovane::testing::stand_in("stand-in-program")));
    write_file(game.mc / "launcher_accounts.json",
               R"({"accounts":{"a":{"minecraftProfile":{"name":"Ste\u0000ve","id":"L1"}}}})");
    EXPECT_EQ(invoke("launch_minecraft").text(),
              "Failed to launch Minecraft: A command-line argument holds a NUL character");
}

// A whole launch of the real game and loader files, with this system's own
// rules: its libraries, its path-list separator, and Java (a stand-in that
// `which` names) started detached in the game directory.
TEST_F(LaunchCommand, StartsJavaWithThisSystemsLibrariesAndSeparator) {
    game.install_real_fabric();
    write_file(game.mc / "mods" / "kestrovane-v1.jar", "");
    const fs::path java = install_stand_in(bin, "java");
    which_prints(text(java));
    EXPECT_EQ(invoke("launch_minecraft").text(), "Minecraft launched successfully");

    // The game starts detached, so the test waits until the record holds two runs before reading
    // it.
    auto runs = kestrovane::testing::wait_for_stand_in_runs(game.temp / "runs", 2);
    ASSERT_EQ(runs.size(), 2u) << "which, then the game";
    const StandInRun& started = runs[1];
    EXPECT_EQ(started.working_dir, text(fs::canonical(game.mc)));
    const std::string separator = on_windows() ? ";" : ":";
    const fs::path libraries = game.mc / "libraries";
    const std::string natives = text(game.mc / "versions" / "fabric-loader-0.16.10-1.21.4" / "natives");
    // Checking the size first keeps args[3] in range; the classpath is taken from the run itself
    // and checked by its ends and size below.
    ASSERT_EQ(started.args.size(), 9u);
    const std::string& classpath = started.args[3];
    EXPECT_EQ(started.args, (std::vector<std::string>{
                                "-javaagent:" + text(game.mc / "mods" / "kestrovane-v1.jar"),
                                "-Djava.library.path=" + natives + separator + text(game.mc / "mods"),
                                "-cp",
                                classpath,
                                "net.fabricmc.loader.impl.launch.knot.KnotClient",
                                "--gameDir",
                                text(game.mc),
                                "--assetIndex",
                                "19",
                            }));
    EXPECT_TRUE(classpath.starts_with(text(libraries / "org/ow2/asm/asm/9.7.1/asm-9.7.1.jar") + separator))
        << classpath;
    EXPECT_TRUE(classpath.ends_with(separator + text(game.mc / "versions" / "1.21.4" / "1.21.4.jar"))) << classpath;
    // The game's libraries for this system alone: 83 for Windows, 69 for Linux.
    EXPECT_EQ(std::count(classpath.begin(), classpath.end(), separator[0]), on_windows() ? 8 + 83 : 8 + 69);
    const std::string own = text(libraries / "org/lwjgl/lwjgl/3.3.3/lwjgl-3.3.3-natives-windows.jar");
    const std::string foreign = text(libraries / "org/lwjgl/lwjgl/3.3.3/lwjgl-3.3.3-natives-linux.jar");
    // own is the Windows natives jar and foreign the Linux one: the host's jar must be on the
    // classpath and the other system's must not.
    EXPECT_NE(classpath.find(on_windows() ? own : foreign), std::string::npos);
    EXPECT_EQ(classpath.find(on_windows() ? foreign : own), std::string::npos);
}

}  // namespace
