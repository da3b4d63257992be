/*
 * Fills a Settings value from build-time macros. Every field comes from them except signin_wait,
 * which keeps its default.
 */
#include "core/settings.hpp"

#include "core/build_settings.hpp"

namespace kestrovane {

Settings compiled_settings() {
    Settings s;
    s.modrinth_api_base = KESTROVANE_MODRINTH_API_BASE;
    s.modrinth_contact_domain = KESTROVANE_MODRINTH_CONTACT_DOMAIN;
    s.modrinth_user_agent = "Kestrovane/1.0 (" KESTROVANE_MODRINTH_CONTACT_DOMAIN ")";
    s.marketplace_base = KESTROVANE_MARKETPLACE_BASE;
    s.signin_base = "https://" KESTROVANE_SIGNIN_HOST;
    s.signin_client_id = KESTROVANE_SIGNIN_CLIENT_ID;
    s.xbl_base = "https://" KESTROVANE_XBL_HOST;
    s.xsts_base = "https://" KESTROVANE_XSTS_HOST;
    s.game_services_base = "https://" KESTROVANE_GAME_SERVICES_HOST;
    s.xbl_relying_party = KESTROVANE_XBL_RELYING_PARTY;
    s.game_services_relying_party = KESTROVANE_GAME_SERVICES_RELYING_PARTY;
    s.modrinth_image_origin = KESTROVANE_MODRINTH_IMAGE_ORIGIN;
    s.dev_url = KESTROVANE_DEV_URL;
    return s;
}

}  // namespace kestrovane
