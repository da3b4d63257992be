#include "commands/minecraft/game_files.hpp"

#include "platform/files.hpp"
#include "platform/folders.hpp"

namespace kestrovane {

Result<std::string> read_game_file(const std::filesystem::path& file) {
    auto text = platform::read_own_file(file, game_file_limit);
    if (!text && (text.error() == platform::not_a_regular_file || text.error() == platform::larger_than(game_file_limit))) {
        return fail(platform::path_text(file) + ": " + text.error());
    }
    return text;
}

}  // namespace kestrovane
