// Only for the end-to-end build of the application (kestrovane-e2e), never
// for the product: the service settings it takes from the environment, so
// that tests can point the sign-in at servers on 127.0.0.1, and whether
// WebDriver may drive it.
#pragma once

#include "core/settings.hpp"

namespace kestrovane {

// `settings` with these replaced where the variable is set and not empty:
//   KESTROVANE_SIGNIN_BASE         sign-in base (authorize, desktop redirect, token)
//   KESTROVANE_XBL_BASE            Xbox Live user-authentication base
//   KESTROVANE_XSTS_BASE           XSTS base
//   KESTROVANE_GAME_SERVICES_BASE  game services base
//   KESTROVANE_SIGNIN_WAIT_S       the sign-in window's wait, whole seconds
// Bases are full addresses such as "http://127.0.0.1:8080" (a trailing slash
// is dropped). A wait that is not a whole number is ignored with a line on
// standard error.
Settings e2e_settings_from_env(Settings settings);

// KESTROVANE_AUTOMATION=1: WebDriver may drive the main web view.
bool e2e_automation_from_env();

}  // namespace kestrovane
