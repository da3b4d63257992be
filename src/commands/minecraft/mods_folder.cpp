/*
 * Handles the game mods folder under the directory that `platform::get_mc_dir` finds, and answers
 * each front-end command with a Result. Each public task looks that directory up again and checks
 * any file name with `is_bare_file_name` before joining it to a folder. The file-system work is
 * handed to `runtime.run_blocking`, so the awaiting coroutine is not held up. Listing goes through
 * `scan_mods_folder`; switching a mod on or off goes through `toggled_name` and, when the new name
 * is already taken, through `check_replacing`, whose refusals use the sentences of rename_refusal.
 * Removing a mod deletes its game copy and its copy in the mod store under the config directory.
 */
#include "commands/minecraft/mods_folder.hpp"

#include <cerrno>

#include "commands/minecraft/rename_refusal.hpp"
#include "platform/directory.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "platform/opener.hpp"
#include "platform/utf8.hpp"

namespace kestrovane {

namespace fs = std::filesystem;

namespace {

// ".jar.disabled" does not end in ".jar", so a name never matches both suffixes, and the
// enabled/disabled choice below is never ambiguous.
constexpr std::string_view jar = ".jar";
constexpr std::string_view disabled_jar = ".jar.disabled";
// The one text every command here fails with when a file name is refused or cannot be toggled.
constexpr std::string_view invalid_name = "Invalid mod filename";

bool ends_with(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

// Cuts the suffix as many times as it ends the name: "a.jar.jar" with ".jar" gives "a".
std::string_view strip_repeated(std::string_view name, std::string_view suffix) {
    while (name.ends_with(suffix)) name.remove_suffix(suffix.size());
    return name;
}

// A toggle replaces only a file stored under the new name itself, and only
// with a file: not another file that the new name reaches through its short
// name, not a folder, and not a file with a folder.
Result<void> check_replacing(const fs::path& mods_dir, std::string_view name, std::string_view new_name) {
    // Every refusal here names "The toggle" as actor, with both names, and ends the toggle before
    // anything is removed.
    auto refused = [&](std::string_view why) { return fail(refused_rename("The toggle", name, new_name, why)); };
    // A new name that reaches a different entry through its short name is refused with that entry
    // named, before either file is examined.
    if (auto other = platform::other_name_reached(mods_dir, new_name)) return refused(short_name_of(*other));
    auto is_file = [&](std::string_view entry) {
        auto status = platform::file_status(mods_dir / platform::path_from_utf8(entry));
        return status && status->is_regular_file;
    };
    // A status that cannot be read counts as not a file, so an unreadable or vanished entry is
    // refused as well.
    if (!is_file(new_name)) return refused(held_by(new_name, "is not a file"));
    if (!is_file(name)) return refused("the name of a file, and " + quoted_name(name) + " is not one");
    return {};
}

}  // namespace

// Repeated suffixes fold into one: "a.jar.jar" gives "a.jar.disabled", and
// "a.jar.disabled.jar.disabled" is cut twice to "a" and gives "a.jar".
std::optional<std::string> toggled_name(std::string_view name) {
    if (ends_with(name, disabled_jar)) return std::string(strip_repeated(name, disabled_jar)) + std::string(jar);
    if (ends_with(name, jar)) return std::string(strip_repeated(name, jar)) + std::string(disabled_jar);
    return std::nullopt;
}

Result<std::string> detect_minecraft_dir() {
    auto mc = platform::get_mc_dir();
    if (!mc) return mc.failure();
    return platform::path_text(*mc);
}

// Answers true when some entry of the versions folder is named "fabric-loader-…", and false when
// that folder is missing.
Task<Result<bool>> detect_fabric_dir(Runtime& runtime) {
    auto mc = platform::get_mc_dir();
    if (!mc) co_return mc.failure();
    fs::path versions = *mc / "versions";
    if (!platform::exists(versions)) co_return false;
    auto job = [versions]() -> Result<bool> {
        bool found = false;
        // `found` holds the latest entry's answer; returning `!found` stops the walk at the first
        // match, so `found` ends true only if a match stopped it.
        auto read = platform::for_each_entry(versions, [&](const std::string& name) {
            found = platform::to_valid_utf8(name).starts_with("fabric-loader-");
            return !found;
        });
        if (!read) return read.failure();
        return found;
    };
    co_return co_await runtime.run_blocking(std::move(job));
}

Result<void> open_minecraft_dir() {
    auto mc = platform::get_mc_dir();
    if (!mc) return mc.failure();
    return platform::open_with_default_handler(platform::path_text(*mc));
}

Result<std::vector<ModInfo>> scan_mods_folder(const fs::path& mods_dir) {
    std::vector<ModInfo> mods;
    Result<void> failure;
    // One reused buffer for each entry's path: a path object per file would
    // cost more than the metadata read itself.
    std::string entry_path = platform::entry_prefix(mods_dir);
    // The length of the folder part, which each entry's name is appended after.
    const std::size_t prefix = entry_path.size();
    auto read = platform::for_each_entry(mods_dir, [&](const std::string& name) {
        if (!ends_with(name, jar) && !ends_with(name, disabled_jar)) return true;
        // A name that Unicode text cannot spell, or that no command would
        // accept, could never be removed or switched through this list.
        if (!platform::is_valid_utf8(name) || !platform::is_bare_file_name(name)) return true;
        // Cutting back to the prefix drops the previous entry's name before the new one is
        // appended.
        entry_path.resize(prefix);
        entry_path += name;
        auto status = platform::file_status(entry_path.c_str());
        if (!status) {
            failure = status.failure();
            return false;
        }
        // A modification time before the epoch stops the walk and fails the whole scan.
        if (status->modified_seconds < 0) {
            failure = fail("second time provided was later than self");
            return false;
        }
        bool enabled = ends_with(name, jar);
        mods.push_back(ModInfo{name, status->size, status->modified_seconds, enabled});
        return true;
    });
    // A failed walk is reported first; otherwise a failure set inside the callback, which stopped
    // the walk early, replaces the partial list.
    if (!read) return read.failure();
    if (!failure) return failure.failure();
    return mods;
}

Task<Result<std::vector<ModInfo>>> list_installed_mods(Runtime& runtime) {
    auto mc = platform::get_mc_dir();
    if (!mc) co_return mc.failure();
    fs::path mods_dir = platform::game_mods_dir(*mc);
    // A missing mods folder is not an error: it lists as no mods.
    if (!platform::exists(mods_dir)) co_return std::vector<ModInfo>{};
    // The whole scan is one job on the blocking pool: one hop per call instead
    // of one per file keeps large folders fast.
    auto job = [mods_dir] { return scan_mods_folder(mods_dir); };
    co_return co_await runtime.run_blocking(std::move(job));
}

Task<Result<fs::path>> create_game_mods_dir(Runtime& runtime) {
    auto mc = platform::get_mc_dir();
    if (!mc) co_return mc.failure();
    fs::path mods_dir = platform::game_mods_dir(*mc);
    auto create = [mods_dir] { return platform::create_dir_all(mods_dir); };
    auto created = co_await runtime.run_blocking(std::move(create));
    if (!created) co_return created.failure();
    co_return mods_dir;
}

// Copies the picked file into the mods folder under `mod_filename`, creating the folder first; an
// existing mod of that name is replaced.
Task<Result<void>> install_mod(Runtime& runtime, std::string source_path, std::string mod_filename) {
    if (!platform::is_bare_file_name(mod_filename)) co_return fail(std::string(invalid_name));
    auto mods_dir = co_await create_game_mods_dir(runtime);
    if (!mods_dir) co_return mods_dir.failure();
    // Through a temporary file: a copy cut off part-way must not cost the
    // player the mod already there.
    auto copy = [source = platform::path_from_utf8(source_path),
                 target = *mods_dir / platform::path_from_utf8(mod_filename)] {
        return platform::copy_file_atomically(source, target);
    };
    auto copied = co_await runtime.run_blocking(std::move(copy));
    // A FIFO or a device is refused at once, naming what was picked.
    if (!copied && copied.error() == platform::not_a_regular_file) co_return fail(source_path + ": " + copied.error());
    co_return copied;
}

// Deletes the mod from the game folder and then from the mod store; either copy may be missing.
Task<Result<void>> uninstall_mod(Runtime& runtime, std::string mod_filename) {
    if (!platform::is_bare_file_name(mod_filename)) co_return fail(std::string(invalid_name));
    auto mc = platform::get_mc_dir();
    if (!mc) co_return mc.failure();
    fs::path game_copy = platform::game_mods_dir(*mc) / platform::path_from_utf8(mod_filename);
    if (platform::exists(game_copy)) {
        auto remove = [game_copy] { return platform::remove_file(game_copy); };
        auto removed = co_await runtime.run_blocking(std::move(remove));
        // A failed removal of the game copy ends here, before the store copy is touched.
        if (!removed) co_return removed;
    }
    auto config = platform::require_config_dir();
    if (!config) co_return config.failure();
    fs::path store_copy = platform::mod_store_dir(*config) / platform::path_from_utf8(mod_filename);
    if (platform::exists(store_copy)) {
        auto remove = [store_copy] { return platform::remove_file(store_copy); };
        co_return co_await runtime.run_blocking(std::move(remove));
    }
    // Neither copy present still counts as success.
    co_return Result<void>{};
}

Task<Result<std::string>> toggle_mod(Runtime& runtime, std::string mod_filename) {
    if (!platform::is_bare_file_name(mod_filename)) co_return fail(std::string(invalid_name));
    auto mc = platform::get_mc_dir();
    if (!mc) co_return mc.failure();
    fs::path mods_dir = platform::game_mods_dir(*mc);
    fs::path current = mods_dir / platform::path_from_utf8(mod_filename);
    auto new_name = toggled_name(mod_filename);
    if (!new_name) co_return fail(std::string(invalid_name));
    fs::path target = mods_dir / platform::path_from_utf8(*new_name);
    // The current file is checked before the target, so a missing mod fails with the OS's
    // not-found text even when its toggled name exists.
    if (!platform::exists(current)) co_return fail(platform::os_error_text(ENOENT));
    // An existing target is removed only after `check_replacing` passes, so that the rename below
    // can take its name.
    if (platform::exists(target)) {
        if (auto refused = check_replacing(mods_dir, mod_filename, *new_name); !refused) co_return refused.failure();
        auto remove = [target] { return platform::remove_file(target); };
        auto removed = co_await runtime.run_blocking(std::move(remove));
        if (!removed) co_return removed.failure();
    }
    auto move = [current, target] { return platform::rename(current, target); };
    auto renamed = co_await runtime.run_blocking(std::move(move));
    if (!renamed) co_return renamed.failure();
    // Answers the new name so the caller can show the mod under it.
    co_return *new_name;
}

}  // namespace kestrovane
