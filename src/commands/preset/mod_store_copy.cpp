/*
 * Copies one mod file, by bare name, from the mod store into the game's mods folder. It creates
 * that folder when needed and does the copy itself on the blocking pool.
 */
#include "commands/preset/mod_store_copy.hpp"

#include "commands/minecraft/mods_folder.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "platform/utf8.hpp"

namespace kestrovane {

namespace fs = std::filesystem;

Task<Result<void>> copy_mod_to_minecraft(Runtime& runtime, const std::string& filename) {
    // Only a bare file name is accepted, and it is rejected before any folder is looked up.
    if (!platform::is_bare_file_name(filename)) co_return fail("Invalid mod filename");
    auto config = platform::require_config_dir();
    if (!config) co_return config.failure();
    const fs::path name = platform::path_from_utf8(filename);
    fs::path source = platform::mod_store_dir(*config) / name;
    // A mod absent from the store is success with nothing copied.
    if (!platform::exists(source)) co_return Result<void>{};

    auto mods_dir = co_await create_game_mods_dir(runtime);
    if (!mods_dir) co_return mods_dir.failure();

    fs::path target = *mods_dir / name;
    // An existing file in the mods folder is left untouched and also counts as success.
    if (platform::exists(target)) co_return Result<void>{};
    // The paths are captured by value, so the lambda owns them while it runs on the blocking pool
    // and this task is suspended.
    auto copy = [source, target] { return platform::copy_file_atomically(source, target); };
    co_return co_await runtime.run_blocking(std::move(copy));
}

}  // namespace kestrovane
