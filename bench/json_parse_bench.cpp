// Reading real answers and version files: records read from the text, an
// untyped parse, and the bare ordered parse of the JSON library as a floor.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "commands/marketplace/catalogue_records.hpp"
#include "commands/minecraft/version_json.hpp"
#include "json/record.hpp"

namespace {

// Reads the named file from the fixtures folder fixed at build time into one string, byte for
// byte, once and outside the timed loop.
std::string fixture(const char* name) {
    std::ifstream in(std::string(KESTROVANE_FIXTURES_DIR "/") + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The JSON library's ordered parse of the search answer with nothing built from it, so the records
// and untyped timings show what their own work adds above this floor.
void Floor_OrderedParse(benchmark::State& state) {
    const std::string text = fixture("modrinth-search.aternos-fixture.json");
    for (auto _ : state) benchmark::DoNotOptimize(kestrovane::json::Value::parse(text));
}
BENCHMARK(Floor_OrderedParse);

void ParseUntyped(benchmark::State& state) {
    const std::string text = fixture("modrinth-search.aternos-fixture.json");
    for (auto _ : state) benchmark::DoNotOptimize(kestrovane::json::parse(text));
}
BENCHMARK(ParseUntyped);

// Reads the search answer into its typed response record. A failed read stops the run with the
// reader's own message, and the processed bytes turn the timing into text bytes per second.
void ReadSearchAnswer(benchmark::State& state) {
    const std::string text = fixture("modrinth-search.aternos-fixture.json");
    for (auto _ : state) {
        auto answer = kestrovane::json::read_text<kestrovane::ModrinthSearchResponse>(text);
        if (!answer) state.SkipWithError(answer.error().c_str());
        benchmark::DoNotOptimize(answer);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ReadSearchAnswer);

// The same measure on the game's version file, read through the version reader rather than the
// general record reader.
void ReadVersionFile(benchmark::State& state) {
    const std::string text = fixture("vanilla-1.21.4.json");
    for (auto _ : state) {
        auto version = kestrovane::read_version_json(text);
        if (!version) state.SkipWithError(version.error().c_str());
        benchmark::DoNotOptimize(version);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ReadVersionFile);

}  // namespace

BENCHMARK_MAIN();
