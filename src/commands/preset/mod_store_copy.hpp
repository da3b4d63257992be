// The second step of every install: a mod file in the mod store is copied
// into the game mods folder, never over a file the player already has.
#pragma once

#include <string>

#include "base/result.hpp"
#include "core/runtime.hpp"

namespace kestrovane {

// Copies `filename` from the mod store into the game mods folder. A name that
// is missing from the mod store, or already present in the game, is a quiet
// success.
Task<Result<void>> copy_mod_to_minecraft(Runtime& runtime, const std::string& filename);

}  // namespace kestrovane
