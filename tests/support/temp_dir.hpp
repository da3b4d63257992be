// A fresh folder for one test, removed afterwards, and small file helpers.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrovane::testing {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(std::string_view part) const { return path_ / part; }

private:
    fs::path path_;
};

// Creates the parents and writes the file whole.
void write_file(const fs::path& path, std::string_view contents);
std::string read_file(const fs::path& path);

// Sets (or with nullptr unsets) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const char* value);
    // A path as its text (where paths are wide, `path.c_str()` lands here).
    ScopedEnv(std::string name, const fs::path& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::string old_;
    bool had_old_;
};

}  // namespace kestrovane::testing
