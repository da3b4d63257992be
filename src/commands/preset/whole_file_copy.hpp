// Copying a mod file so that a failed copy never leaves a partial file under
// the target's name: the presence of a name is all that later installs and
// checks look at, so a truncated jar would count as installed for good.
#pragma once

#include <filesystem>

#include "lib/result.hpp"

namespace kestrovane {

// Copies `from` to a temporary file beside `to` and renames it into place.
// On failure the temporary file is removed and `to` is left as it was.
Result<void> copy_file_whole(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace kestrovane
