// The Windows side of support/temp_dir.hpp: the folder and the environment
// through the wide-character calls, so non-ASCII values arrive unchanged.
#include "support/temp_dir.hpp"

#include <windows.h>

#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/utf8.hpp"

namespace kestrovane::testing {

namespace {

std::wstring wide(std::string_view text) { return platform::path_from_utf8(text).native(); }

std::optional<std::wstring> get(const std::wstring& name) {
    DWORD size = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(name.c_str(), value.data(), size));
    return value;
}

// Both the C runtime's copy of the environment and the system's block. The
// runtime removes a variable given an empty value, and takes the block with
// it, so the block is set last: an empty variable stays set there.
void set(const std::wstring& name, const std::optional<std::wstring>& value) {
    _wputenv_s(name.c_str(), value ? value->c_str() : L"");
    SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr);
}

}  // namespace

TempDir::TempDir() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = fs::temp_directory_path() / ("kestrovane-test-" + std::to_string(random()));
        if (CreateDirectoryW(candidate.c_str(), nullptr)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void write_file(const fs::path& path, std::string_view contents) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!out) throw std::runtime_error("cannot write " + platform::to_valid_utf8(path.native()));
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + platform::to_valid_utf8(path.native()));
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The old value is kept in old_ as UTF-8.
ScopedEnv::ScopedEnv(std::string name, const char* value) : name_(std::move(name)) {
    auto old = get(wide(name_));
    had_old_ = old.has_value();
    if (old) old_ = platform::to_valid_utf8(*old);
    set(wide(name_), value != nullptr ? std::optional(wide(value)) : std::nullopt);
}

ScopedEnv::ScopedEnv(std::string name, const fs::path& value)
    : ScopedEnv(std::move(name), platform::to_valid_utf8(value.native()).c_str()) {}

ScopedEnv::~ScopedEnv() { set(wide(name_), had_old_ ? std::optional(wide(old_)) : std::nullopt); }

}  // namespace kestrovane::testing
