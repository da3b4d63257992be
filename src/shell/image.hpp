// An image the page made: RGBA pixels, rows top to bottom, four bytes a pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/result.hpp"

namespace kestrovane::shell {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

// The longest side an image may have, made or decoded.
inline constexpr std::int64_t largest_image_side = 16384;

inline bool image_side_allowed(std::int64_t side) { return side >= 1 && side <= largest_image_side; }

// Fails unless both sides are from 1 to 16384 and `rgba` holds exactly
// width * height * 4 bytes.
inline Result<Image> image_from_rgba(std::vector<unsigned char> rgba, std::int64_t width, std::int64_t height) {
    if (!image_side_allowed(width) || !image_side_allowed(height)) {
        return fail("An image is from 1 to " + std::to_string(largest_image_side) + " pixels wide and high, not " +
                    std::to_string(width) + " by " + std::to_string(height));
    }
    const auto expected = static_cast<std::uint64_t>(width * height * 4);
    if (rgba.size() != expected) {
        return fail("An image of " + std::to_string(width) + " by " + std::to_string(height) + " pixels needs " +
                    std::to_string(expected) + " bytes of RGBA, not " + std::to_string(rgba.size()));
    }
    return Image{static_cast<int>(width), static_cast<int>(height), std::move(rgba)};
}

}  // namespace kestrovane::shell
