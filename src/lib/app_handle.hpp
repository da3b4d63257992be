// What the shell lends to the commands that need the running application.
#pragma once

#include <filesystem>
#include <functional>

#include "lib/result.hpp"

namespace kestrovane {

struct AppHandle {
    // The folder of shipped resources (the preset mod's files).
    std::function<Result<std::filesystem::path>()> resource_dir;
};

}  // namespace kestrovane
