/*
 * Looks up embedded files and per-page inline-script hashes by exact path, using binary search
 * over the two tables that FileSet keeps sorted by path.
 */
#include "shell/file_set.hpp"

#include <algorithm>

namespace kestrovane::shell {

const EmbeddedFile* FileSet::find(std::string_view path) const {
    // lower_bound relies on the table being sorted; the equality test then rejects a neighbour, so
    // "/index" does not find "/index.html".
    auto it = std::lower_bound(files.begin(), files.end(), path,
                               [](const EmbeddedFile& file, std::string_view p) { return file.path < p; });
    return it != files.end() && it->path == path ? &*it : nullptr;
}

std::span<const std::string_view> FileSet::hashes_of_page(std::string_view path) const {
    auto it = std::lower_bound(page_hashes.begin(), page_hashes.end(), path,
                               [](const PageHashes& page, std::string_view p) { return page.path < p; });
    if (it != page_hashes.end() && it->path == path) return it->hashes;
    // A page with no entry gets an empty span.
    return {};
}

}  // namespace kestrovane::shell
