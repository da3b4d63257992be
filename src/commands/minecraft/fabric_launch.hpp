// Working out what to start from the game directory alone: the newest Fabric
// loader, its main class, the classpath and the asset index.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "core/runtime.hpp"

namespace kestrovane {

struct FabricLaunch {
    std::string main_class;
    std::vector<std::filesystem::path> classpath;
    std::optional<std::string> asset_index;
};

// Reads only; library rules are matched against `os_name`.
Task<Result<FabricLaunch>> resolve_fabric_launch(Runtime& runtime, const std::filesystem::path& mc_dir,
                                                 std::string_view os_name);

}  // namespace kestrovane
