#include "platform/temporary_name.hpp"

#include <random>
#include <string>

namespace kestrovane::platform {

fs::path temporary_beside(const fs::path& target) {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = ".kestrovane-";
    for (int i = 0; i < 12; ++i) name += digits[rng() % 36];
    name += ".tmp";
    return target.parent_path() / name;
}

}  // namespace kestrovane::platform
