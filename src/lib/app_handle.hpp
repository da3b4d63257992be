// What the shell lends to the commands that need the running application.
#pragma once

#include <filesystem>
#include <functional>

#include "lib/result.hpp"

namespace kestrovane {

struct AppHandle {
    // The application's resource folder: the folder that holds the executable.
    // The preset mod's files lie in its `resources` folder.
    std::function<Result<std::filesystem::path>()> resource_dir;
};

}  // namespace kestrovane
