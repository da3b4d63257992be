/*
 * Reads test overrides from the environment into a copy of Settings, and reads the automation
 * switch. An unset variable and an empty one are treated alike and leave the compiled value in
 * place.
 */
#include "e2e/e2e_settings.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace kestrovane {

namespace {

const char* env_value(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

void override_base(std::string& base, const char* name) {
    if (const char* value = env_value(name)) {
        base = value;
        while (!base.empty() && base.back() == '/') base.pop_back();
    }
}

}  // namespace

Settings e2e_settings_from_env(Settings settings) {
    override_base(settings.signin_base, "KESTROVANE_SIGNIN_BASE");
    override_base(settings.xbl_base, "KESTROVANE_XBL_BASE");
    override_base(settings.xsts_base, "KESTROVANE_XSTS_BASE");
    override_base(settings.game_services_base, "KESTROVANE_GAME_SERVICES_BASE");
    if (const char* wait = env_value("KESTROVANE_SIGNIN_WAIT_S")) {
        std::string_view text(wait);
        unsigned seconds = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        // The whole text must parse: "90" gives 90 s, while "90s", "-5", a leading space or a
        // value past the unsigned range all fail and leave the wait unchanged.
        if (error == std::errc{} && end == text.data() + text.size()) {
            settings.signin_wait = std::chrono::seconds(seconds);
        } else {
            std::fprintf(stderr, "kestrovane-e2e: KESTROVANE_SIGNIN_WAIT_S is not a whole number of seconds: %s\n",
                         wait);
        }
    }
    return settings;
}

bool e2e_automation_from_env() {
    const char* value = env_value("KESTROVANE_AUTOMATION");
    // Only the exact text "1" turns automation on; "true" or "01" leave it off.
    return value != nullptr && std::string_view(value) == "1";
}

}  // namespace kestrovane
