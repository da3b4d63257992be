// The Windows side of support/config_dir.hpp: the known folder of the roaming
// AppData is read from the user's "User Shell Folders" setting, which this
// changes for the scope and restores.
#include "support/config_dir.hpp"

#include <windows.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrovane::testing {

namespace fs = std::filesystem;

namespace {

// The key under HKEY_CURRENT_USER whose "AppData" value the scope replaces with a plain REG_SZ
// path.
constexpr const wchar_t* shell_folders = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr const wchar_t* roaming = L"AppData";

HKEY open_shell_folders() {
    HKEY key = nullptr;
    // RegCreateKeyExW makes the key if it is absent. The handle stays open in Saved until the
    // destructor closes it.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, shell_folders, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot open the user's shell folders");
    }
    return key;
}

// A folder that does not exist, which the known-folder service refuses.
fs::path missing_folder() {
    std::random_device random;
    return fs::temp_directory_path() / ("kestrovane-no-config-" + std::to_string(random()));
}

}  // namespace

// What the value was before the change: whether it existed, its registry type and its raw bytes.
// The destructor writes back exactly these, keeping a REG_EXPAND_SZ type as it was.
struct ScopedConfigDir::Saved {
    HKEY key = nullptr;
    bool had_value = false;
    DWORD type = 0;
    std::vector<BYTE> data;
};

ScopedConfigDir::ScopedConfigDir(const std::optional<fs::path>& folder) : saved_(std::make_unique<Saved>()) {
    // With no folder given, the value names a random path that is never created.
    fs::path target = folder ? *folder : missing_folder();
    if (folder) fs::create_directories(target);
    saved_->key = open_shell_folders();
    DWORD size = 0;
    // The first query passes no buffer and only learns the size. had_value is set only when the
    // second query fills the buffer. The second resize trims to the size it returned.
    if (RegQueryValueExW(saved_->key, roaming, nullptr, &saved_->type, nullptr, &size) == ERROR_SUCCESS) {
        saved_->data.resize(size);
        saved_->had_value = RegQueryValueExW(saved_->key, roaming, nullptr, &saved_->type, saved_->data.data(),
                                             &size) == ERROR_SUCCESS;
        saved_->data.resize(size);
    }
    const std::wstring& text = target.native();
    // The byte count includes the terminating NUL: a 10-character path is (10 + 1) * 2 = 22 bytes.
    if (RegSetValueExW(saved_->key, roaming, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) != ERROR_SUCCESS) {
        // The key is closed here because a destructor never runs for a constructor that throws.
        RegCloseKey(saved_->key);
        throw std::runtime_error("cannot move the configuration folder");
    }
}

ScopedConfigDir::~ScopedConfigDir() {
    if (saved_->had_value) {
        RegSetValueExW(saved_->key, roaming, 0, saved_->type, saved_->data.data(), static_cast<DWORD>(saved_->data.size()));
    } else {
        // There was no value before, so deleting it restores that state.
        RegDeleteValueW(saved_->key, roaming);
    }
    RegCloseKey(saved_->key);
}

}  // namespace kestrovane::testing
