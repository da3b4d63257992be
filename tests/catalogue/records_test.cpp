// Reading the catalogue answers and writing what the front end receives.
#include "commands/marketplace/catalogue_records.hpp"

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::read_file;

// Reads a saved answer from the folder the build passes in as KESTROVANE_FIXTURES_DIR.
std::string fixture(const std::string& name) { return read_file(std::string(KESTROVANE_FIXTURES_DIR) + "/" + name); }

// A fixed Fabric API hit where only the categories and downloads vary, with no icon.
ModrinthHit hit_with(std::vector<std::string> categories, std::int64_t downloads = 0) {
    return ModrinthHit{"P7dR8mSH", "fabric-api", "Fabric API", "d", "modmuss50", downloads, std::nullopt,
                       std::move(categories)};
}

TEST(SearchResultFromHit, TellsTheModTypeFromWholeCaseSensitiveCategories) {
    struct Case {
        std::vector<std::string> categories;
        const char* mod_type;
    };
    // Traced: any category exactly "fabric" gives fabric, even after neoforge or forge. Otherwise
    // forge or neoforge gives forge. Anything else gives mod, including "Fabric", "fabric-like" or
    // no categories.
    for (const Case& c : {Case{{"forge", "fabric"}, "fabric"}, Case{{"neoforge"}, "forge"}, Case{{"forge"}, "forge"},
                          Case{{"Fabric"}, "mod"}, Case{{"fabric-like", "quilt"}, "mod"}, Case{{}, "mod"},
                          Case{{"library", "neoforge", "fabric"}, "fabric"}}) {
        EXPECT_EQ(search_result_from_hit(hit_with(c.categories)).mod_type, c.mod_type) << ::testing::PrintToString(c.categories);
    }
}

TEST(SearchResultFromHit, KeepsTheLow32BitsOfTheDownloads) {
    struct Case {
        std::int64_t downloads;
        std::uint32_t count;
    };
    // The signed count is cut to its low 32 bits. 4294967296 is 2^32 and gives 0, and 4294967297
    // gives 1. -1 is all ones and gives 4294967295, and INT64_MIN has zero low bits.
    for (const Case& c : {Case{3495309, 3495309u}, Case{4294967295, 4294967295u}, Case{4294967296, 0u},
                          Case{4294967297, 1u}, Case{-1, 4294967295u}, Case{INT64_MIN, 0u}}) {
        EXPECT_EQ(search_result_from_hit(hit_with({}, c.downloads)).download_count, c.count) << c.downloads;
    }
}

TEST(SearchResultFromHit, WritesTheRealSearchAnswerInTheFrontEndsShape) {
    auto response = json::read_text<ModrinthSearchResponse>(fixture("modrinth-search.aternos-fixture.json"));
    ASSERT_TRUE(response) << response.error();
    ASSERT_EQ(response->hits.size(), 3u);
    // The written record prefixes the id with modrinth_, adds source modrinth, keeps project_id
    // and slug, and renames downloads to download_count.
    EXPECT_EQ(json::write_text(search_result_from_hit(response->hits[0])),
              R"({"id":"modrinth_P7dR8mSH","name":"Fabric API","author":"modmuss50","description":"Lightweight and )"
              R"(modular API providing common hooks and intercompatibility measures utilized by mods using the Fabric )"
              R"(toolchain.","download_count":3495309,"icon_url":"https://cdn.modrinth.com/data/P7dR8mSH/icon.png",)"
              R"("source":"modrinth","mod_type":"fabric","project_id":"P7dR8mSH","slug":"fabric-api"})");

    auto documented = json::read_text<ModrinthSearchResponse>(fixture("modrinth-search.openapi-example.json"));
    // The documented example leaves out `downloads`, which a hit requires.
    ASSERT_FALSE(documented);
    EXPECT_EQ(documented.error(), "missing field `downloads`");
}

TEST(CatalogueRecords, ReadTheRealVersionAnswers) {
    auto versions = json::read_text<std::vector<ModrinthVersion>>(fixture("modrinth-project-versions.openapi-example.json"));
    ASSERT_TRUE(versions) << versions.error();
    ASSERT_EQ(versions->size(), 1u);
    // The documented versions example reads fully and writes back in field order, unlike the
    // search example.
    EXPECT_EQ(json::write_text(*versions),
              R"([{"id":"IIJJKKLL","name":"Version 1.0.0","project_id":"AABBCCDD","game_versions":["1.16.5","1.17.1"],)"
              R"("loaders":["fabric","forge"],"files":[{"url":"https://cdn.modrinth.com/data/AABBCCDD/versions/1.0.0/)"
              R"(my_file.jar","filename":"my_file.jar","primary":false,"size":1097270}]}])");

    auto one = json::read_text<ModrinthVersion>(fixture("modrinth-version.aternos-fixture.json"));
    ASSERT_TRUE(one) << one.error();
    // A single version answer reads too, with primary and size taken from its file entry.
    EXPECT_EQ(one->files.at(0).filename, "motdgg-1.0.0.jar");
    EXPECT_TRUE(one->files.at(0).primary);
    EXPECT_EQ(one->files.at(0).size, 42000u);
}

TEST(CatalogueRecords, OneBadElementFailsTheWholeAnswer) {
    const std::string hit = R"({"project_id":"p","slug":"s","title":"t","description":"d","downloads":1,"categories":[])";
    const std::string mod = R"({"id":"1","name":"n","author":"a","description":"d","mod_type":"jar")";
    const std::string file = R"({"url":"u","filename":"f.jar")";
    // Each case pairs a reader with an input that must fail with exactly the given message; what
    // labels the case in failure output.
    struct Case {
        const char* what;
        Result<void> (*read)(const std::string&);
        std::string text;
        const char* error;
    };
    // The readers are captureless lambdas, so they convert to the plain function pointer in Case.
    // Each keeps only the failure and drops the value.
    auto search = [](const std::string& t) -> Result<void> {
        auto r = json::read_text<ModrinthSearchResponse>(t);
        return r ? Result<void>{} : r.failure();
    };
    auto mods = [](const std::string& t) -> Result<void> {
        auto r = json::read_text<ModsResponse>(t);
        return r ? Result<void>{} : r.failure();
    };
    auto versions = [](const std::string& t) -> Result<void> {
        auto r = json::read_text<std::vector<ModrinthVersion>>(t);
        return r ? Result<void>{} : r.failure();
    };
    const std::string version = R"({"id":"v","name":"n","project_id":"p","game_versions":[],"loaders":[],"files":)";
    for (const Case& c : {
             // The first hit has an author and the second lacks one: one bad element fails the
             // whole answer.
             Case{"hit without author", search, R"({"hits":[)" + hit + R"(,"author":"a"},)" + hit + "}]}",
                  "missing field `author`"},
             Case{"hits not a list", search, R"({"hits":{}})", "invalid type: map, expected a sequence"},
             Case{"a hit that is text", search, R"({"hits":["x"]})",
                  "invalid type: string \"x\", expected struct ModrinthHit"},
             Case{"a key given twice", search, R"({"hits":[],"hits":[]})", "duplicate field `hits`"},
             Case{"count too large", mods, R"({"mods":[)" + mod + R"(,"download_count":4294967296}]})",
                  "invalid value: integer `4294967296`, expected u32"},
             Case{"count negative", mods, R"({"mods":[)" + mod + R"(,"download_count":-1}]})",
                  "invalid value: integer `-1`, expected u32"},
             Case{"count a fraction", mods, R"({"mods":[)" + mod + R"(,"download_count":12.5}]})",
                  "invalid type: floating point `12.5`, expected u32"},
             Case{"count in exponent form", mods, R"({"mods":[)" + mod + R"(,"download_count":1e3}]})",
                  "invalid type: floating point `1000.0`, expected u32"},
             Case{"primary as text", versions, "[" + version + "[" + file + R"(,"primary":"true","size":1}]}])",
                  "invalid type: string \"true\", expected a boolean"},
             Case{"negative size", versions, "[" + version + "[" + file + R"(,"primary":true,"size":-1}]}])",
                  "invalid value: integer `-1`, expected u64"},
             Case{"a version that is text", versions, R"(["v"])",
                  "invalid type: string \"v\", expected struct ModrinthVersion"},
         }) {
        auto read = c.read(c.text);
        ASSERT_FALSE(read) << c.what;
        EXPECT_EQ(read.error(), c.error) << c.what;
    }
    // An empty files list is accepted; only a malformed element fails.
    EXPECT_TRUE(versions("[" + version + "[]}]")) << "a version without files";
}

TEST(CatalogueRecords, AbsentOptionalsAreWrittenAsNull) {
    // The unknown field extra is ignored. A missing thumbnail_url and an explicit null both come
    // out as null, and the top count 4294967295 fits u32 and is kept.
    auto mods = json::read_text<ModsResponse>(
        R"({"mods":[{"id":"1","name":"n","author":"a","description":"d","mod_type":"config","download_count":4294967295,"extra":1},)"
        R"({"id":"2","name":"n","author":"a","description":"d","mod_type":"jar","download_count":0,"thumbnail_url":null}]})");
    ASSERT_TRUE(mods) << mods.error();
    EXPECT_EQ(json::write_text(mods->mods),
              R"([{"id":"1","name":"n","author":"a","description":"d","mod_type":"config","download_count":4294967295,)"
              R"("thumbnail_url":null},{"id":"2","name":"n","author":"a","description":"d","mod_type":"jar",)"
              R"("download_count":0,"thumbnail_url":null}])");

    auto hits = json::read_text<ModrinthSearchResponse>(
        R"({"hits":[{"project_id":"p","slug":"s","title":"t","description":"d","author":"a","downloads":1,"icon_url":null,"categories":[]}]})");
    ASSERT_TRUE(hits) << hits.error();
    // An icon_url given as null is written back as JSON null.
    EXPECT_EQ(json::write(search_result_from_hit(hits->hits[0]))["icon_url"], nullptr);

    // A status with no version still writes the version key, as null.
    EXPECT_EQ(json::write_text(PerfModStatus{"sodium", "Sodium", true, std::nullopt}),
              R"({"slug":"sodium","name":"Sodium","installed":true,"version":null})");
}

}  // namespace
