/*
 * Names temporaries as a hidden prefix, twelve random digits or lowercase letters and a .tmp
 * suffix, placed in the target's own folder. is_temporary_name accepts exactly that shape.
 * remove_temporaries_written_before uses it to delete such files older than a given time.
 */
#include "platform/temporary_name.hpp"

#include <random>
#include <string>
#include <vector>

#include "platform/directory.hpp"
#include "platform/files.hpp"

namespace kestrovane::platform {

namespace {

constexpr std::string_view prefix = ".kestrovane-";
constexpr std::string_view suffix = ".tmp";
constexpr std::size_t random_length = 12;
constexpr std::string_view digits = "0123456789abcdefghijklmnopqrstuvwxyz";

}  // namespace

fs::path temporary_beside(const fs::path& target) {
    // Each thread has its own generator, seeded once from random_device.
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    std::string name(prefix);
    for (std::size_t i = 0; i < random_length; ++i) name += digits[rng() % digits.size()];
    name += suffix;
    return target.parent_path() / name;
}

bool is_temporary_name(std::string_view name) {
    // Example: 12 + 12 + 4, so only names of exactly 28 bytes can match.
    if (name.size() != prefix.size() + random_length + suffix.size()) return false;
    if (!name.starts_with(prefix) || !name.ends_with(suffix)) return false;
    return name.substr(prefix.size(), random_length).find_first_not_of(digits) == std::string_view::npos;
}

void remove_temporaries_written_before(const fs::path& folder, std::int64_t written_before) {
    // Paths are collected first and removed after the walk, so the folder does not change while it
    // is being read.
    std::vector<fs::path> stale;
    for_each_readable_entry(folder, [&](const std::string& name) {
        if (!is_temporary_name(name)) return true;
        fs::path entry = entry_path(folder, name);
        auto status = file_status(entry);
        // Entries whose status cannot be read are left in place.
        if (status && !status->is_directory && status->modified_seconds < written_before) stale.push_back(entry);
        return true;
    });
    for (const fs::path& file : stale) {
        auto removed = remove_file(file);
        (void)removed;  // gone already, or held open by someone: the next start tries again
    }
}

}  // namespace kestrovane::platform
