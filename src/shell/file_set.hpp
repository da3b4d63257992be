// The front end's files as they are compiled into the program: each stored
// Brotli-compressed under its path ("/index.html", "/assets/index-1a2b3c4d.js"),
// in a table sorted by path for exact-match lookup, with the script hashes
// that the security policy adds.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace kestrovane::shell {

struct EmbeddedFile {
    std::string_view path;
    std::span<const unsigned char> compressed;
    std::size_t size = 0;  // decompressed
};

// The inline-script hashes of one page, in the policy's source form.
struct PageHashes {
    std::string_view path;
    std::span<const std::string_view> hashes;
};

// A script the shell places into its pages, with the hash of its text.
struct ShellScript {
    std::string_view name;
    std::string_view source;
    std::string_view hash;  // 'sha256-...'
};

struct FileSet {
    std::span<const EmbeddedFile> files;        // sorted by path
    std::span<const std::string_view> script_hashes;  // hold for every page
    std::span<const PageHashes> page_hashes;    // sorted by path

    const EmbeddedFile* find(std::string_view path) const;
    std::span<const std::string_view> hashes_of_page(std::string_view path) const;
};

// Generated at build time from the front end's output and the shell's scripts.
const FileSet& frontend_file_set();
std::span<const ShellScript> shell_scripts();

}  // namespace kestrovane::shell
