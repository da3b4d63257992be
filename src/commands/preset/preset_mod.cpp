/*
 * Finds the mod store and game mods folders, installs the preset by passing each name in install
 * order through copy_resource_to_mods, and answers presence questions by testing whether a file of
 * the name exists in either folder. The installed check and the health check share preset_places
 * and present, so both look at the same two folders by the same rule.
 */
#include "commands/preset/preset_mod.hpp"

#include <filesystem>
#include <initializer_list>

#include "commands/preset/preset_files.hpp"
#include "commands/preset/resource_copy.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "platform/utf8.hpp"

namespace kestrovane {

namespace fs = std::filesystem;

namespace {

// The two places an installed preset file may lie.
struct PresetPlaces {
    fs::path store;
    fs::path game_mods;
};

// The config folder is looked up before the game folder, and the first lookup that fails is the
// failure returned; neither folder is created here.
Result<PresetPlaces> preset_places() {
    auto config = platform::require_config_dir();
    if (!config) return config.failure();
    auto mc = platform::get_mc_dir();
    if (!mc) return mc.failure();
    return PresetPlaces{platform::mod_store_dir(*config), platform::game_mods_dir(*mc)};
}

// Existence only: a folder of the name counts, a disabled copy does not.
bool present(const PresetPlaces& places, std::string_view name) {
    // Names go through path_from_utf8, the same conversion the copy step uses, so a non-ASCII name
    // points at the file that step wrote.
    const fs::path file = platform::path_from_utf8(name);
    return platform::exists(places.store / file) || platform::exists(places.game_mods / file);
}

bool preset_present(const PresetPlaces& places) {
    return present(places, preset::core_library) || present(places, preset::engine_jar);
}

}  // namespace

json::SortedObject to_json(const PresetHealth& health) {
    json::SortedObject object;
    object["fabric_api_installed"] = health.fabric_api_installed;
    object["needs_repair"] = health.needs_repair;
    object["preset_installed"] = health.preset_installed;
    return object;
}

Task<Result<std::string>> install_preset_mod(Runtime& runtime, const AppHandle& app) {
    for (std::string_view name : preset::install_order) {
        // copy_resource_to_mods takes a std::string, so each view is copied into one. If the third
        // file fails, the function returns at once and the first two stay installed.
        const std::string file(name);
        auto copied = co_await copy_resource_to_mods(runtime, app, file);
        if (!copied) co_return copied.failure();
    }
    co_return std::string(preset::display_name);
}

Result<bool> is_preset_installed() {
    auto places = preset_places();
    if (!places) return places.failure();
    return preset_present(*places);
}

Result<PresetHealth> check_preset_health() {
    auto places = preset_places();
    if (!places) return places.failure();
    PresetHealth health;
    health.preset_installed = preset_present(*places);
    health.fabric_api_installed = present(*places, preset::fabric_api_jar);
    // Example: the engine jar is in the game folder and no Fabric API jar is in either folder, so
    // installed is true, fabric is false and needs_repair is true. With nothing present, all three
    // are false.
    health.needs_repair = health.preset_installed && !health.fabric_api_installed;
    return health;
}

}  // namespace kestrovane
