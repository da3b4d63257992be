/*
 * Checks read_version_json, which turns a version file's text into a record with a main class, an
 * optional parent version, a list of libraries and an optional asset index. Inline JSON pins down
 * which fields are required, which may be null or absent, and the exact error text for each
 * malformed shape. Real game and loader files named through fixture() then check counts and fields
 * on data the tests did not write. Each test asserts that the result holds a value before reaching
 * into it, since a read gives either a version or an error string.
 */
#include "commands/minecraft/version_json.hpp"

#include <gtest/gtest.h>

#include "game_dir.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::fixture;

// Unknown keys are passed over whatever they hold, here an object with a nested list, and every
// optional part is empty when its key is absent.
TEST(VersionJson, OnlyAMainClassIsAVersionWithNothingElse) {
    auto version = read_version_json(R"({"mainClass":"a.Main","unknown":{"x":[1]}})");
    ASSERT_TRUE(version) << version.error();
    EXPECT_EQ(version->main_class, "a.Main");
    EXPECT_FALSE(version->inherits_from);
    EXPECT_TRUE(version->libraries.empty());
    EXPECT_FALSE(version->asset_index);
}

// A null in an optional field reads the same as leaving the key out, and "natives" is accepted as
// null, an object, a string or the number 7, so its shape never makes a read fail.
TEST(VersionJson, NullOptionalsReadAsAbsentAndNativesMayHaveAnyShape) {
    auto version = read_version_json(R"({"mainClass":"M","inheritsFrom":null,"assetIndex":null,"libraries":[
        {"name":"a:b:1","downloads":null,"rules":null,"natives":null},
        {"name":"a:c:1","downloads":{"classifiers":{}},"natives":{"linux":"natives-linux"}},
        {"name":"a:d:1","downloads":{"artifact":null},"natives":"text"},
        {"name":"a:e:1","rules":[{"action":"allow","os":null},{"action":"allow","os":{"name":null}},
                                 {"action":"allow","os":{}}],"natives":7}]})");
    ASSERT_TRUE(version) << version.error();
    ASSERT_EQ(version->libraries.size(), 4u);
    const auto& libs = version->libraries;
    EXPECT_FALSE(libs[0].downloads);
    EXPECT_FALSE(libs[0].rules);
    EXPECT_FALSE(libs[0].natives);
    // Downloads holding only classifiers are present but have no artifact.
    ASSERT_TRUE(libs[1].downloads);
    EXPECT_FALSE(libs[1].downloads->artifact);
    // An explicit "artifact":null reads as no artifact inside a downloads that is present.
    EXPECT_FALSE(libs[2].downloads->artifact);
    ASSERT_TRUE(libs[3].rules);
    // An os of null is no os at all, while {"name":null} and {} are both an os without a name.
    EXPECT_FALSE((*libs[3].rules)[0].os);
    ASSERT_TRUE((*libs[3].rules)[1].os);
    EXPECT_FALSE((*libs[3].rules)[1].os->name);
    EXPECT_FALSE((*libs[3].rules)[2].os->name);
}

// Errors are compared as whole strings, so any change to the reader's wording fails here. Keys
// match by case ("MainClass" leaves mainClass missing), a null list is refused unlike the optional
// fields above, and a key given twice is refused rather than either value being kept.
TEST(VersionJson, MalformedFilesFailWithTheReadersText) {
    struct Case {
        const char* json;
        const char* error;
    };
    for (const Case& c : {
             Case{R"({"libraries":[]})", "missing field `mainClass`"},
             Case{R"({"MainClass":"M"})", "missing field `mainClass`"},
             Case{R"({"mainClass":"M","libraries":[{"url":"x"}]})", "missing field `name`"},
             Case{R"({"mainClass":"M","libraries":[{"name":"a:b:1","downloads":{"artifact":{"url":"u"}}}]})",
                  "missing field `path`"},
             Case{R"({"mainClass":"M","libraries":[{"name":"a:b:1","rules":[{"os":{"name":"osx"}}]}]})",
                  "missing field `action`"},
             Case{R"({"mainClass":"M","assetIndex":{"url":"u"}})", "missing field `id`"},
             Case{R"({"mainClass":"M","libraries":null})", "invalid type: null, expected a sequence"},
             Case{R"({"mainClass":"M","libraries":["a:b:1"]})",
                  "invalid type: string \"a:b:1\", expected struct Library"},
             Case{R"({"mainClass":"M","libraries":[{"name":"a:b:1","downloads":[]}]})",
                  "invalid type: sequence, expected struct LibraryDownload"},
             Case{R"({"mainClass":"M","libraries":[{"name":"a:b:1","downloads":{"artifact":1}}]})",
                  "invalid type: integer `1`, expected struct LibraryArtifact"},
             Case{R"({"mainClass":"M","libraries":[{"name":"a:b:1","rules":[true]}]})",
                  "invalid type: boolean `true`, expected struct LibraryRule"},
             Case{R"({"mainClass":"M","libraries":[{"name":"a:b:1","rules":[{"action":"allow","os":"linux"}]}]})",
                  "invalid type: string \"linux\", expected struct LibraryOs"},
             Case{R"({"mainClass":"M","assetIndex":"19"})", "invalid type: string \"19\", expected struct AssetIndexInfo"},
             Case{R"(["M"])", "invalid type: sequence, expected struct VersionJson"},
             Case{R"({"mainClass":"M","mainClass":"N"})", "duplicate field `mainClass`"},
         }) {
        auto version = read_version_json(c.json);
        // Streaming c.json names the input of whichever case reads when it should have failed, and
        // the assert stops the test there before error() is reached.
        ASSERT_FALSE(version) << c.json;
        EXPECT_EQ(version.error(), c.error) << c.json;
    }
}

// The vanilla files stand alone, each with an asset index, while the loader file names its parent
// through inheritsFrom and carries none.
TEST(VersionJson, ReadsTheRealGameAndLoaderFiles) {
    struct Case {
        const char* file;
        const char* main_class;
        std::size_t libraries;
        const char* asset_index;
        const char* inherits_from;
    };
    for (const Case& c : {
             Case{"vanilla-1.21.4.json", "net.minecraft.client.main.Main", 113, "19", nullptr},
             Case{"vanilla-1.16.5.json", "net.minecraft.client.main.Main", 57, "1.16", nullptr},
             Case{"vanilla-1.12.2.json", "net.minecraft.client.main.Main", 39, "1.12", nullptr},
             Case{"fabric-loader-0.16.10-1.21.4.json", "net.fabricmc.loader.impl.launch.knot.KnotClient", 8, nullptr,
                  "1.21.4"},
         }) {
        auto version = read_version_json(fixture(c.file));
        ASSERT_TRUE(version) << c.file << ": " << version.error();
        EXPECT_EQ(version->main_class, c.main_class);
        EXPECT_EQ(version->libraries.size(), c.libraries) << c.file;
        // Absent values become "-" on both sides so that one comparison covers present and absent:
        // the fabric case has no asset index and compares "-" with "-".
        EXPECT_EQ(version->asset_index ? version->asset_index->id : "-", c.asset_index ? c.asset_index : "-");
        EXPECT_EQ(version->inherits_from.value_or("-"), c.inherits_from ? c.inherits_from : "-");
    }
}

}  // namespace
