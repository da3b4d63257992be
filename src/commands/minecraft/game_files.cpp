#include "commands/minecraft/game_files.hpp"

#include "platform/files.hpp"
#include "platform/folders.hpp"

namespace kestrovane {

Result<std::string> read_game_file(const std::filesystem::path& file) {
    auto text = platform::read_own_file(file, game_file_limit);
    if (text) return text;
    // The refusals are the program's own words and do not say which file.
    const std::string& error = text.error();
    if (error == platform::not_a_regular_file || error == platform::larger_than(game_file_limit)) {
        return fail(platform::path_text(file) + ": " + error);
    }
    return text;
}

}  // namespace kestrovane
