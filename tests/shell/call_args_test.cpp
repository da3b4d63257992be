/*
 * Checks CallArgs, which reads typed values out of a call's JSON argument object and words every
 * failure as "<call>: `<key>` ..." so the caller can see which call and key were wrong.
 */
#include "shell/call_args.hpp"

#include <gtest/gtest.h>

namespace {

using namespace kestrovane;
using namespace kestrovane::shell;

TEST(CallArgs, ReadsEachKindAndNamesTheCallAndKeyWhenWrong) {
    const auto args = json::parse(R"({"title": "x", "on": true, "rid": 3, "half": 2.5, "ids": [1, 2.0],
                                      "bytes": [0, 255], "bad": [256], "missing": null, "names": ["a", 1]})");
    ASSERT_TRUE(args);
    CallArgs read("menu.new", *args);
    EXPECT_EQ(*read.text("title"), "x");
    EXPECT_EQ(read.text("on").error(), "menu.new: `on` must be a text");
    EXPECT_EQ(read.text("missing").error(), "menu.new: `missing` is missing");
    // A null value counts as missing for text, but optional_text accepts it and succeeds with no
    // value.
    EXPECT_FALSE(read.optional_text("missing")->has_value());
    EXPECT_TRUE(*read.flag("on"));
    EXPECT_FALSE(*read.flag_or("absent", false));
    EXPECT_EQ(read.flag_or("title", false).error(), "menu.new: `title` must be true or false");
    // 3 is a whole number that fits an id; 2.5 is refused by id and integer but accepted by
    // number.
    EXPECT_EQ(*read.id("rid"), 3u);
    EXPECT_EQ(read.id("half").error(), "menu.new: `half` must be a resource id");
    EXPECT_EQ(read.integer("half").error(), "menu.new: `half` must be a whole number");
    EXPECT_EQ(*read.number("half"), 2.5);
    // 2.0 is read as the id 2 because its value is whole.
    EXPECT_EQ(*read.ids("ids"), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(*read.bytes("bytes"), (std::vector<unsigned char>{0, 255}));
    // A single element outside 0..255, here 256, makes the whole list fail.
    EXPECT_EQ(read.bytes("bad").error(), "menu.new: `bad` must be a list of bytes (whole numbers from 0 to 255)");
    EXPECT_EQ(read.texts("names").error(), "menu.new: `names` must be a list of texts");
}

TEST(CallArgs, ReadsArgumentsThatAreNotAnObjectAsEmpty) {
    // Arguments that are not an object are read as an empty object: every key is missing, and find
    // returns null even for an array index.
    CallArgs read("path.join", json::Value::array({1, 2}));
    EXPECT_EQ(read.texts("paths").error(), "path.join: `paths` is missing");
    EXPECT_EQ(read.find("0"), nullptr);
}

}  // namespace
