/*
 * Computes a cutoff one leftover_age before `now` and passes it, as seconds since the epoch, to
 * both temporary-file sweeps.
 */
#include "commands/minecraft/leftover_files.hpp"

#include "platform/folders.hpp"
#include "platform/temporary_name.hpp"

namespace kestrovane {

void remove_leftover_temporaries(std::chrono::system_clock::time_point now) {
    // With `now` at 12:00, files written before 11:00 are removed.
    const std::int64_t written_before =
        std::chrono::duration_cast<std::chrono::seconds>((now - leftover_age).time_since_epoch()).count();
    if (auto mc = platform::get_mc_dir()) {
        platform::remove_temporaries_written_before(platform::game_mods_dir(*mc), written_before);
    }
    if (auto config = platform::config_dir()) {
        platform::remove_temporaries_written_before(platform::mod_store_dir(*config), written_before);
    }
}

}  // namespace kestrovane
