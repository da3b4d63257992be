// Semantic versions (MAJOR.MINOR.PATCH with optional pre-release and build).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace kestrovane::shell {

struct SemVer {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::string pre_release;
    std::string build;
};

Result<SemVer> parse_semver(std::string_view text);

}  // namespace kestrovane::shell
