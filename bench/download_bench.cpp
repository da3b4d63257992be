// download_mod of a large mod file from a local server into a temporary mod
// store: the throughput, and how far the process's peak resident memory grew
// over the run (the body goes to the disk as it arrives, so it should stay
// near the transfer's own buffers whatever the file's size).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "commands/marketplace/downloads.hpp"
#include "http/client.hpp"
#include "support/config_dir.hpp"
#include "support/http_server.hpp"
#include "support/invoke.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace kestrovane;

long peak_kib() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_DownloadMod(benchmark::State& state) {
    const std::size_t size = static_cast<std::size_t>(state.range(0)) * 1024 * 1024;
    testing::TempDir root;
    testing::ScopedEnv appdata("APPDATA", (root / "appdata").c_str());
    testing::ScopedConfigDir config(root / "config");
    testing::RecordingServer server;
    testing::WatchedBody body;
    server.on_raw("GET", "/m.jar", body.sized(200, size, "application/java-archive"));
    http::ClientOptions options;
    options.request_timeout = std::chrono::minutes(5);
    testing::TestServices test{http::make_client(options).value()};
    const json::Value args{{"url", server.base() + "/m.jar"}, {"filename", "m.jar"}};

    const long before = peak_kib();
    for (auto _ : state) {
        auto outcome = testing::invoke(test.services, "download_mod", args);
        if (!outcome.ok) state.SkipWithError(outcome.text().c_str());
        // The game keeps its first copy; remove it so each round copies again.
        std::filesystem::remove(root / "appdata/.minecraft/mods/m.jar");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["peak_growth_MiB"] = static_cast<double>(peak_kib() - before) / 1024.0;
}

BENCHMARK(BM_DownloadMod)->Arg(16)->Arg(256)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
