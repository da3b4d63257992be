/*
 * Checks Builder's two registries. Managed objects are keyed by their dynamic type: a second
 * object of a type already held is refused with an "is already managed" error and the first is
 * kept. Facilities are kept in registration order, after the nine the builder already holds.
 */
#include "shell/shell.hpp"

#include <gtest/gtest.h>

namespace {

using namespace kestrovane::shell;

TEST(Builder, ManagesOneObjectPerType) {
    Builder builder;
    EXPECT_TRUE(builder.manage(std::make_shared<int>(1)));
    auto second = builder.manage(std::make_shared<int>(2));
    ASSERT_FALSE(second);
    EXPECT_NE(second.error().find("is already managed"), std::string::npos) << second.error();
    EXPECT_EQ(*std::static_pointer_cast<int>(builder.managed(typeid(int))), 1);
    EXPECT_TRUE(builder.manage(std::make_shared<long>(3)));
}

TEST(Builder, KeepsFacilitiesInTheOrderTheyAreRegistered) {
    Builder builder;
    builder.facility(opener_facility()).facility(dialog_facility()).facility(fs_facility());
    std::vector<std::string_view> names;
    for (const Facility& facility : builder.facilities()) names.push_back(facility.name);
    const std::vector<std::string_view> expected = {"app",      "event", "image",  "menu",   "path",  "resources",
                                                    "tray",     "webview", "window", "opener", "dialog", "fs"};
    EXPECT_EQ(names, expected);
    // Index 9 is opener, the first facility registered in this test.
    EXPECT_EQ(builder.facilities()[9].page_script, "link_opener");
}

}  // namespace
