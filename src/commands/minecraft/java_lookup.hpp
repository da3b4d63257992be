// Finding the Java executable that runs the game.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace kestrovane {

// What `which java` prints; else the first of `fallbacks` that exists, each
// "*" expanded over folder names, newest version first; else the failure
// "Could not find `java` executable. Please install Java.".
Result<std::filesystem::path> find_java(std::span<const std::string_view> fallbacks);

// The paths a fallback pattern stands for, in the order they are tried. A
// pattern without "*" stands for itself.
std::vector<std::filesystem::path> expand_java_pattern(std::string_view pattern);

// Orders folder names by the numbers in them, read as version parts: true
// when `a` names a newer version than `b`.
bool newer_version_name(std::string_view a, std::string_view b);

}  // namespace kestrovane
