// Names outside ASCII on the real Windows file system: a mod's name from the
// page, and the folder entries the launch reads, must reach the disk and come
// back exactly, never through the C locale's narrow conversion. The folders
// are read back with the wide-character calls.
#include <winsock2.h>  // before windows.h, as Asio's headers require
#include <windows.h>

#include <gtest/gtest.h>

#include <future>
#include <set>

#include "commands/minecraft/fabric_launch.hpp"
#include "commands/minecraft/game_launch.hpp"
#include "commands/minecraft/java_lookup.hpp"
#include "commands/minecraft/profile_switch.hpp"
#include "http/client.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "support/http_server.hpp"
#include "support/invoke.hpp"
#include "support/temp_dir.hpp"
#include "wide_names.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::read_file;
using kestrovane::testing::ScopedEnv;
using kestrovane::testing::TempDir;
using kestrovane::testing::wide_names;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

// Gives a path's text as platform::path_text produces it, so expected values can be built by
// joining strings with backslashes.
std::string text(const fs::path& path) { return platform::path_text(path); }

// Collects the filename field of every listed mod into a set, so the listing's order never
// matters; a rejected answer gives an empty set, which then fails the equality checks instead of
// reading a missing value.
std::set<std::string> listed_names(const kestrovane::testing::Outcome& answer) {
    std::set<std::string> names;
    if (!answer.ok) return names;
    for (const auto& mod : answer.value) names.insert(mod["filename"].get<std::string>());
    return names;
}

// Each test gets a fresh temporary root with APPDATA pointed at a non-ASCII folder inside it, a
// recording HTTP server, and services built on a real HTTP client; members depend on those
// declared before them, so their order matters.
class UnicodeNames : public ::testing::Test {
protected:
    void TearDown() override {
        // The mod store lies in the prefix's own profile, shared by every test.
        for (const wchar_t* name : {stored_wide, installed_wide}) {
            // Errors are ignored because a test that never downloads or installs leaves no such
            // file.
            std::error_code ignored;
            fs::remove(store / name, ignored);
        }
    }

    // Runs one back-end task to its end.
    template <class T>
    T await(Task<T> task) {
        // Bridges the coroutine to this blocking call: done lives in this frame and answer.get()
        // blocks until the coroutine has called set_value, so the reference handed to run is used
        // only while done exists.
        std::promise<T> done;
        auto answer = done.get_future();
        auto run = [](Task<T> task, std::promise<T>& done) -> Task<void> { done.set_value(co_await std::move(task)); };
        services.runtime.spawn(run(std::move(task), done));
        return answer.get();
    }

    // Each name comes in two spellings of the same text: the narrow one is sent to the commands in
    // JSON and compared with their answers, the wide one is compared with what the wide-character
    // listing finds on disk.
    static constexpr const char* stored = "Señor-Émoji-模组.jar";
    static constexpr const wchar_t* stored_wide = L"Señor-Émoji-模组.jar";
    static constexpr const char* installed = "Ünïcode-源.jar";
    static constexpr const wchar_t* installed_wide = L"Ünïcode-源.jar";

    TempDir root;
    fs::path appdata = root.path() / L"Zoë 世界";
    fs::path mods = appdata / L".minecraft" / L"mods";
    // Declared before appdata_env, so config_dir() is called while APPDATA still holds its earlier
    // value.
    fs::path store = platform::mod_store_dir(platform::config_dir().value());
    // Restored when the fixture is destroyed; the game folder the commands use is the .minecraft
    // folder under this value, which is what mods names.
    ScopedEnv appdata_env{"APPDATA", appdata};
    kestrovane::testing::RecordingServer server;
    kestrovane::testing::TestServices services{http::make_client().value()};
};

TEST_F(UnicodeNames, AModNameSurvivesTheStoreTheGameAndTheList) {
    // Downloaded into the mod store and copied on into the game.
    server.on("GET", "/mod.jar", kestrovane::testing::Reply{200, "store bytes", "application/java-archive", {}});
    auto saved = kestrovane::testing::invoke(services.services, "download_mod",
                                             json::Value{{"url", server.base() + "/mod.jar"}, {"filename", stored}});
    ASSERT_TRUE(saved.ok) << saved.text();
    // The answer is the saved file's path, with the store's path text and the name joined by one
    // backslash.
    EXPECT_EQ(saved.text(), text(store) + "\\" + stored);
    EXPECT_TRUE(wide_names(store).contains(stored_wide));
    // The root is fresh for each test, so the game's mods folder must hold exactly this one entry.
    EXPECT_EQ(wide_names(mods), std::set<std::wstring>{stored_wide});
    EXPECT_EQ(read_file(mods / stored_wide), "store bytes");

    // Installed from a file the player picked in a folder of their own.
    fs::path source = root.path() / L"Quellé 源" / installed_wide;
    write_file(source, "picked bytes");
    auto install = kestrovane::testing::invoke(
        services.services, "install_mod", json::Value{{"sourcePath", text(source)}, {"modFilename", installed}});
    ASSERT_TRUE(install.ok) << install.text();
    EXPECT_EQ(read_file(mods / installed_wide), "picked bytes");

    auto listed = kestrovane::testing::invoke(services.services, "list_installed_mods");
    ASSERT_TRUE(listed.ok) << listed.text();
    EXPECT_EQ(listed_names(listed), (std::set<std::string>{stored, installed}));

    auto toggled = kestrovane::testing::invoke(services.services, "toggle_mod", json::Value{{"modFilename", stored}});
    ASSERT_TRUE(toggled.ok) << toggled.text();
    // Toggling a mod appends .disabled to its file name on disk and in the answer; the listing
    // afterwards reports it under that new name.
    EXPECT_EQ(toggled.text(), std::string(stored) + ".disabled");
    EXPECT_EQ(wide_names(mods), (std::set<std::wstring>{std::wstring(stored_wide) + L".disabled", installed_wide}));
    listed = kestrovane::testing::invoke(services.services, "list_installed_mods");
    EXPECT_EQ(listed_names(listed), (std::set<std::string>{std::string(stored) + ".disabled", installed}));
}

TEST_F(UnicodeNames, TheLaunchReadsFolderEntriesAndVersionFilesOutsideAscii) {
    const fs::path mc = appdata / L".minecraft";
    const std::string loader = "fabric-loader-0.16.10-ß";
    const std::string game = "1.21.4-é";
    const fs::path versions = mc / L"versions";
    // The loader's version file inherits from the game's, and names its library only by Maven
    // coordinates, so the launch must derive the path: org.ö:lib:1 becomes org/ö/lib/1/lib-1.jar.
    write_file(versions / L"fabric-loader-0.16.10-ß" / L"fabric-loader-0.16.10-ß.json",
               R"({"id":")" + loader + R"(","inheritsFrom":")" + game +
                   R"(","mainClass":"net.fabricmc.loader.impl.launch.knot.KnotClient",)"
                   R"("libraries":[{"name":"org.ö:lib:1"}]})");
    // The game's library gives its path explicitly, ü/y-1.jar, which the classpath must use as
    // written.
    write_file(versions / L"1.21.4-é" / L"1.21.4-é.json",
               R"({"id":")" + game + R"(","mainClass":"net.minecraft.client.main.Main",)"
                   R"("libraries":[{"name":"x:y:1","downloads":{"artifact":{"path":"ü/y-1.jar"}}}]})");
    write_file(versions / L"1.21.4-é" / L"1.21.4-é.jar", "game");
    write_file(mc / L"libraries" / L"org" / L"ö" / L"lib" / L"1" / L"lib-1.jar", "jar");
    write_file(mc / L"libraries" / L"ü" / L"y-1.jar", "jar");

    auto launch = await(resolve_fabric_launch(services.runtime, mc, "windows"));
    ASSERT_TRUE(launch) << launch.error();
    const std::string mc_text = text(mc);
    std::vector<std::string> classpath;
    for (const fs::path& entry : launch->classpath) classpath.push_back(text(entry));
    // The part inside libraries keeps forward slashes as derived, after a backslash join; the
    // order is the loader's library, the game's library, then the game jar.
    EXPECT_EQ(classpath, (std::vector<std::string>{mc_text + "\\libraries\\org/ö/lib/1/lib-1.jar",
                                                   mc_text + "\\libraries\\ü/y-1.jar",
                                                   mc_text + "\\versions\\1.21.4-é\\1.21.4-é.jar"}));

    const fs::path natives = find_natives_dir(mc);
    // The natives folder lies in the loader's version folder, named by the non-ASCII loader id.
    EXPECT_EQ(text(natives), mc_text + "\\versions\\" + loader + "\\natives");
    write_file(mc / L"bin" / L"nätive ü" / L"lwjgl.so", "lib");
    auto library_path = library_path_list(mc, natives);
    ASSERT_FALSE(library_path.empty());
    // The bin folder holding lwjgl.so must lead the library path, so its non-ASCII name has to be
    // read back from the folder listing.
    EXPECT_EQ(text(library_path.front()), mc_text + "\\bin\\nätive ü");

    // A profile switch renames what it lists.
    write_file(mc / L"mods" / L"Señor.jar", "mod");
    // Señor.jar is the only mod here, and the switch leaves it renamed with .disabled appended.
    ASSERT_TRUE(apply_profile(mc / L"mods", keep_list("pvp")));
    EXPECT_EQ(wide_names(mc / L"mods"), std::set<std::wstring>{L"Señor.jar.disabled"});
}

TEST_F(UnicodeNames, AJavaPatternExpandsOverFoldersOutsideAscii) {
    const fs::path java = root.path() / L"Jävä" / L"jre-1.8-ü" / L"bin" / L"java.exe";
    write_file(java, "exe");
    // The wildcard stands in the middle of the pattern, so the non-ASCII parent folder must be
    // listed to expand it; exactly one folder matches.
    auto found = expand_java_pattern(text(root.path()) + "\\Jävä\\jre*\\bin\\java.exe");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(text(found.front()), text(java));
    EXPECT_TRUE(platform::exists(found.front()));
}

}  // namespace
