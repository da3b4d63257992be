// The application context: everything of the configuration the shell needs,
// assembled once at start-up and read-only afterwards.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "shell/app_config.hpp"
#include "shell/capability.hpp"
#include "shell/file_set.hpp"
#include "shell/manifest.hpp"
#include "shell/page_source.hpp"
#include "shell/semver.hpp"
#include "shell/web_address.hpp"

namespace kestrovane::shell {

struct PackageInfo {
    std::string name;
    SemVer version;
    std::string authors;
    std::string description;
    std::string package_name;
};

struct WindowIcon {
    int width = 0;
    int height = 0;
    std::span<const unsigned char> rgba;  // rows top to bottom, 4 bytes a pixel
};

struct AppContext {
    AppConfig config;
    WebAddress dev_url;
    // The embedded file set's, or in a development build the development server's.
    PageSource pages;
    PackageInfo package;
    // The permission manifests of the facilities, and the capability as the
    // build resolved the grants against them.
    std::vector<Manifest> manifests;
    Capability capability;
    WindowIcon icon;
    const FileSet* files = nullptr;
    std::span<const ShellScript> scripts;
};

// Texts compiled into the program by name: "config" (the configuration
// document), "capability" (the main window's capability, resolved) and
// "manifests" (the facilities' permission manifests).
std::string_view embedded_text(std::string_view name);

// The 32x32 default window icon.
WindowIcon default_window_icon();

}  // namespace kestrovane::shell
