// The configuration folder (platform::config_dir()) moved for one scope and
// put back afterwards. Linux takes it from XDG_CONFIG_HOME; Windows from the
// user's shell-folder setting for the roaming AppData
// (windows/support/config_dir.cpp), which the tests change one at a time.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

namespace kestrovane::testing {

class ScopedConfigDir {
public:
    // `folder`, or with none no configuration folder at all. Windows answers
    // only with a folder that exists, so there it is created.
    explicit ScopedConfigDir(const std::optional<std::filesystem::path>& folder);
    ~ScopedConfigDir();
    ScopedConfigDir(const ScopedConfigDir&) = delete;
    ScopedConfigDir& operator=(const ScopedConfigDir&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

}  // namespace kestrovane::testing
