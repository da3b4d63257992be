// Where the running program lies.
#pragma once

#include <filesystem>

#include "lib/result.hpp"

namespace kestrovane::platform {

// The folder that holds the running executable.
Result<std::filesystem::path> executable_dir();

}  // namespace kestrovane::platform
