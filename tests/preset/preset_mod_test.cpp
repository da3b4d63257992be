/*
 * Exercises the preset commands install_preset_mod, is_preset_installed and check_preset_health on
 * a PlayerMachine fixture, whose resources, store and mods folders each test fills or empties
 * directly before calling run. Installing copies the four preset files, in the order of
 * preset_files, from the resources folder into the store and from the store into the game's mods
 * folder, and stops at the first missing resource. The checks look only for exact file names in
 * the mods folder and the store, and they fail when APPDATA is unset. Tests that loop over cases
 * wipe the folders at the start of each pass, so an earlier case leaves nothing behind for a later
 * one.
 */
#include <array>

#include "player_machine.hpp"

namespace {

using kestrovane::testing::read_file;
using kestrovane::testing::ScopedEnv;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

// The order is relied on: a missing file leaves every file before it installed and every file
// after it absent, and because fabric-api.jar comes first, a missing Fabric API creates nothing at
// all.
constexpr std::array<const char*, 4> preset_files = {"fabric-api.jar", "kestrovane-v1.jar",
                                                      "kestrovane-nativ-core.so", "libnative-kestrovane.so"};

// Adds the two steps most tests share; the folder paths, run and the service table come from
// PlayerMachine.
class PresetMod : public kestrovane::testing::PlayerMachine {
protected:
    // Stand-ins for the shipped files, each with contents of its own.
    void ship_all() {
        // Each file's contents carry its own name, so a copy that lands under the wrong name fails
        // the "shipped " + name comparisons.
        for (const char* name : preset_files) write_file(resources / name, std::string("shipped ") + name);
    }

    // The expected strings list the keys alphabetically, and the comparisons depend on to_text
    // producing them in that order. A failed check is recorded, but the text is still returned so
    // that the comparison reports as well.
    std::string health_text() {
        auto outcome = run("check_preset_health");
        EXPECT_TRUE(outcome.ok) << outcome.text();
        return kestrovane::json::to_text(outcome.value);
    }
};

TEST_F(PresetMod, InstallsTheFourFilesIntoEmptyFolders) {
    ship_all();
    auto outcome = run("install_preset_mod");
    ASSERT_TRUE(outcome.ok) << outcome.text();
    EXPECT_EQ(outcome.value, kestrovane::json::Value("Kestrovane Engine"));
    for (const char* name : preset_files) {
        EXPECT_EQ(read_file(store / name), std::string("shipped ") + name);
        EXPECT_EQ(read_file(mods / name), std::string("shipped ") + name);
    }
    EXPECT_EQ(health_text(), R"({"fabric_api_installed":true,"needs_repair":false,"preset_installed":true})");
}

// Each pass removes one resource from a freshly emptied setup. For example, missing = 2
// (kestrovane-nativ-core.so) expects the first two files in both the store and mods, and neither
// of the last two.
TEST_F(PresetMod, AMissingResourceStopsAtThatFileAndLeavesTheEarlierOnesInstalled) {
    for (std::size_t missing = 0; missing < preset_files.size(); ++missing) {
        // Clears everything the previous pass installed and the resources it shipped, so each pass
        // starts from empty folders.
        fs::remove_all(root / "app");
        fs::remove_all(appdata);
        fs::remove_all(app_data);
        ship_all();
        fs::remove(resources / preset_files[missing]);

        auto outcome = run("install_preset_mod");
        ASSERT_FALSE(outcome.ok) << preset_files[missing];
        EXPECT_EQ(outcome.text(), std::string("Resource not found: ") + preset_files[missing]);
        for (std::size_t i = 0; i < preset_files.size(); ++i) {
            EXPECT_EQ(fs::exists(store / preset_files[i]), i < missing) << preset_files[i];
            EXPECT_EQ(fs::exists(mods / preset_files[i]), i < missing) << preset_files[i];
        }
        // Only when the first file is missing must the configuration folder stay empty, because no
        // copy has begun.
        if (missing == 0) {
            EXPECT_TRUE(!fs::exists(config) || fs::is_empty(config)) << "fabric-api.jar comes first: nothing is created";
        }
    }
}

// The resources folder is the only source: an earlier copy in the store does not stand in for the
// missing resource, and the game folder gets no fabric-api.jar.
TEST_F(PresetMod, AResourceMissingFromTheResourcesFolderFailsEvenWhenTheStoreHasIt) {
    ship_all();
    fs::remove(resources / "fabric-api.jar");
    write_file(store / "fabric-api.jar", "an earlier copy");
    auto outcome = run("install_preset_mod");
    ASSERT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text(), "Resource not found: fabric-api.jar");
    EXPECT_FALSE(fs::exists(mods / "fabric-api.jar"));
}

// Files already present are not overwritten. The player's Fabric API in mods stays, the store
// still receives the shipped Fabric API, and mods gets the older engine jar from the store instead
// of the shipped one.
TEST_F(PresetMod, LeavesFilesThatAreAlreadyThereUntouched) {
    ship_all();
    write_file(mods / "fabric-api.jar", "the player's own Fabric API");
    write_file(store / "kestrovane-v1.jar", "an older engine in the store");
    auto outcome = run("install_preset_mod");
    ASSERT_TRUE(outcome.ok) << outcome.text();
    EXPECT_EQ(read_file(mods / "fabric-api.jar"), "the player's own Fabric API");
    EXPECT_EQ(read_file(store / "fabric-api.jar"), "shipped fabric-api.jar");
    EXPECT_EQ(read_file(store / "kestrovane-v1.jar"), "an older engine in the store");
    EXPECT_EQ(read_file(mods / "kestrovane-v1.jar"), "an older engine in the store") << "the game gets the store's copy";
}

// An engine jar in mods without Fabric API counts as installed but needing repair. Installing
// again adds Fabric API and leaves the existing engine jar as it was.
TEST_F(PresetMod, RepairsAMissingFabricApi) {
    ship_all();
    write_file(mods / "kestrovane-v1.jar", "engine");
    EXPECT_EQ(health_text(), R"({"fabric_api_installed":false,"needs_repair":true,"preset_installed":true})");

    auto outcome = run("install_preset_mod");
    ASSERT_TRUE(outcome.ok) << outcome.text();
    EXPECT_EQ(read_file(mods / "kestrovane-v1.jar"), "engine");
    EXPECT_EQ(read_file(mods / "fabric-api.jar"), "shipped fabric-api.jar");
    EXPECT_EQ(health_text(), R"({"fabric_api_installed":true,"needs_repair":false,"preset_installed":true})");
}

// The preset counts as installed when kestrovane-v1.jar or kestrovane-nativ-core.so exists under
// that exact name in either place, and libnative-kestrovane.so alone is not enough. Fabric API
// counts when fabric-api.jar exists in either place. A ".disabled" suffix hides a file, while a
// folder with the jar's name still counts, and needs_repair is preset && !fabric_api.
TEST_F(PresetMod, ChecksLookOnlyAtTheExactNamesInBothPlaces) {
    struct Case {
        const char* what;
        std::vector<fs::path> present;  // files; a trailing "/" makes a folder
        bool preset;
        bool fabric_api;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, false, false},
        {"the second library alone", {mods / "libnative-kestrovane.so", store / "libnative-kestrovane.so"}, false, false},
        {"the core library in the store", {store / "kestrovane-nativ-core.so"}, true, false},
        {"the core library in the game", {mods / "kestrovane-nativ-core.so"}, true, false},
        {"the engine jar in the store", {store / "kestrovane-v1.jar"}, true, false},
        {"a disabled engine jar", {mods / "kestrovane-v1.jar.disabled"}, false, false},
        {"a folder named like the engine jar", {mods / "kestrovane-v1.jar/"}, true, false},
        {"Fabric API only in the store", {mods / "kestrovane-v1.jar", store / "fabric-api.jar"}, true, true},
        {"a disabled Fabric API", {mods / "kestrovane-v1.jar", mods / "fabric-api.jar.disabled"}, true, false},
        {"Fabric API without the preset", {mods / "fabric-api.jar"}, false, true},
    };
    for (const Case& c : cases) {
        fs::remove_all(appdata);
        fs::remove_all(app_data);
        for (const fs::path& path : c.present) {
            // Appending "kestrovane-v1.jar/" with operator/ keeps the trailing slash in the path's
            // text, which is how a case asks for a folder.
            if (path.string().back() == '/') {
                fs::create_directories(path);
            } else {
                write_file(path, "x");
            }
        }
        auto installed = run("is_preset_installed");
        ASSERT_TRUE(installed.ok) << c.what << ": " << installed.text();
        EXPECT_EQ(installed.value, kestrovane::json::Value(c.preset)) << c.what;
        auto health = run("check_preset_health");
        ASSERT_TRUE(health.ok) << c.what << ": " << health.text();
        EXPECT_EQ(health.value["preset_installed"], c.preset) << c.what;
        EXPECT_EQ(health.value["fabric_api_installed"], c.fabric_api) << c.what;
        EXPECT_EQ(health.value["needs_repair"], c.preset && !c.fabric_api) << c.what;
    }
}

// The store alone is not enough. With APPDATA unset for this test's scope, both checks fail before
// they look at any file.
TEST_F(PresetMod, ChecksFailWithoutAppdataEvenWhenTheStoreHoldsThePreset) {
    write_file(store / "kestrovane-v1.jar", "engine");
    ScopedEnv unset("APPDATA", nullptr);
    for (const char* command : {"is_preset_installed", "check_preset_health"}) {
        auto outcome = run(command);
        ASSERT_FALSE(outcome.ok) << command;
        EXPECT_EQ(outcome.text(), "APPDATA not set") << command;
    }
}

// Replaces the resource_dir service with one that always fails; install_preset_mod puts "Failed to
// get resource dir: " in front of the service's message.
TEST_F(PresetMod, AResourceFolderThatCannotBeFoundIsReported) {
    test.services.app.resource_dir = []() -> kestrovane::Result<fs::path> {
        return kestrovane::fail("No such file or directory (os error 2)");
    };
    auto outcome = run("install_preset_mod");
    ASSERT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text(), "Failed to get resource dir: No such file or directory (os error 2)");
}

}  // namespace
