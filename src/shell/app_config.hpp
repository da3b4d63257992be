// The application's configuration document: identity, windows, security
// policy, build settings and bundle icons. Compiled into the program and read
// once, when the application context is built.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "json/record.hpp"

namespace kestrovane::shell {

struct WindowConfig {
    std::string label;
    std::string url;  // a page of the front-end file set
    std::string title;
    int width = 800;
    int height = 600;
    int min_width = 0;
    int min_height = 0;
    bool center = false;
    bool decorations = true;
    std::string theme;  // "dark", "light", or empty for the desktop's own
};

struct BuildConfig {
    std::string dev_url;
    std::string frontend_dist;
};

struct SecurityConfig {
    std::string csp;
};

struct AppSection {
    std::vector<WindowConfig> windows;
    SecurityConfig security;
};

struct BundleConfig {
    std::vector<std::string> icon;
};

struct AppConfig {
    std::string product_name;
    std::string version;
    std::string identifier;
    BuildConfig build;
    AppSection app;
    BundleConfig bundle;
};

// Reads the document; fails on malformed JSON, a missing or mistyped key, and
// a development server address that is not an http(s) address with a host.
Result<AppConfig> parse_app_config(std::string_view text);

}  // namespace kestrovane::shell

template <>
struct kestrovane::json::Record<kestrovane::shell::WindowConfig> {
    using T = kestrovane::shell::WindowConfig;
    static constexpr std::string_view name = "WindowConfig";
    static constexpr auto fields = std::tuple{
        field("label", &T::label),
        field("url", &T::url),
        defaulted("title", &T::title),
        defaulted("width", &T::width),
        defaulted("height", &T::height),
        defaulted("minWidth", &T::min_width),
        defaulted("minHeight", &T::min_height),
        defaulted("center", &T::center),
        defaulted("decorations", &T::decorations),
        defaulted("theme", &T::theme),
    };
};

template <>
struct kestrovane::json::Record<kestrovane::shell::BuildConfig> {
    using T = kestrovane::shell::BuildConfig;
    static constexpr std::string_view name = "BuildConfig";
    static constexpr auto fields = std::tuple{field("devUrl", &T::dev_url), field("frontendDist", &T::frontend_dist)};
};

template <>
struct kestrovane::json::Record<kestrovane::shell::SecurityConfig> {
    using T = kestrovane::shell::SecurityConfig;
    static constexpr std::string_view name = "SecurityConfig";
    static constexpr auto fields = std::tuple{field("csp", &T::csp)};
};

template <>
struct kestrovane::json::Record<kestrovane::shell::AppSection> {
    using T = kestrovane::shell::AppSection;
    static constexpr std::string_view name = "AppSection";
    static constexpr auto fields = std::tuple{field("windows", &T::windows), field("security", &T::security)};
};

template <>
struct kestrovane::json::Record<kestrovane::shell::BundleConfig> {
    using T = kestrovane::shell::BundleConfig;
    static constexpr std::string_view name = "BundleConfig";
    static constexpr auto fields = std::tuple{defaulted("icon", &T::icon)};
};

template <>
struct kestrovane::json::Record<kestrovane::shell::AppConfig> {
    using T = kestrovane::shell::AppConfig;
    static constexpr std::string_view name = "AppConfig";
    static constexpr auto fields = std::tuple{
        field("productName", &T::product_name),
        field("version", &T::version),
        field("identifier", &T::identifier),
        field("build", &T::build),
        field("app", &T::app),
        defaulted("bundle", &T::bundle),
    };
};
