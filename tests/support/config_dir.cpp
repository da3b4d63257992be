/*
 * Points XDG_CONFIG_HOME at `folder` or, with none, gives both it and HOME a null value; the
 * ScopedEnv objects in Saved last exactly as long as this object.
 */
#include "support/config_dir.hpp"

#include "support/temp_dir.hpp"

namespace kestrovane::testing {

struct ScopedConfigDir::Saved {
    std::optional<ScopedEnv> xdg;
    std::optional<ScopedEnv> home;  // the fallback, ~/.config, goes too
};

ScopedConfigDir::ScopedConfigDir(const std::optional<fs::path>& folder) : saved_(std::make_unique<Saved>()) {
    if (folder) {
        saved_->xdg.emplace("XDG_CONFIG_HOME", *folder);
    } else {
        saved_->xdg.emplace("XDG_CONFIG_HOME", nullptr);
        saved_->home.emplace("HOME", nullptr);
    }
}

// Defined here, where Saved is complete, because the unique_ptr must destroy it.
ScopedConfigDir::~ScopedConfigDir() = default;

}  // namespace kestrovane::testing
