#include "commands/minecraft/libraries.hpp"

#include <algorithm>

#include "platform/command_line_path.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "platform/process.hpp"
#include "platform/utf8.hpp"

namespace kestrovane {

namespace fs = std::filesystem;

namespace {

bool names_other_system(const LibraryRule& rule, std::string_view os_name) {
    return rule.os && rule.os->name && *rule.os->name != os_name;
}

// The Maven layout of "group:artifact:version[:...]"; none with fewer parts.
std::optional<std::string> path_from_name(std::string_view name) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        std::size_t colon = name.find(':', start);
        parts.push_back(name.substr(start, colon - start));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    if (parts.size() < 3) return std::nullopt;
    std::string group(parts[0]);
    std::replace(group.begin(), group.end(), '.', '/');
    std::string artifact(parts[1]), version(parts[2]);
    return group + "/" + artifact + "/" + version + "/" + artifact + "-" + version + ".jar";
}

// Whether a ".." of the path goes above the folder the path is appended to.
bool climbs_out(const fs::path& path) {
    int depth = 0;
    for (const fs::path& part : path) {
        if (part == "..") {
            if (--depth < 0) return true;
        } else if (!part.empty() && part != "." && part != path.root_directory()) {
            ++depth;
        }
    }
    return false;
}

}  // namespace

bool library_applies(const Library& library, std::string_view os_name) {
    if (!library.rules || library.rules->empty()) return true;
    const auto& rules = *library.rules;
    // The first rule about every system or about this one decides.
    for (const LibraryRule& rule : rules) {
        if (!names_other_system(rule, os_name)) return rule.action == "allow";
    }
    // Only rules about other systems: an allow among them means "only there".
    return std::none_of(rules.begin(), rules.end(), [](const LibraryRule& r) { return r.action == "allow"; });
}

Result<std::optional<fs::path>> resolve_library_path(const fs::path& mc_dir, const Library& library,
                                                     std::string_view os_name) {
    const std::optional<fs::path> none;
    if (!library_applies(library, os_name)) return none;
    std::optional<std::string> relative;
    if (library.downloads && library.downloads->artifact) {
        relative = library.downloads->artifact->path;
    } else {
        relative = path_from_name(library.name);
    }
    if (!relative) return none;
    const fs::path path = platform::path_from_utf8(*relative);
    if (climbs_out(path)) return fail("the library path `" + *relative + "` leaves the libraries folder");
    // Appended, not joined: a path that reads as absolute stays inside the
    // folder. Built as text and parsed once, so its parts are the usual ones.
    fs::path::string_type text = (mc_dir / "libraries").native();
    text += fs::path::preferred_separator;
    text += path.native();
    fs::path full(std::move(text));
    if (!platform::exists(full)) return none;
    return std::optional<fs::path>(std::move(full));
}

std::optional<std::string_view> library_key(std::string_view name) {
    std::size_t first = name.find(':');
    if (first == std::string_view::npos) return std::nullopt;
    return name.substr(0, name.find(':', first + 1));
}

bool is_native_jar(std::string_view path_text, const platform::LaunchFacts& facts) {
    auto holds = [path_text](std::string_view marker) { return path_text.find(marker) != std::string_view::npos; };
    return std::all_of(facts.native_jar_markers.begin(), facts.native_jar_markers.end(), holds) &&
           std::none_of(facts.foreign_native_markers.begin(), facts.foreign_native_markers.end(), holds);
}

void extract_natives(const std::vector<fs::path>& jars, const fs::path& natives_dir,
                     const platform::LaunchFacts& facts) {
    // unzip reads its arguments as Java does. A path it cannot be given is
    // one Java cannot be given either, which fails the launch after this.
    const auto target = platform::command_line_path(natives_dir);
    if (!target) return;
    for (const fs::path& jar : jars) {
        if (!is_native_jar(platform::path_text(jar), facts)) continue;
        const auto text = platform::command_line_path(jar);
        if (!text) continue;
        // The outcome does not matter: without unzip the game finds its
        // natives by its own means.
        auto ignored = platform::run_to_completion("unzip", {"-o", "-qq", *text, "-d", *target});
        (void)ignored;
    }
}

}  // namespace kestrovane
