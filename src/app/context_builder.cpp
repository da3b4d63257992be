/*
 * Assembles the application context from texts compiled into the program: first the configuration,
 * then the package identity built from its version, then the manifests and the capability, then
 * the default icon with the caller's files and scripts. Each parse failure is returned unchanged
 * and stops the build before the later parts. A configuration that declares no window is rejected.
 */
#include "app/startup.hpp"

#include "shell/app_config.hpp"
#include "shell/capability.hpp"
#include "shell/manifest.hpp"
#include "shell/page_source.hpp"
#include "shell/semver.hpp"
#include "shell/web_address.hpp"

namespace kestrovane {

Result<shell::AppContext> build_context(const shell::FileSet& files, std::span<const shell::ShellScript> scripts) {
    shell::AppContext context;
    // Identity, windows, policy, development address, build folder and icons.
    auto config = shell::parse_app_config(shell::embedded_text("config"));
    if (!config) return config.failure();
    context.config = std::move(*config);
    if (context.config.app.windows.empty()) return fail("invalid configuration: no window");
    context.dev_url = *shell::parse_web_address(context.config.build.dev_url);
    // The page source depends on the development address parsed on the line above, so that must be
    // set first.
    context.pages = shell::page_source(shell::development_build(), context.dev_url);

    auto version = shell::parse_semver(context.config.version);
    if (!version) return version.failure();
    context.package = shell::PackageInfo{context.config.product_name, std::move(*version), "Kestrovane",
                                         "Kestrovane Desktop App", "kestrovane-app"};

    auto manifests = shell::parse_manifests(shell::embedded_text("manifests"));
    if (!manifests) return manifests.failure();
    context.manifests = std::move(*manifests);
    auto capability = shell::parse_capability(shell::embedded_text("capability"));
    if (!capability) return capability.failure();
    context.capability = std::move(*capability);

    context.icon = shell::default_window_icon();
    // Only a pointer is stored, so the caller's file set must outlive the context.
    context.files = &files;
    context.scripts = scripts;
    return context;
}

}  // namespace kestrovane
