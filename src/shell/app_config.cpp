#include "shell/app_config.hpp"

#include "shell/web_address.hpp"

namespace kestrovane::shell {

Result<AppConfig> parse_app_config(std::string_view text) {
    auto config = json::read_text<AppConfig>(text);
    if (!config) return fail("invalid configuration: " + config.error());
    // The development server address is read as a web address.
    auto dev = parse_web_address(config->build.dev_url);
    if (!dev) return fail("invalid configuration: devUrl: " + dev.error());
    return config;
}

}  // namespace kestrovane::shell
