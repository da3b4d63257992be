// The first step of installing a shipped file: from the resources folder into
// the mod store, then on into the game.
#pragma once

#include <string>

#include "base/result.hpp"
#include "core/app_handle.hpp"
#include "core/runtime.hpp"

namespace kestrovane {

// Copies `filename` from the application's resources folder (as `app` reports
// it) into the mod store unless the store has it already, then runs
// copy_mod_to_minecraft. A file missing from the resources folder fails with
// "Resource not found: {filename}" before anything else is looked at.
Task<Result<void>> copy_resource_to_mods(Runtime& runtime, const AppHandle& app, const std::string& filename);

}  // namespace kestrovane
