/*
 * Builds the refusal sentences that the mods-folder commands return when they will not rename.
 */
#include "commands/minecraft/rename_refusal.hpp"

#include "platform/utf8.hpp"

namespace kestrovane {

// Invalid UTF-8 is made valid first, so any stored name can be shown.
std::string quoted_name(std::string_view name) { return "`" + platform::to_valid_utf8(name) + "`"; }

// E.g. who "The toggle", from "a.jar", to "a.jar.disabled" gives "The toggle would rename `a.jar`
// to `a.jar.disabled`, {why}, so it renamed nothing".
std::string refused_rename(std::string_view who, std::string_view from, std::string_view to, std::string_view why) {
    return std::string(who) + " would rename " + quoted_name(from) + " to " + quoted_name(to) + ", " +
           std::string(why) + ", so it renamed nothing";
}

std::string held_by(std::string_view other, std::string_view which) {
    return "the name of " + quoted_name(other) + ", which " + std::string(which);
}

std::string short_name_of(std::string_view other) { return "the short name of " + quoted_name(other); }

}  // namespace kestrovane
