/*
 * Does string arithmetic on "/"-separated paths. normalize_path is the core, and join_paths and
 * resolve_paths only assemble a string for it, while dirname, basename and extname drop trailing
 * slashes and cut at the last one.
 */
#include "shell/page_path.hpp"

namespace kestrovane::shell {

namespace {

// A lone "/" is kept so the root survives.
std::string_view without_trailing_slashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

}  // namespace

bool path_is_absolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::string normalize_path(std::string_view path) {
    const bool absolute = path_is_absolute(path);
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The `<=` lets the loop run once past the last slash, so the final part is read even when it
    // is empty.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        // At the root of an absolute path ".." is dropped; in a relative path a leading ".." is
        // kept, so "../a/../../b" gives "../../b".
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (!absolute) {
                parts.push_back(part);
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string normal = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) normal += '/';
        normal += parts[i];
    }
    return normal.empty() ? "." : normal;
}

std::string join_paths(const std::vector<std::string>& parts) {
    std::string joined;
    for (const auto& part : parts) {
        // An absolute part in the middle does not restart the path: {"a", "/b"} gives "a/b".
        if (part.empty()) continue;
        if (!joined.empty()) joined += '/';
        joined += part;
    }
    return normalize_path(joined);
}

std::string resolve_paths(std::string_view cwd, const std::vector<std::string>& parts) {
    std::string resolved;
    // Walks from the right and stops once the result is absolute: cwd "/w" with {"x", "/y", "z"}
    // gives "/y/z".
    for (auto it = parts.rbegin(); it != parts.rend() && !path_is_absolute(resolved); ++it) {
        if (it->empty()) continue;
        resolved = resolved.empty() ? *it : *it + "/" + resolved;
    }
    if (!path_is_absolute(resolved)) resolved = resolved.empty() ? std::string(cwd) : std::string(cwd) + "/" + resolved;
    return normalize_path(resolved);
}

std::string path_dirname(std::string_view path) {
    path = without_trailing_slashes(path);
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    if (slash == 0) return "/";
    // Slashes repeated before the last part go too: "a//b" gives "a".
    return std::string(without_trailing_slashes(path.substr(0, slash)));
}

std::string path_basename(std::string_view path, std::string_view suffix) {
    path = without_trailing_slashes(path);
    if (path == "/") return "";
    const std::size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (!suffix.empty() && name.size() > suffix.size() && name.ends_with(suffix)) name.remove_suffix(suffix.size());
    return std::string(name);
}

std::string path_extname(std::string_view path) {
    const std::string name = path_basename(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return "";
    return name.substr(dot + 1);
}

}  // namespace kestrovane::shell
