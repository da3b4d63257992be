// Clearing away, when the program starts, the temporary files that an
// install or a download cut off by the system (killed, power lost) left in
// the game mods folder and the mod store.
#pragma once

#include <chrono>

namespace kestrovane {

// Temporary files younger than this may still be written by another running
// copy of the program.
inline constexpr std::chrono::hours leftover_age{1};

// Removes this program's temporary files last written more than
// `leftover_age` before `now` from the game mods folder and the mod store.
// Best effort: a folder that cannot be found or read is passed over.
void remove_leftover_temporaries(std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

}  // namespace kestrovane
