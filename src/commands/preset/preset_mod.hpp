// The preset mod: installing its four shipped files and telling whether it is
// present, and whether Fabric API is missing beside it.
#pragma once

#include <string>

#include "base/result.hpp"
#include "core/app_handle.hpp"
#include "core/runtime.hpp"
#include "json/record.hpp"

namespace kestrovane {

struct PresetHealth {
    bool fabric_api_installed = false;
    bool needs_repair = false;  // the preset is there, Fabric API is not
    bool preset_installed = false;
};

// Written without a record, so its keys come out in ascending order.
json::SortedObject to_json(const PresetHealth& health);

// Copies the four preset files one after another; the first failure ends it.
// Files already in the mod store or the game are left alone, so running it
// again installs only what is missing. Answers "Kestrovane Engine".
Task<Result<std::string>> install_preset_mod(Runtime& runtime, const AppHandle& app);

// The engine jar or the core library exists in the mod store or the game mods folder.
Result<bool> is_preset_installed();

Result<PresetHealth> check_preset_health();

}  // namespace kestrovane
