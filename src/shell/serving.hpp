// Serving the embedded front end to the web view: path normalisation and
// fallbacks, decompression per request, the security policy on pages, and a
// content type for every file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "shell/file_set.hpp"

namespace kestrovane::shell {

// One trailing "/" removed, percent-decoded (invalid UTF-8 replaced), the
// leading "/" dropped; an empty path is "index.html".
std::string normalize_request_path(std::string_view path);

// The file for a normalised path: the path itself, else with ".html", else
// with "/index.html", else the entry page "index.html". Null only when the
// set has no entry page.
const EmbeddedFile* resolve_file(const FileSet& files, std::string_view normalized);

// The configured policy with a script-src directive holding 'self', the
// hashes that hold for every page and those of `page`.
std::string page_policy(std::string_view configured, const FileSet& files, std::string_view page);

// From the extension, else from the first bytes of the content.
std::string content_type_for(std::string_view path, std::string_view content);

struct ServedFile {
    std::string path;  // the file sent, "/index.html" for a fallback
    std::string content_type;
    std::optional<std::string> policy;  // pages only
    std::string body;
};

Result<ServedFile> serve_request(const FileSet& files, std::string_view configured_policy, std::string_view path);

}  // namespace kestrovane::shell
