/*
 * Tests the record reader and writer by mapping two small structs through Record specializations
 * and reading text into Outer with read_text, which returns either the struct or an error string.
 * Untyped documents are read with parse or parse_sorted and written back with to_text. The tests
 * cover skipping undeclared keys, the exact text of each rejection, the nesting limit, trailing
 * bytes, malformed input and compact writing. Error strings are compared whole, so any change to
 * the reader's wording shows up here.
 */
#include "json/record.hpp"

#include <gtest/gtest.h>

namespace {

using namespace kestrovane;

// Inner's single field is required, so an element of Outer::items without "id" fails the whole
// read.
struct Inner {
    std::string id;
};

// Outer has one of each field kind the tests check: a required string, an optional string, a
// defaulted list of records, a u32 and an optional untyped Value.
struct Outer {
    std::string title;
    std::optional<std::string> note;
    std::vector<Inner> items;
    std::uint32_t count = 0;
    std::optional<json::Value> extra;
};

}  // namespace

// The name fills the "expected struct …" part of type errors, and each field or defaulted entry
// pairs a JSON key with a member pointer.
template <>
struct kestrovane::json::Record<Inner> {
    static constexpr std::string_view name = "Inner";
    static constexpr auto fields = std::tuple{field("id", &Inner::id)};
};

template <>
struct kestrovane::json::Record<Outer> {
    static constexpr std::string_view name = "Outer";
    // The tuple's order is the order in which keys are written, as the last tests show. Items is
    // defaulted, so a missing key leaves an empty vector.
    static constexpr auto fields = std::tuple{
        field("title", &Outer::title),       field("note", &Outer::note), defaulted("items", &Outer::items),
        field("count", &Outer::count), field("extra", &Outer::extra),
    };
};

namespace {

// Keys match case-sensitively, so "Title" is skipped like "unknown" instead of clashing with
// "title". Extra keys inside an items element are skipped as well.
TEST(JsonRecord, ReadsDeclaredFieldsAndSkipsOthers) {
    auto outer = json::read_text<Outer>(
        R"({"Title":"x","title":"T","unknown":{"deep":[1,2]},"items":[{"id":"a","x":1}],"count":7,"extra":[true]})");
    ASSERT_TRUE(outer) << outer.error();
    EXPECT_EQ(outer->title, "T");
    EXPECT_FALSE(outer->note);
    ASSERT_EQ(outer->items.size(), 1u);
    EXPECT_EQ(outer->items[0].id, "a");
    EXPECT_EQ(outer->count, 7u);
    // Extra keeps the untyped value it was given, and to_text writes it back compactly.
    EXPECT_EQ(json::to_text(*outer->extra), "[true]");
}

// An explicit null in an optional field leaves it empty instead of holding a null Value.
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

// Floats are type errors even when whole: 1e3 is reported as `1000.0`. Integers outside u32, such
// as -1 or 4294967296 (one past the u32 maximum), are value errors. The last case puts count's bad
// boolean before title's bad integer.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonRecordRejects,
    ::testing::Values(
        Rejection{R"({"count":1})", "missing field `title`"},
        Rejection{R"({"title":"a","title":"b","count":1})", "duplicate field `title`"},
        Rejection{R"({"title":"a","count":1,"items":[{"id":"x","id":"y"}]})", "duplicate field `id`"},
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

// The message must contain the parser's "parse error" wording and no text of the form
// "[json.exception".
TEST(JsonRecord, ANonDocumentFailsWithTheParsersText) {
    auto outer = json::read_text<Outer>("{\"title\":");
    ASSERT_FALSE(outer);
    EXPECT_NE(outer.error().find("parse error"), std::string::npos) << outer.error();
    EXPECT_EQ(outer.error().find("[json.exception"), std::string::npos);
}

// `levels` nested arrays around `inner`.
std::string nested(std::size_t levels, const std::string& inner = "") {
    // For example, nested(2, "1") gives "[[1]]".
    return std::string(levels, '[') + inner + std::string(levels, ']');
}

// Duplicates are refused only for declared keys. Repeated unknown keys pass, including repeats
// nested inside skipped values and inside items elements.
TEST(JsonRecord, KeysARecordDoesNotDeclareAreSkippedHoweverOftenTheyRepeat) {
    auto outer = json::read_text<Outer>(
        R"({"title":"T","skip":1,"skip":{"k":1,"k":[{"z":0,"z":0}]},"count":1,"items":[{"id":"a","x":1,"x":2}]})");
    ASSERT_TRUE(outer) << outer.error();
    EXPECT_EQ(outer->items[0].id, "a");
}

// parse_sorted writes keys in ascending order: "a" comes out before "b" even though it was written
// after it.
TEST(JsonRecord, UntypedValuesAcceptRepeatedKeysAndKeepTheLaterValue) {
    auto value = json::parse(R"({"x":1,"y":{"z":1,"z":[2]},"x":{"w":3}})");
    ASSERT_TRUE(value) << value.error();
    EXPECT_EQ(json::to_text(*value), R"({"x":{"w":3},"y":{"z":[2]}})");
    // The same inside a record's untyped field.
    auto outer = json::read_text<Outer>(R"({"title":"T","count":1,"extra":{"a":1,"a":2}})");
    ASSERT_TRUE(outer) << outer.error();
    EXPECT_EQ(json::to_text(*outer->extra), R"({"a":2})");
    auto sorted = json::parse_sorted(R"({"b":1,"a":[true],"b":2})");
    ASSERT_TRUE(sorted) << sorted.error();
    EXPECT_EQ(json::to_text(*sorted), R"({"a":[true],"b":2})");
}

// The column is that of the 257th '[', the first one past the limit.
TEST(JsonRecord, NestingIsLimitedEverywhereAValueCanStand) {
    // 256 levels are a document; one more is refused with the reader's text,
    // skipped or kept, however deep the input goes.
    EXPECT_TRUE(json::parse(nested(json::max_depth)));
    const std::string refusal = "nesting deeper than 256 levels";
    auto untyped = json::parse(nested(json::max_depth + 1));
    ASSERT_FALSE(untyped);
    EXPECT_EQ(untyped.error(), "parse error at line 1, column 257: " + refusal);

    // The same 100000-level array is tried as the whole document, as a skipped key's value, as the
    // untyped extra, and as an unknown key inside an items element.
    const std::string deep = nested(100000, "1");
    for (const std::string& text : {deep, R"({"title":"T","count":1,"skipped":)" + deep + "}",
                                    R"({"title":"T","count":1,"extra":)" + deep + "}",
                                    R"({"title":"T","count":1,"items":[{"id":"a","x":)" + deep + "}]}"}) {
        auto outer = json::read_text<Outer>(text);
        ASSERT_FALSE(outer);
        // The bare array is reported as a type mismatch, not as the depth refusal.
        if (text == deep) {
            EXPECT_EQ(outer.error(), "invalid type: sequence, expected struct Outer");
        } else {
            EXPECT_TRUE(outer.error().ends_with(refusal)) << outer.error();
        }
    }
    auto value = json::parse(R"({"a":)" + deep + "}");
    ASSERT_FALSE(value);
    EXPECT_TRUE(value.error().ends_with(refusal)) << value.error();
}

// The record is 23 characters long, so any byte after it other than whitespace is reported at
// column 24. All three readers give the same text, and a NUL byte is caught even when more text
// follows it.
TEST(JsonRecord, OnlyWhitespaceMayFollowTheDocument) {
    const std::string record = R"({"title":"T","count":1})";
    struct Case {
        std::string tail;
        std::string error;  // empty: read
    };
    for (const Case& c : {
             Case{" \n\t\r", ""},
             Case{std::string("\0", 1), "parse error at line 1, column 24: unexpected byte 0x00 after the document"},
             Case{std::string("\0not JSON {", 12),
                  "parse error at line 1, column 24: unexpected byte 0x00 after the document"},
             Case{"\n x", "parse error at line 2, column 2: unexpected `x` after the document"},
             Case{"{}", "parse error at line 1, column 24: unexpected `{` after the document"},
         }) {
        auto outer = json::read_text<Outer>(record + c.tail);
        auto value = json::parse(record + c.tail);
        auto sorted = json::parse_sorted(record + c.tail);
        if (c.error.empty()) {
            EXPECT_TRUE(outer && value && sorted);
        } else {
            EXPECT_EQ(outer ? "(read)" : outer.error(), c.error);
            EXPECT_EQ(value ? "(read)" : value.error(), c.error);
            EXPECT_EQ(sorted ? "(read)" : sorted.error(), c.error);
        }
    }
}

// Integers that fit in 64 bits stay integers: the unsigned maximum stays unsigned and the int64
// minimum stays signed. A larger integer becomes a double. -0 stays an integer and writes as 0,
// while 1.5e2 writes back as 150.0.
TEST(JsonRecord, UntypedValuesKeepTheTextsAndNumbersAsWritten) {
    auto value = json::parse(
        R"([ "a\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00\u0000z", )" "\"caf\xC3\xA9\"" R"(, 18446744073709551615, -9223372036854775808,)"
        R"( 18446744073709551616, -0, 1.5e2, 0.25, true, false, null, {}, [] ])");
    ASSERT_TRUE(value) << value.error();
    const auto& v = *value;
    EXPECT_EQ(v[0].get<std::string>(), std::string("a\"\\/\b\f\n\r\t\xC3\xA9\xF0\x9F\x98\x80\0z", 17));
    EXPECT_EQ(v[1].get<std::string>(), "caf\xC3\xA9");
    EXPECT_TRUE(v[2].is_number_unsigned());
    EXPECT_EQ(v[2].get<std::uint64_t>(), 18446744073709551615u);
    EXPECT_TRUE(v[3].is_number_integer() && !v[3].is_number_unsigned());
    EXPECT_EQ(v[3].get<std::int64_t>(), std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE(v[4].is_number_float());
    EXPECT_EQ(v[4].get<double>(), 18446744073709551616.0);
    EXPECT_TRUE(v[5].is_number_integer());
    EXPECT_EQ(v[6].get<double>(), 150.0);
    EXPECT_EQ(v[7].get<double>(), 0.25);
    EXPECT_EQ(json::to_text(v), "[\"a\\\"\\\\/\\b\\f\\n\\r\\t\xC3\xA9\xF0\x9F\x98\x80\\u0000z\",\"caf\xC3\xA9\","
                                "18446744073709551615,-9223372036854775808,1.8446744073709552e+19,0,150.0,0.25,"
                                "true,false,null,{},[]]");
}

// Positions are 1-based and mark the offending spot. For example, "[1,]" fails at column 4, the
// ']' that stands where a value must.
TEST(JsonRecord, MalformedTextFailsWithWhereAndWhat) {
    struct Case {
        std::string text;
        std::string error;
    };
    for (const Case& c : {
             Case{"", "parse error at line 1, column 1: unexpected end of input; expected a value"},
             Case{"  nul", "parse error at line 1, column 3: invalid literal; expected `null`"},
             Case{"[1,]", "parse error at line 1, column 4: unexpected `]`; expected a value"},
             Case{"{\"a\":1,}", "parse error at line 1, column 8: unexpected `}`; expected a key in double quotes"},
             Case{"{\"a\" 1}", "parse error at line 1, column 6: unexpected `1`; expected `:`"},
             Case{"{\"a\":1 \"b\":2}", "parse error at line 1, column 8: unexpected `\"`; expected `,` or `}`"},
             Case{"[1 2]", "parse error at line 1, column 4: unexpected `2`; expected `,` or `]`"},
             Case{"{a:1}", "parse error at line 1, column 2: unexpected `a`; expected a key in double quotes"},
             Case{"01", "parse error at line 1, column 2: unexpected `1` after the document"},
             Case{"-", "parse error at line 1, column 2: invalid number"},
             Case{"1.", "parse error at line 1, column 3: invalid number"},
             Case{"1e400", "parse error at line 1, column 1: number out of range"},
             Case{"\"abc", "parse error at line 1, column 5: unterminated string"},
             Case{"\"a\\x\"", "parse error at line 1, column 4: invalid escape in a string"},
             Case{"\"\\u12G4\"", "parse error at line 1, column 6: invalid \\u escape in a string"},
             Case{"\"\\ud800x\"", "parse error at line 1, column 8: unpaired surrogate in a \\u escape"},
             Case{"\"\\udc00\"", "parse error at line 1, column 8: unpaired surrogate in a \\u escape"},
             Case{"\"a\tb\"", "parse error at line 1, column 3: control character U+0009 in a string must be escaped"},
             Case{std::string("\"a\0b\"", 5),
                  "parse error at line 1, column 3: control character U+0000 in a string must be escaped"},
             Case{"\"\xC0\xAF\"", "parse error at line 1, column 2: invalid UTF-8 in a string"},
             Case{"\"\xED\xA0\x80\"", "parse error at line 1, column 2: invalid UTF-8 in a string"},
             Case{"\"\xF4\x90\x80\x80\"", "parse error at line 1, column 2: invalid UTF-8 in a string"},
             Case{"\"\xE2\x82\"", "parse error at line 1, column 2: invalid UTF-8 in a string"},
             Case{"\xFF", "parse error at line 1, column 1: unexpected byte 0xFF; expected a value"},
         }) {
        auto value = json::parse(c.text);
        EXPECT_EQ(value ? "(read)" : value.error(), c.error) << c.text;
    }
    // A leading byte-order mark is not part of the document.
    EXPECT_TRUE(json::parse("\xEF\xBB\xBF{}"));
}

// Absent optionals are written as null instead of being left out, and no spaces are added.
TEST(JsonRecord, WritesCompactlyInDeclarationOrderWithNullForAbsent) {
    Outer outer{"T", std::nullopt, {{"a"}}, 3, std::nullopt};
    EXPECT_EQ(json::write_text(outer), R"({"title":"T","note":null,"items":[{"id":"a"}],"count":3,"extra":null})");
}

// Keys come out in ascending order whatever the insertion order, both directly and through write.
TEST(JsonRecord, ObjectsWithoutARecordAreWrittenWithKeysAscending) {
    json::SortedObject object;
    object["zeta"] = 1;
    object["alpha"] = true;
    object["mid"] = "x";
    EXPECT_EQ(json::to_text(object), R"({"alpha":true,"mid":"x","zeta":1})");
    EXPECT_EQ(json::to_text(json::write(object)), R"({"alpha":true,"mid":"x","zeta":1})");
}

TEST(JsonRecord, InvalidUtf8IsWrittenWithReplacementCharacters) {
    // The invalid byte becomes the replacement character, and the write does not fail.
    EXPECT_EQ(json::to_text(json::Value(std::string("a\xff") + "b")), "\"a\xEF\xBF\xBD" "b\"");
}

}  // namespace
