// The sentences in which a command that renames mods refuses a rename before
// renaming anything, naming every entry involved.
#pragma once

#include <string>
#include <string_view>

namespace kestrovane {

// A name between backticks, shown as valid UTF-8 whatever its bytes.
std::string quoted_name(std::string_view name);

// "{who} would rename `{from}` to `{to}`, {why}, so it renamed nothing".
std::string refused_rename(std::string_view who, std::string_view from, std::string_view to, std::string_view why);

// The reasons given there.
std::string held_by(std::string_view other, std::string_view which);
std::string short_name_of(std::string_view other);
inline constexpr std::string_view too_long_a_name = "a name too long for the file system";

}  // namespace kestrovane
