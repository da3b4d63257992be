/*
 * Answers a request for an embedded front-end file. The request path is decoded and normalised,
 * then matched to a file with an index.html fallback. The file is decompressed and given a content
 * type, and an HTML page also gets a content security policy built from the configured one plus
 * the file set's script hashes.
 */
#include "shell/serving.hpp"

#include <array>
#include <cctype>
#include <utility>
#include <vector>

#include "platform/utf8.hpp"
#include "shell/brotli.hpp"

namespace kestrovane::shell {

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A % is decoded only when two hex digits follow it; "%4" or "%zz" stay as text.
        if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

std::string_view extension_of(std::string_view path) {
    std::size_t slash = path.rfind('/');
    std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a directory, so "a.d/file" has no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return path.substr(dot + 1);
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string normalize_request_path(std::string_view path) {
    // One trailing slash goes before decoding, so "/docs/" and "/docs" map alike; the decoded text
    // is made valid UTF-8 before the leading slash is cut, and "/" ends up as index.html.
    if (path.ends_with('/')) path.remove_suffix(1);
    std::string decoded = platform::to_valid_utf8(percent_decode(path));
    if (decoded.starts_with('/')) decoded.erase(0, 1);
    if (decoded.empty()) decoded = "index.html";
    return decoded;
}

const EmbeddedFile* resolve_file(const FileSet& files, std::string_view normalized) {
    const std::string base = "/" + std::string(normalized);
    // Tries the name as given, then with ".html", then as a directory: "docs" looks up "/docs",
    // "/docs.html" and "/docs/index.html".
    for (const std::string& candidate : {base, base + ".html", base + "/index.html"}) {
        if (const EmbeddedFile* file = files.find(candidate)) return file;
    }
    // Any other path gets the entry page, so null comes back only when the set lacks
    // "/index.html".
    return files.find("/index.html");
}

std::string page_policy(std::string_view configured, const FileSet& files, std::string_view page) {
    std::vector<std::string> directives;
    bool has_script_src = false;
    std::string script_sources;
    for (std::string_view hash : files.script_hashes) script_sources += " " + std::string(hash);
    for (std::string_view hash : files.hashes_of_page(page)) script_sources += " " + std::string(hash);

    while (!configured.empty()) {
        std::size_t end = configured.find(';');
        std::string_view directive = trim(configured.substr(0, end));
        configured = end == std::string_view::npos ? std::string_view{} : configured.substr(end + 1);
        if (directive.empty()) continue;
        std::string text(directive);
        // The directive name is the text before the first space, so "script-src-elem" is left
        // alone.
        if (directive.substr(0, directive.find(' ')) == "script-src") {
            // A configured script-src keeps its sources and gains the hashes.
            has_script_src = true;
            // 'self' is looked for anywhere in the directive and added once if it is absent.
            if (text.find("'self'") == std::string::npos) text += " 'self'";
            text += script_sources;
        }
        directives.push_back(std::move(text));
    }
    // Example: configured "default-src 'self'; img-src *" with hash H gives "default-src 'self';
    // img-src *; script-src 'self' H".
    if (!has_script_src) directives.push_back("script-src 'self'" + script_sources);

    std::string policy;
    for (const auto& directive : directives) {
        if (!policy.empty()) policy += "; ";
        policy += directive;
    }
    return policy;
}

std::string content_type_for(std::string_view path, std::string_view content) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 22> by_extension = {{
        {"html", "text/html"},       {"htm", "text/html"},
        {"js", "text/javascript"},   {"mjs", "text/javascript"},
        {"css", "text/css"},         {"json", "application/json"},
        {"map", "application/json"}, {"webmanifest", "application/manifest+json"},
        {"png", "image/png"},        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},      {"gif", "image/gif"},
        {"webp", "image/webp"},      {"svg", "image/svg+xml"},
        {"ico", "image/x-icon"},     {"woff", "font/woff"},
        {"woff2", "font/woff2"},     {"ttf", "font/ttf"},
        {"otf", "font/otf"},         {"wasm", "application/wasm"},
        {"txt", "text/plain"},       {"xml", "application/xml"},
    }};
    // Extensions are matched without regard to case; an unknown one falls through to sniffing the
    // content.
    const std::string extension = lower(extension_of(path));
    for (const auto& [ext, type] : by_extension) {
        if (ext == extension) return std::string(type);
    }

    // No known extension: look at the content.
    if (content.starts_with("\x89PNG\r\n\x1a\n")) return "image/png";
    if (content.starts_with("\xff\xd8\xff")) return "image/jpeg";
    if (content.starts_with("GIF8")) return "image/gif";
    if (content.starts_with(std::string_view("\0asm", 4))) return "application/wasm";
    // Only the first 256 bytes, trimmed and lower-cased, are checked for HTML and SVG markup.
    std::string head = lower(trim(content.substr(0, 256)));
    if (head.starts_with("<!doctype html") || head.starts_with("<html")) return "text/html";
    if (head.starts_with("<svg") || (head.starts_with("<?xml") && head.find("<svg") != std::string::npos)) {
        return "image/svg+xml";
    }
    // Content with no NUL byte that is valid UTF-8 counts as plain text; anything else is generic
    // binary.
    if (content.find('\0') == std::string_view::npos && platform::is_valid_utf8(content)) return "text/plain";
    return "application/octet-stream";
}

Result<ServedFile> serve_request(const FileSet& files, std::string_view configured_policy, std::string_view path) {
    const EmbeddedFile* file = resolve_file(files, normalize_request_path(path));
    if (file == nullptr) return fail("the front end has no entry page");
    auto body = brotli_decompress(file->compressed, file->size);
    if (!body) return fail(body.error() + " " + std::string(file->path));

    ServedFile served;
    served.path = std::string(file->path);
    // Type and policy follow the resolved file, not the request, so a request that falls back to
    // index.html is served as HTML with a policy.
    served.content_type = content_type_for(file->path, *body);
    if (served.path.ends_with(".html")) served.policy = page_policy(configured_policy, files, file->path);
    served.body = std::move(*body);
    return served;
}

}  // namespace kestrovane::shell
