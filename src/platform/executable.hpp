// Where the running program lies.
#pragma once

#include <filesystem>

#include "base/result.hpp"

namespace kestrovane::platform {

// The folder that holds the running executable.
Result<std::filesystem::path> executable_dir();

}  // namespace kestrovane::platform
