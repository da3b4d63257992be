/*
 * Installs one shipped file in two stages: from the resources folder into the mod store, then from
 * the store into the game through copy_mod_to_minecraft. Folder creation and the store copy run on
 * the runtime's blocking pool, so worker threads are not held up by disk work.
 */
#include "commands/preset/resource_copy.hpp"

#include "commands/preset/mod_store_copy.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "platform/utf8.hpp"

namespace kestrovane {

namespace fs = std::filesystem;

Task<Result<void>> copy_resource_to_mods(Runtime& runtime, const AppHandle& app, const std::string& filename) {
    auto resources = app.resource_dir();
    if (!resources) co_return fail("Failed to get resource dir: " + resources.error());
    const fs::path name = platform::path_from_utf8(filename);
    fs::path source = *resources / "resources" / name;
    if (!platform::exists(source)) co_return fail("Resource not found: " + filename);

    auto config = platform::require_config_dir();
    if (!config) co_return config.failure();
    fs::path store = platform::mod_store_dir(*config);
    // The lambda captures the path by value and is bound to a named variable before the await, as
    // run_blocking requires.
    auto create = [store] { return platform::create_dir_all(store); };
    auto created = co_await runtime.run_blocking(std::move(create));
    if (!created) co_return created;

    fs::path stored = store / name;
    // A file already in the store is kept as it is, even if the shipped file differs; only the
    // game step then runs.
    if (!platform::exists(stored)) {
        auto copy = [source, stored] { return platform::copy_file_atomically(source, stored); };
        auto copied = co_await runtime.run_blocking(std::move(copy));
        if (!copied) co_return copied;
    }
    co_return co_await copy_mod_to_minecraft(runtime, filename);
}

}  // namespace kestrovane
