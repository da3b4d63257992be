#include "shell/image.hpp"

#include <gtest/gtest.h>

namespace {

using namespace kestrovane::shell;

TEST(Image, TakesExactlyFourBytesAPixelWithinItsSides) {
    auto image = image_from_rgba(std::vector<unsigned char>(2 * 3 * 4, 7), 2, 3);
    ASSERT_TRUE(image);
    EXPECT_EQ((std::pair{image->width, image->height}), (std::pair{2, 3}));

    EXPECT_EQ(image_from_rgba(std::vector<unsigned char>(23), 2, 3).error(),
              "An image of 2 by 3 pixels needs 24 bytes of RGBA, not 23");
    EXPECT_EQ(image_from_rgba({}, 0, 3).error(), "An image is from 1 to 16384 pixels wide and high, not 0 by 3");
    // Sides whose product would overflow a byte count are refused before it is taken.
    EXPECT_FALSE(image_from_rgba({}, 1LL << 40, 1LL << 40));
}

}  // namespace
