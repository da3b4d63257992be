#include "commands/minecraft/fabric_launch.hpp"

#include <set>

#include "commands/minecraft/game_files.hpp"
#include "commands/minecraft/libraries.hpp"
#include "commands/minecraft/version_json.hpp"
#include "platform/directory.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "platform/utf8.hpp"

namespace kestrovane {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view loader_prefix = "fabric-loader-";
constexpr std::string_view loader_parse_prefix = "Failed to parse fabric version JSON: ";
constexpr std::string_view game_parse_prefix = "Failed to parse minecraft version JSON: ";

struct Written {
    std::int64_t seconds = 0;
    std::int64_t nanos = 0;
    bool operator<(const Written& other) const {
        return seconds != other.seconds ? seconds < other.seconds : nanos < other.nanos;
    }
};

// The loader folder written last; ties go to the one listed later, and a
// folder written before 1970 is never chosen.
Result<std::optional<fs::path>> newest_loader_folder(const fs::path& versions) {
    std::optional<fs::path> choice;
    Written best;
    Result<void> failure;
    auto listed = platform::for_each_entry(versions, [&](const std::string& raw) {
        if (!platform::to_valid_utf8(raw).starts_with(loader_prefix)) return true;
        fs::path entry = versions / platform::path_from_utf8(raw);
        auto kind = platform::file_status(entry);
        if (!kind || !kind->is_directory) return true;
        // Queried again for its time: a folder removed meanwhile is an error.
        auto status = platform::file_status(entry);
        if (!status) {
            failure = status.failure();
            return false;
        }
        Written written{status->modified_seconds, status->modified_nanos};
        if (!(written < best)) {
            best = written;
            choice = std::move(entry);
        }
        return true;
    });
    if (!listed) return listed.failure();
    if (!failure) return failure.failure();
    return choice;
}

Result<VersionJson> read_version(const fs::path& file, std::string_view read_prefix, std::string_view parse_prefix) {
    auto bytes = read_game_file(file);
    if (!bytes) return fail(std::string(read_prefix) + bytes.error());
    auto version = read_version_json(*bytes);
    if (!version) return fail(std::string(parse_prefix) + version.error());
    return version;
}

// Choosing the loader and reading its file are one job on the blocking pool:
// a hop per step would cost more than the work itself.
Result<VersionJson> read_newest_loader(const fs::path& versions) {
    auto chosen = newest_loader_folder(versions);
    if (!chosen) return chosen.failure();
    if (!*chosen) return fail("No Fabric loader found. Please install Fabric first.");
    const std::string loader_id = platform::path_text((*chosen)->filename());
    return read_version(**chosen / platform::path_from_utf8(loader_id + ".json"),
                        "Failed to read fabric version JSON: ", loader_parse_prefix);
}

}  // namespace

Task<Result<FabricLaunch>> resolve_fabric_launch(Runtime& runtime, const fs::path& mc_dir, std::string_view os_name) {
    const fs::path versions = mc_dir / "versions";
    if (!platform::exists(versions)) co_return fail("No versions directory found. Is Minecraft installed?");

    auto read_loader = [versions] { return read_newest_loader(versions); };
    auto loader = co_await runtime.run_blocking(std::move(read_loader));
    if (!loader) co_return loader.failure();

    FabricLaunch launch;
    // The main class stands where the Java launcher still reads its own
    // options: one that reads as an option or an argument file ("@file")
    // would change what the launch runs.
    if (loader->main_class.starts_with('-') || loader->main_class.starts_with('@')) {
        co_return fail(std::string(loader_parse_prefix) + "invalid main class `" + loader->main_class + "`");
    }
    launch.main_class = std::move(loader->main_class);
    // The loader's own libraries win over the game's of the same group and artifact.
    std::set<std::string, std::less<>> loader_keys;
    for (const Library& library : loader->libraries) {
        auto path = resolve_library_path(mc_dir, library, os_name);
        if (!path) co_return fail(std::string(loader_parse_prefix) + path.error());
        if (!*path) continue;
        if (auto key = library_key(library.name)) loader_keys.emplace(*key);
        launch.classpath.push_back(std::move(**path));
    }

    if (loader->inherits_from) {
        const std::string& game_id = *loader->inherits_from;
        // The parent is a folder of versions/ and nothing else: a path here
        // would put any folder's jar and libraries on the class path.
        if (!platform::is_bare_file_name(game_id)) {
            co_return fail(std::string(loader_parse_prefix) + "the parent version `" + game_id +
                           "` is not a folder name inside the versions folder");
        }
        const fs::path game_dir = versions / platform::path_from_utf8(game_id);
        const fs::path game_file = game_dir / platform::path_from_utf8(game_id + ".json");
        if (platform::exists(game_file)) {
            auto read_game = [game_file] {
                return read_version(game_file, "Failed to read minecraft version JSON: ", game_parse_prefix);
            };
            auto game = co_await runtime.run_blocking(std::move(read_game));
            if (!game) co_return game.failure();
            if (game->asset_index) launch.asset_index = std::move(game->asset_index->id);
            for (const Library& library : game->libraries) {
                auto key = library_key(library.name);
                if (key && loader_keys.contains(*key)) continue;
                auto path = resolve_library_path(mc_dir, library, os_name);
                if (!path) co_return fail(std::string(game_parse_prefix) + path.error());
                if (*path) launch.classpath.push_back(std::move(**path));
            }
        }
        fs::path game_jar = game_dir / platform::path_from_utf8(game_id + ".jar");
        if (platform::exists(game_jar)) launch.classpath.push_back(std::move(game_jar));
    }

    if (launch.classpath.empty()) {
        co_return fail(
            "No Minecraft libraries found. Run the official Minecraft launcher at least once to download game files.");
    }
    co_return launch;
}

}  // namespace kestrovane
