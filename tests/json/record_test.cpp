#include "json/record.hpp"

#include <gtest/gtest.h>

namespace {

using namespace kestrovane;

struct Inner {
    std::string id;
};

struct Outer {
    std::string title;
    std::optional<std::string> note;
    std::vector<Inner> items;
    std::uint32_t count = 0;
    std::optional<json::Value> extra;
};

}  // namespace

template <>
struct kestrovane::json::Record<Inner> {
    static constexpr std::string_view name = "Inner";
    static constexpr auto fields = std::tuple{field("id", &Inner::id)};
};

template <>
struct kestrovane::json::Record<Outer> {
    static constexpr std::string_view name = "Outer";
    static constexpr auto fields = std::tuple{
        field("title", &Outer::title),       field("note", &Outer::note), defaulted("items", &Outer::items),
        field("count", &Outer::count), field("extra", &Outer::extra),
    };
};

namespace {

TEST(JsonRecord, ReadsDeclaredFieldsAndSkipsOthers) {
    auto outer = json::read_text<Outer>(
        R"({"Title":"x","title":"T","unknown":{"deep":[1,2]},"items":[{"id":"a","x":1}],"count":7,"extra":[true]})");
    ASSERT_TRUE(outer) << outer.error();
    EXPECT_EQ(outer->title, "T");
    EXPECT_FALSE(outer->note);
    ASSERT_EQ(outer->items.size(), 1u);
    EXPECT_EQ(outer->items[0].id, "a");
    EXPECT_EQ(outer->count, 7u);
    EXPECT_EQ(json::to_text(*outer->extra), "[true]");
}

TEST(JsonRecord, MissingDefaultedListIsEmptyAndNullOptionalIsAbsent) {
    auto outer = json::read_text<Outer>(R"({"title":"T","count":0,"note":null,"extra":null})");
    ASSERT_TRUE(outer) << outer.error();
    EXPECT_TRUE(outer->items.empty());
    EXPECT_FALSE(outer->note);
    EXPECT_FALSE(outer->extra);
}

struct Rejection {
    const char* input;
    const char* message;
};

// Short names for the cases in test listings.
void PrintTo(const Rejection& c, std::ostream* out) { *out << c.input; }

class JsonRecordRejects : public ::testing::TestWithParam<Rejection> {};

TEST_P(JsonRecordRejects, WithTheReadersText) {
    auto outer = json::read_text<Outer>(GetParam().input);
    ASSERT_FALSE(outer);
    EXPECT_EQ(outer.error(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonRecordRejects,
    ::testing::Values(
        Rejection{R"({"count":1})", "missing field `title`"},
        Rejection{R"({"title":"a","title":"b","count":1})", "duplicate field `title`"},
        Rejection{R"({"title":"a","count":1,"items":null})", "invalid type: null, expected a sequence"},
        Rejection{R"({"title":"a","count":1,"items":["x"]})", "invalid type: string \"x\", expected struct Inner"},
        Rejection{R"({"title":"a","count":1,"items":[{}]})", "missing field `id`"},
        Rejection{R"("text")", "invalid type: string \"text\", expected struct Outer"},
        Rejection{R"([])", "invalid type: sequence, expected struct Outer"},
        Rejection{R"({"title":5,"count":1})", "invalid type: integer `5`, expected a string"},
        Rejection{R"({"title":"a","count":5.0})", "invalid type: floating point `5.0`, expected u32"},
        Rejection{R"({"title":"a","count":1e3})", "invalid type: floating point `1000.0`, expected u32"},
        Rejection{R"({"title":"a","count":-1})", "invalid value: integer `-1`, expected u32"},
        Rejection{R"({"title":"a","count":4294967296})", "invalid value: integer `4294967296`, expected u32"},
        // The first failure in document order is the one reported.
        Rejection{R"({"count":true,"title":7})", "invalid type: boolean `true`, expected u32"}));

TEST(JsonRecord, ANonDocumentFailsWithTheParsersText) {
    auto outer = json::read_text<Outer>("{\"title\":");
    ASSERT_FALSE(outer);
    EXPECT_NE(outer.error().find("parse error"), std::string::npos) << outer.error();
    EXPECT_EQ(outer.error().find("[json.exception"), std::string::npos);
}

TEST(JsonRecord, WritesCompactlyInDeclarationOrderWithNullForAbsent) {
    Outer outer{"T", std::nullopt, {{"a"}}, 3, std::nullopt};
    EXPECT_EQ(json::write_text(outer), R"({"title":"T","note":null,"items":[{"id":"a"}],"count":3,"extra":null})");
}

TEST(JsonRecord, ObjectsWithoutARecordAreWrittenWithKeysAscending) {
    json::SortedObject object;
    object["zeta"] = 1;
    object["alpha"] = true;
    object["mid"] = "x";
    EXPECT_EQ(json::to_text(object), R"({"alpha":true,"mid":"x","zeta":1})");
    EXPECT_EQ(json::to_text(json::write(object)), R"({"alpha":true,"mid":"x","zeta":1})");
}

TEST(JsonRecord, InvalidUtf8IsWrittenWithReplacementCharacters) {
    EXPECT_EQ(json::to_text(json::Value(std::string("a\xff") + "b")), "\"a\xEF\xBF\xBD" "b\"");
}

}  // namespace
