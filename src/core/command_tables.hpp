// The command tables of each area; the router looks names up in all of them.
#pragma once

#include <span>

#include "core/command.hpp"

namespace kestrovane {

std::span<const Command> mods_folder_commands();
std::span<const Command> preset_commands();
std::span<const Command> catalogue_commands();
std::span<const Command> launch_commands();
std::span<const Command> account_commands();
std::span<const Command> signin_commands();

}  // namespace kestrovane
