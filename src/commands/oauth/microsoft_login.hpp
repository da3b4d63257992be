// The command microsoft_login: the sign-in window, the token chain and the
// stored account, in one task.
#pragma once

#include <memory>

#include "base/result.hpp"
#include "core/app_handle.hpp"
#include "core/runtime.hpp"
#include "core/settings.hpp"
#include "http/client.hpp"
#include "models/minecraft_profile.hpp"

namespace kestrovane {

// The account answer of the new account, stored only once every step and the
// save have succeeded.
Task<Result<AccountAnswer>> microsoft_login(Runtime& runtime, const AppHandle& app,
                                            const std::shared_ptr<http::Client>& client, const Settings& settings);

}  // namespace kestrovane
