// Parsing a real Modrinth search answer: our parser (duplicate keys refused)
// beside the bare ordered parse it is built on.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "json/record.hpp"

namespace {

std::string search_answer() {
    std::ifstream in(KESTROVANE_FIXTURES_DIR "/modrinth-search.aternos-fixture.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Floor_OrderedParse(benchmark::State& state) {
    const std::string text = search_answer();
    for (auto _ : state) benchmark::DoNotOptimize(kestrovane::json::Value::parse(text));
}
BENCHMARK(Floor_OrderedParse);

void ParseRefusingDuplicateKeys(benchmark::State& state) {
    const std::string text = search_answer();
    for (auto _ : state) benchmark::DoNotOptimize(kestrovane::json::parse(text));
}
BENCHMARK(ParseRefusingDuplicateKeys);

}  // namespace

BENCHMARK_MAIN();
