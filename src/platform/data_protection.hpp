// Protecting small secrets at rest for the current user: only the same user
// on the same machine can turn the protected bytes back into the clear ones.
// Windows uses the system's data protection under the user's key; Linux seals
// with a random key of this user, kept in the app data directory (mode 0600)
// and created the first time something is protected; a key file of the wrong
// length is replaced then, and one readable by others tightened before use.
#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace kestrovane::platform {

Result<std::string> protect_for_user(std::string_view clear);
// Fails when the bytes were not protected by `protect_for_user` for this user.
Result<std::string> unprotect_for_user(std::string_view protected_bytes);

}  // namespace kestrovane::platform
