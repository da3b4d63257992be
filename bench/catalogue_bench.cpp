// search_modrinth against a local server answering Modrinth's real search
// answer, beside its floor: one bare libcurl GET of the same address on a
// kept-alive connection plus one parse of the body. Also 50 searches at once
// through the one shared client, with the connections counted on the server.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <future>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands/marketplace/modrinth.hpp"
#include "http/client.hpp"
#include "support/http_server.hpp"
#include "support/invoke.hpp"
#include "support/wait_for.hpp"

namespace {

using namespace kestrovane;

struct Setup {
    testing::RecordingServer server;
    Runtime runtime;
    std::shared_ptr<http::Client> client = http::make_client().value();
    Settings settings = compiled_settings();

    Setup() {
        server.on("GET", "/v2/search", testing::fixture_reply("modrinth-search.aternos-fixture.json"));
        settings.modrinth_api_base = server.base() + "/v2";
    }
    std::string address() const { return search_address(settings.modrinth_api_base, "sodium extra", "1.21.4", "fabric"); }
};

Setup& setup() {
    static Setup* instance = new Setup();  // outlives every benchmark; never torn down
    return *instance;
}

std::size_t collect(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

void BM_Floor_BareCurlGetAndParse(benchmark::State& state) {
    Setup& s = setup();
    std::string url = s.address();
    CURL* easy = curl_easy_init();
    curl_slist* headers = curl_slist_append(nullptr, ("User-Agent: " + s.settings.modrinth_user_agent).c_str());
    std::string body;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    s.server.clear();
    for (auto _ : state) {
        body.clear();
        if (curl_easy_perform(easy) != CURLE_OK) state.SkipWithError("GET failed");
        auto parsed = nlohmann::json::parse(body);
        benchmark::DoNotOptimize(parsed);
    }
    state.counters["connections"] = static_cast<double>(s.server.connections());
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
}

// The benchmark loop runs inside one task, as a command does: what is timed
// is the command's own work, not the hand-over between the benchmark's thread
// and the runtime's workers.
Task<Result<bool>> search_loop(benchmark::State& state, Setup& s) {
    const std::string query = "sodium extra";
    const std::optional<std::string> game_version = "1.21.4";
    const std::optional<std::string> loader = "fabric";
    for (auto _ : state) {
        auto results = co_await search_modrinth(*s.client, s.settings, query, game_version, loader);
        if (!results || results->size() != 3) state.SkipWithError("search failed");
        benchmark::DoNotOptimize(results);
    }
    co_return true;
}

void BM_SearchModrinth(benchmark::State& state) {
    Setup& s = setup();
    s.server.clear();
    auto done = testing::wait_for(s.runtime, search_loop(state, s));
    (void)done;
    state.counters["connections"] = static_cast<double>(s.server.connections());
}

// The whole command as the front end calls it: dispatch onto a worker,
// arguments, request, decoding, the JSON answer and the wait for it.
void BM_SearchModrinthThroughTheRouter(benchmark::State& state) {
    Setup& s = setup();
    Services services{s.runtime, s.client, AppHandle{}, s.settings};
    json::Value args = json::parse(R"({"query":"sodium extra","gameVersion":"1.21.4","loader":"fabric"})").value();
    s.server.clear();
    for (auto _ : state) {
        auto outcome = testing::invoke(services, "search_modrinth", args);
        if (!outcome.ok) state.SkipWithError("search failed");
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["connections"] = static_cast<double>(s.server.connections());
}

void BM_FiftyConcurrentSearches(benchmark::State& state) {
    Setup& s = setup();
    constexpr int searches = 50;
    // The command takes its arguments by reference: they must outlive the tasks.
    const std::string query = "sodium extra";
    const std::optional<std::string> game_version = "1.21.4";
    const std::optional<std::string> loader = "fabric";
    s.server.clear();
    for (auto _ : state) {
        std::vector<std::promise<Result<std::vector<ModrinthSearchResult>>>> done(searches);
        std::vector<std::future<Result<std::vector<ModrinthSearchResult>>>> answers;
        for (auto& promise : done) {
            answers.push_back(promise.get_future());
            s.runtime.spawn(
                testing::deliver_to(search_modrinth(*s.client, s.settings, query, game_version, loader), &promise));
        }
        for (auto& answer : answers) {
            auto results = answer.get();
            if (!results) state.SkipWithError(results.error().c_str());
        }
    }
    state.counters["searches/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * searches, benchmark::Counter::kIsRate);
    state.counters["requests"] = static_cast<double>(s.server.requests().size());
    state.counters["connections"] = static_cast<double>(s.server.connections());
}

}  // namespace

BENCHMARK(BM_Floor_BareCurlGetAndParse)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SearchModrinth)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SearchModrinthThroughTheRouter)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FiftyConcurrentSearches)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
