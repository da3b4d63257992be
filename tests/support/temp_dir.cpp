/*
 * Filesystem and environment helpers for tests. TempDir makes a unique folder with mkdtemp and
 * removes it in its destructor. write_file and read_file move whole files in binary mode.
 * ScopedEnv sets or unsets a variable and restores the earlier state when its scope ends.
 */
#include "support/temp_dir.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kestrovane::testing {

TempDir::TempDir() {
    // mkdtemp replaces the six X in place, so the string must be writable and then holds the
    // folder made.
    std::string pattern = (fs::temp_directory_path() / "kestrovane-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // Errors are ignored, since a destructor must not throw.
    std::error_code ignored;
    // Tests may leave folders without write permission behind.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

// Binary mode avoids newline translation, and trunc replaces an existing file. Checking the stream
// after the write catches both a failed open and a failed write.
void write_file(const fs::path& path, std::string_view contents) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The whole file in one read; an empty file gives an empty string.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// had_old_ tells an unset variable from one set to empty, so the destructor restores the right
// state.
ScopedEnv::ScopedEnv(std::string name, const char* value) : name_(std::move(name)) {
    const char* old = std::getenv(name_.c_str());
    had_old_ = old != nullptr;
    if (had_old_) old_ = old;
    if (value != nullptr) {
        setenv(name_.c_str(), value, 1);
    } else {
        unsetenv(name_.c_str());
    }
}

ScopedEnv::ScopedEnv(std::string name, const fs::path& value) : ScopedEnv(std::move(name), value.c_str()) {}

// ScopedEnv objects for the same name must end in reverse order, which nested scopes give.
ScopedEnv::~ScopedEnv() {
    if (had_old_) {
        setenv(name_.c_str(), old_.c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}

}  // namespace kestrovane::testing
