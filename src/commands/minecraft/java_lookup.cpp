/*
 * Locates the java program, first on the search path through `which`, then through fallback
 * patterns supplied by the caller. A pattern's "*" is expanded by listing its folder and sorting
 * the matching names newest version first, so the first existing candidate is the highest version
 * installed there. Version order comes from the runs of digits in each name.
 */
#include "commands/minecraft/java_lookup.hpp"

#include <algorithm>
#include <cctype>

#include "platform/directory.hpp"
#include "platform/files.hpp"
#include "platform/process.hpp"
#include "platform/utf8.hpp"

namespace kestrovane {

namespace fs = std::filesystem;

namespace {

std::string_view trimmed(std::string_view text) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Each run of digits becomes one number, capped at 1,000,000,000 so a long run cannot overflow:
// "jdk-17.0.2" gives 17, 0, 2.
std::vector<std::uint64_t> version_numbers(std::string_view name) {
    std::vector<std::uint64_t> numbers;
    for (std::size_t i = 0; i < name.size();) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) {
            ++i;
            continue;
        }
        std::uint64_t n = 0;
        for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i) {
            n = std::min<std::uint64_t>(n * 10 + static_cast<std::uint64_t>(name[i] - '0'), 1'000'000'000);
        }
        numbers.push_back(n);
    }
    return numbers;
}

std::optional<std::string> which_java() {
    auto ran = platform::run_to_completion("which", {"java"});
    // A failed run, a non-zero exit or blank output all count as not found; trimming drops the
    // newline that `which` prints.
    if (!ran || ran->exit_code != 0) return std::nullopt;
    std::string out = platform::to_valid_utf8(ran->out);
    std::string_view path = trimmed(out);
    if (path.empty()) return std::nullopt;
    return std::string(path);
}

}  // namespace

bool newer_version_name(std::string_view a, std::string_view b) {
    auto na = version_numbers(a), nb = version_numbers(b);
    // Number lists are compared first: "17.0.10" beats "17.0.2" because 10 > 2. Equal lists fall
    // back to descending byte order, so the sort still has a strict order.
    if (na != nb) return std::lexicographical_compare(nb.begin(), nb.end(), na.begin(), na.end());
    return a > b;
}

std::vector<fs::path> expand_java_pattern(std::string_view pattern) {
    std::size_t star = pattern.find('*');
    if (star == std::string_view::npos) return {platform::path_from_utf8(pattern)};
    // The folder name holding the "*" lies between the separators around it.
    std::size_t name_start = pattern.find_last_of("/\\", star);
    name_start = name_start == std::string_view::npos ? 0 : name_start + 1;
    std::size_t name_end = pattern.find_first_of("/\\", star);
    if (name_end == std::string_view::npos) name_end = pattern.size();
    const fs::path parent =
        platform::path_from_utf8(name_start == 0 ? std::string_view(".") : pattern.substr(0, name_start));
    std::string_view before = pattern.substr(name_start, star - name_start);
    std::string_view after = pattern.substr(star + 1, name_end - star - 1);
    std::string_view rest = pattern.substr(name_end);

    std::vector<std::string> names;
    auto listed = platform::for_each_entry(parent, [&](const std::string& name) {
        // The size check stops `before` and `after` from sharing characters: with "jdk*k", the
        // name "jdk" is refused.
        if (name.size() >= before.size() + after.size() && name.starts_with(before) && name.ends_with(after)) {
            names.push_back(name);
        }
        return true;
    });
    // A folder that cannot be listed yields no candidates rather than a failure.
    if (!listed) return {};
    std::sort(names.begin(), names.end(),
              [&](const std::string& a, const std::string& b) {
                  return newer_version_name(std::string_view(a).substr(before.size()),
                                            std::string_view(b).substr(before.size()));
              });
    std::vector<fs::path> paths;
    for (const std::string& name : names) {
        std::string path(pattern.substr(0, name_start));
        path += name;
        path += rest;
        paths.push_back(platform::path_from_utf8(path));
    }
    return paths;
}

Result<fs::path> find_java(std::span<const std::string_view> fallbacks) {
    if (auto found = which_java()) return platform::path_from_utf8(*found);
    for (std::string_view pattern : fallbacks) {
        for (const fs::path& candidate : expand_java_pattern(pattern)) {
            // Only existence is checked, not whether the file can run.
            if (platform::exists(candidate)) return candidate;
        }
    }
    return fail("Could not find `java` executable. Please install Java.");
}

}  // namespace kestrovane
