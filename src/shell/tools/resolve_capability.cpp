// resolve_capability --grants FILE --out-capability FILE --out-manifests FILE MANIFEST...
//
// Reads the facilities' permission manifests and the capability's grants,
// resolves the grants into the list of operations the shell checks calls
// against, and writes that capability and the manifests (one JSON array) for
// the program to embed. Any manifest that does not check out, and any grant
// that names nothing, fails the build with a line saying which and why.
// Build tool only: it runs while the program is built.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "shell/capability.hpp"
#include "shell/manifest.hpp"

namespace fs = std::filesystem;
using namespace kestrovane;

namespace {

[[noreturn]] void die(const std::string& message) {
    std::cerr << "resolve_capability: " << message << '\n';
    std::exit(1);
}

std::string read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) die("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_all(const fs::path& path, const std::string& text) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text << '\n';
    if (!out) die("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
    std::string grants_path, capability_path, manifests_path;
    std::vector<std::string> manifest_paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) die("missing value after " + arg);
            return argv[++i];
        };
        if (arg == "--grants") {
            grants_path = value();
        } else if (arg == "--out-capability") {
            capability_path = value();
        } else if (arg == "--out-manifests") {
            manifests_path = value();
        } else if (arg.starts_with("--")) {
            die("unknown option " + arg);
        } else {
            manifest_paths.push_back(arg);
        }
    }
    if (grants_path.empty() || capability_path.empty() || manifests_path.empty() || manifest_paths.empty()) {
        die("usage: resolve_capability --grants FILE --out-capability FILE --out-manifests FILE MANIFEST...");
    }

    std::vector<shell::Manifest> manifests;
    json::Value documents = json::Value::array();
    for (const std::string& path : manifest_paths) {
        auto document = json::parse(read_all(path));
        if (!document) die(path + ": invalid manifest: " + document.error());
        auto manifest = shell::read_manifest(*document);
        if (!manifest) die(path + ": " + manifest.error());
        manifests.push_back(std::move(*manifest));
        documents.push_back(std::move(*document));
    }

    auto capability = shell::resolve_capability(read_all(grants_path), manifests);
    if (!capability) die(grants_path + ": " + capability.error());

    write_all(capability_path, shell::capability_text(*capability));
    write_all(manifests_path, json::to_text(documents));
    return 0;
}
