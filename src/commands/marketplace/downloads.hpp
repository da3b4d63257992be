// Downloading one mod file by address and installing it: into the mod store,
// then into the game mods folder.
#pragma once

#include <string>

#include "base/result.hpp"
#include "core/runtime.hpp"
#include "core/settings.hpp"
#include "http/client.hpp"

namespace kestrovane {

// Both answer the saved file's path in the mod store.
Task<Result<std::string>> download_modrinth_mod(Runtime& runtime, http::Client& client, const Settings& settings,
                                                const std::string& url, const std::string& filename);
Task<Result<std::string>> download_mod(Runtime& runtime, http::Client& client, const std::string& url,
                                       const std::string& filename);

// Fetches a mod file with `request` (a GET) straight into the mod store under
// `filename`, which the caller has checked is a bare file name, copies it into
// the game mods folder unless a file of that name is there, and answers the
// saved path. The body is written as it arrives, so memory stays small
// whatever its size, and it is stopped past http::download_size_limit. A
// status outside 200 to 299 fails with `status_failure` and leaves the mod
// store untouched; any failure leaves no partial file, and an earlier file of
// that name stays.
Task<Result<std::string>> download_to_store(Runtime& runtime, http::Client& client, http::Request request,
                                            const std::string& filename, std::string status_failure);

}  // namespace kestrovane
