// Path arithmetic for the page's path facility, on "/"-separated paths,
// without touching the file system: what a script expects of a path
// module (".." climbs lexically; a path beginning with "/" is absolute).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrovane::shell {

// "a//b/./c/../d/" -> "a/b/d"; "" -> "."; ".." above the root stays at the root.
std::string normalize_path(std::string_view path);

// The parts joined with "/" and normalised; empty parts are skipped.
std::string join_paths(const std::vector<std::string>& parts);

// The parts from the right until one is absolute, on top of `cwd` if none
// is, normalised: always absolute when `cwd` is.
std::string resolve_paths(std::string_view cwd, const std::vector<std::string>& parts);

// The path without its last part: "/a/b" -> "/a", "a" -> ".", "/" -> "/".
std::string path_dirname(std::string_view path);

// The last part, without a trailing "/"; `suffix` is cut off its end unless
// that would leave nothing ("b.txt" with ".txt" -> "b").
std::string path_basename(std::string_view path, std::string_view suffix = {});

// The extension of the last part without its dot ("a/b.tar.gz" -> "gz");
// empty when there is none (".profile" has none).
std::string path_extname(std::string_view path);

bool path_is_absolute(std::string_view path);

}  // namespace kestrovane::shell
