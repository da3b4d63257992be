/*
 * Checks how the shell turns a request path into a response. normalize_request_path cleans the
 * path, resolve_file picks a file with fallbacks, content_type_for types it, page_policy builds
 * the security policy for HTML pages, and serve_request puts these together with the decompressed
 * body. FixtureSet builds a small FileSet from Brotli-compressed strings plus common and per-page
 * script hashes, so most tests run against known content. The EmbeddedFileSet tests run the same
 * calls over the file set compiled into the program and recompute each shell script hash with
 * libsodium.
 */
#include "shell/serving.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <sodium.h>

#include <regex>
#include <string>
#include <vector>

#include "app/startup.hpp"
#include "shell/file_set.hpp"

namespace {

using namespace kestrovane::shell;

// A small file set built the way the generator builds the real one.
class FixtureSet {
public:
    // Every add call runs first; only then are the EmbeddedFile entries built from stored_, one
    // per stored file and in the same order.
    FixtureSet() {
        add("/about.html", "<!doctype html><title>about</title>");
        add("/assets/app-1a2b3c4d.css", "body{color:red}");
        add("/assets/app-1a2b3c4d.js", "console.log('app')");
        add("/data", "\x89PNG\r\n\x1a\nrest");
        add("/docs/index.html", "<!doctype html><title>docs</title>");
        add("/index.html", "<!doctype html><div id=\"root\"></div>");
        add("/notes", "plain words");
        // Each entry takes the path, the compressed bytes and the uncompressed size of one stored
        // file.
        for (const auto& stored : stored_) files_.push_back({stored.path, stored.packed, stored.size});
        // Only /about.html gets page-specific hashes, so every other HTML page carries just the
        // two common ones, as SendsPagesWithThePolicyAndItsScriptHashes shows.
        page_hashes_.push_back({"/about.html", about_hashes_});
        set_ = FileSet{files_, common_hashes_, page_hashes_};
    }
    const FileSet& set() const { return set_; }

private:
    struct Stored {
        std::string path;
        std::vector<unsigned char> packed;
        std::size_t size;
    };
    void add(std::string path, std::string content) {
        // The buffer gets Brotli's worst-case bound plus 16 bytes; size goes in as the capacity
        // and comes back as the compressed length, and the buffer is then trimmed to it.
        std::vector<unsigned char> packed(BrotliEncoderMaxCompressedSize(content.size()) + 16);
        std::size_t size = packed.size();
        BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, content.size(),
                              reinterpret_cast<const std::uint8_t*>(content.data()), &size, packed.data());
        packed.resize(size);
        // The uncompressed length is kept, since served bodies are checked against it.
        stored_.push_back({std::move(path), std::move(packed), content.size()});
    }

    std::vector<Stored> stored_;  // added in path order
    std::vector<EmbeddedFile> files_;
    // The common hashes go into the script-src of every HTML page.
    std::string_view common_hashes_[2] = {"'sha256-one'", "'sha256-two'"};
    std::string_view about_hashes_[1] = {"'sha256-about'"};
    std::vector<PageHashes> page_hashes_;
    FileSet set_;
};

// A leading slash is dropped and an empty path means index.html. Only one trailing slash goes
// ("/settings//" gives "settings/"). Percent escapes decode as UTF-8 bytes, a byte that is not
// valid UTF-8 such as %FF becomes U+FFFD, and a bad or cut-off escape ("100%", "%zz") stays as
// written.
TEST(Serving, NormalisesRequestPaths) {
    const std::pair<const char*, const char*> cases[] = {
        {"/", "index.html"},
        {"", "index.html"},
        {"/index.html", "index.html"},
        {"/assets/app.js/", "assets/app.js"},
        {"/settings//", "settings/"},
        {"/a%20b", "a b"},
        {"/%E2%82%AC", "\u20ac"},
        {"/%FF.js", "\ufffd.js"},
        {"/100%", "100%"},
        {"/%zz", "%zz"},
    };
    for (const auto& [path, normal] : cases) EXPECT_EQ(normalize_request_path(path), normal) << path;
}

// Lookup tries the exact path, then path + ".html", then path + "/index.html", and lastly
// /index.html: "docs" finds /docs/index.html, while "settings" and even a missing asset get the
// entry page.
TEST(Serving, FallsBackToHtmlThenIndexThenTheEntryPage) {
    FixtureSet fixture;
    const std::pair<const char*, const char*> cases[] = {
        {"about", "/about.html"},
        {"docs", "/docs/index.html"},
        {"assets/app-1a2b3c4d.js", "/assets/app-1a2b3c4d.js"},
        {"settings", "/index.html"},
        {"assets/missing.js", "/index.html"},
        {"index.html", "/index.html"},
    };
    for (const auto& [path, file] : cases) {
        const EmbeddedFile* found = resolve_file(fixture.set(), path);
        ASSERT_NE(found, nullptr) << path;
        EXPECT_EQ(found->path, file) << path;
    }
}

TEST(Serving, SendsPagesWithThePolicyAndItsScriptHashes) {
    FixtureSet fixture;
    // The configured policy has no script-src, so one is appended.
    const std::string configured = "default-src 'self'; img-src 'self' data:";

    auto entry = serve_request(fixture.set(), configured, "/settings");
    ASSERT_TRUE(entry) << entry.error();
    EXPECT_EQ(entry->path, "/index.html");
    EXPECT_EQ(entry->content_type, "text/html");
    EXPECT_EQ(entry->body, "<!doctype html><div id=\"root\"></div>");
    // The appended source lists 'self' and then the common hashes in their stored order.
    EXPECT_EQ(entry->policy, "default-src 'self'; img-src 'self' data:; script-src 'self' 'sha256-one' 'sha256-two'");

    auto about = serve_request(fixture.set(), configured, "/about");
    ASSERT_TRUE(about);
    // A page's own hashes follow the common ones.
    EXPECT_EQ(about->policy,
              "default-src 'self'; img-src 'self' data:; script-src 'self' 'sha256-one' 'sha256-two' 'sha256-about'");

    auto style = serve_request(fixture.set(), configured, "/assets/app-1a2b3c4d.css");
    ASSERT_TRUE(style);
    EXPECT_EQ(style->content_type, "text/css");
    // Non-HTML files carry no policy at all.
    EXPECT_EQ(style->policy, std::nullopt);
    EXPECT_EQ(style->body, "body{color:red}");
}

TEST(Serving, AddsTheHashesToAConfiguredScriptSource) {
    FixtureSet fixture;
    // An existing script-src keeps its own sources first, then gains 'self' and the hashes;
    // doubled spaces and the trailing " ;" are collapsed into "; " separators.
    EXPECT_EQ(page_policy("default-src 'self';  script-src 'wasm-unsafe-eval' ;", fixture.set(), "/index.html"),
              "default-src 'self'; script-src 'wasm-unsafe-eval' 'self' 'sha256-one' 'sha256-two'");
}

// The extension decides when known, in any letter case (".SVG"). Otherwise the content is sniffed:
// the PNG signature, an HTML doctype after leading blanks, an svg tag, the WebAssembly header,
// plain text, or octet-stream for control or non-text bytes. The dot in "dir.d" is not read as an
// extension.
TEST(Serving, GivesEveryFileAContentType) {
    const std::tuple<const char*, std::string, const char*> cases[] = {
        {"/index.html", "<p>", "text/html"},
        {"/assets/index-1a2b3c4d.js", "x", "text/javascript"},
        {"/assets/index-1a2b3c4d.css", "x", "text/css"},
        {"/kestrovane-preset.png", "x", "image/png"},
        {"/icon.SVG", "x", "image/svg+xml"},
        {"/font.woff2", "x", "font/woff2"},
        {"/data.json", "{}", "application/json"},
        {"/picture", "\x89PNG\r\n\x1a\n....", "image/png"},
        {"/page", "  <!DOCTYPE html><html>", "text/html"},
        {"/drawing", "<svg xmlns='http://www.w3.org/2000/svg'/>", "image/svg+xml"},
        {"/notes", "plain words", "text/plain"},
        {"/blob", std::string("\x00\x01\x02", 3), "application/octet-stream"},
        {"/module", std::string("\0asm\1\0\0\0", 8), "application/wasm"},
        {"/dir.d/file", "\xff\xfe", "application/octet-stream"},
    };
    for (const auto& [path, content, type] : cases) EXPECT_EQ(content_type_for(path, content), type) << path;
}

// The file set compiled into this program, as the shell serves it.
TEST(EmbeddedFileSet, ServesTheEntryPageUnderThePolicyWithTheShellScriptHashes) {
    // The configured policy comes from the application's startup configuration, built over the
    // same file set and shell scripts.
    auto context = kestrovane::build_context(frontend_file_set(), shell_scripts());
    ASSERT_TRUE(context) << context.error();
    const std::string& configured = context->config.app.security.csp;

    ASSERT_EQ(sodium_init() >= 0, true);
    // The expected policy is rebuilt by hand: the configured text, then script-src 'self' and each
    // shell script's hash in order.
    std::string expected = configured + "; script-src 'self'";
    for (const ShellScript& script : shell_scripts()) {
        unsigned char digest[crypto_hash_sha256_BYTES];
        // SHA-256 of the script source, base64 in the padded standard alphabet, wrapped as
        // 'sha256-…'.
        crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(script.source.data()), script.source.size());
        char base64[64];
        sodium_bin2base64(base64, sizeof base64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
        const std::string hash = "'sha256-" + std::string(base64) + "'";
        EXPECT_EQ(script.hash, hash) << script.name;
        // 32 digest bytes give 44 base64 characters, so 1 quote + 7 for "sha256-" + 44 + 1 quote
        // makes 53; the 64-byte buffer holds the 44 characters and the terminator.
        EXPECT_EQ(hash.size(), 53u);
        expected += " " + hash;
    }

    // Root, the entry page itself, an unknown route and a missing asset must all fall back to the
    // entry page with the full policy.
    for (const char* path : {"/", "/index.html", "/settings", "/assets/nothing-here.js"}) {
        auto served = serve_request(frontend_file_set(), configured, path);
        ASSERT_TRUE(served) << path;
        EXPECT_EQ(served->path, "/index.html") << path;
        EXPECT_EQ(served->content_type, "text/html") << path;
        EXPECT_EQ(served->policy, expected) << path;
        EXPECT_NE(served->body.find("<div id=\"root\"></div>"), std::string::npos) << path;
    }
}

TEST(EmbeddedFileSet, HoldsTheBuiltFrontEndCompressedAndDecompressible) {
    const FileSet& files = frontend_file_set();
    const std::regex asset(R"(/assets/[A-Za-z]+(-[a-z]+)?-[A-Za-z0-9_-]{8}\.(js|css))");
    std::size_t original = 0, compressed = 0;
    bool style = false, script = false;
    for (const EmbeddedFile& file : files.files) {
        // Each file must be served under its own path, at its recorded uncompressed size, with a
        // type other than octet-stream.
        auto served = serve_request(files, "default-src 'self'", file.path);
        ASSERT_TRUE(served) << file.path;
        EXPECT_EQ(served->path, file.path);
        EXPECT_EQ(served->body.size(), file.size) << file.path;
        EXPECT_NE(served->content_type, "application/octet-stream") << file.path;
        // Apart from the entry page and the picture, every file must be a hashed asset whose name
        // ends in an 8-character tag and .js or .css.
        if (file.path != "/index.html" && file.path != "/kestrovane-preset.png") {
            EXPECT_TRUE(std::regex_match(std::string(file.path), asset)) << file.path;
        }
        style = style || served->content_type == "text/css";
        script = script || served->content_type == "text/javascript";
        if (served->content_type.starts_with("text/")) {  // the picture is compressed already
            original += file.size;
            compressed += file.compressed.size();
        }
    }
    EXPECT_TRUE(style && script);
    EXPECT_NE(files.find("/kestrovane-preset.png"), nullptr);
    // The text files must shrink below a third of their size, so 300 KB of text must compress to
    // under 100 KB.
    EXPECT_LT(compressed * 3, original);  // "less than a third of its size"
}

}  // namespace
