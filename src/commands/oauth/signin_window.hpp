// The first half of microsoft_login: the sign-in window shows the Microsoft
// account pages, and the task waits for the authorization code that the
// desktop redirect carries back.
#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/app_handle.hpp"
#include "core/runtime.hpp"
#include "core/settings.hpp"

namespace kestrovane {

inline constexpr std::string_view signin_window_label = "ms-login";

// Opens the sign-in window and waits for the code; on success the window has
// been asked to close. After a time-out the window stays open for the user to
// close.
Task<Result<std::string>> receive_auth_code(Runtime& runtime, const AppHandle& app, const Settings& settings);

}  // namespace kestrovane
