/*
 * Chooses the origin, base address and script pattern for the application's pages from the build
 * mode.
 */
#include "shell/page_source.hpp"

#include "shell/page_call.hpp"

namespace kestrovane::shell {

bool development_build() { return KESTROVANE_DEV_BUILD != 0; }

PageSource page_source(bool development, const WebAddress& dev_url) {
    if (!development) {
        return PageSource{std::string(own_origin), std::string(own_origin) + "/", std::string(own_origin) + "/*"};
    }
    std::string base = dev_url.origin() + dev_url.path;
    // The base gets a trailing slash so a window's url appends cleanly; the pattern uses only
    // scheme and host.
    if (!base.ends_with('/')) base += '/';
    return PageSource{dev_url.origin(), base, dev_url.scheme + "://" + dev_url.host + "/*"};
}

std::string page_address(const PageSource& source, std::string_view url) { return source.base + std::string(url); }

}  // namespace kestrovane::shell
