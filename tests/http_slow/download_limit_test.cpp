// A mod-file server that sends without end and announces no length: the
// download is written to disk as it arrives and stopped at the limit. Moves a
// whole GiB, so it is slow by nature (labelled "slow" in CTest); the client
// gets a time-out long enough for that on a busy machine.
#include <atomic>

#include <gtest/gtest.h>

#include "http/client.hpp"
#include "support/config_dir.hpp"
#include "support/http_server.hpp"
#include "support/invoke.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::read_file;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

TEST(DownloadLimit, AnEndlessDownloadStopsAtTheLimitAndLeavesTheEarlierFile) {
    kestrovane::testing::TempDir root;
    kestrovane::testing::ScopedEnv appdata("APPDATA", (root / "appdata").c_str());
    kestrovane::testing::ScopedConfigDir config(root / "config");
    const fs::path store = root / "config/Kestrovane/mods";
    write_file(store / "m.jar", "the good copy");

    kestrovane::testing::RecordingServer server;
    std::atomic<std::size_t> served{0};
    server.on_raw("GET", "/cdn/m.jar", [&served](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("application/java-archive", [&served](std::size_t, httplib::DataSink& sink) {
            static const std::string piece(1024 * 1024, 'x');
            if (!sink.write(piece.data(), piece.size())) return false;
            served += piece.size();
            return true;
        });
    });
    http::ClientOptions options;
    options.request_timeout = std::chrono::minutes(10);
    kestrovane::testing::TestServices test{http::make_client(options).value()};
    auto outcome = kestrovane::testing::invoke(
        test.services, "download_mod", json::Value{{"url", server.base() + "/cdn/m.jar"}, {"filename", "m.jar"}});

    EXPECT_EQ(outcome.text(), "The answer from 127.0.0.1:" + std::to_string(server.port()) + " is larger than 1 GiB");
    EXPECT_GE(served.load(), http::download_size_limit);
    EXPECT_EQ(read_file(store / "m.jar"), "the good copy");
    EXPECT_EQ(std::distance(fs::directory_iterator(store), fs::directory_iterator()), 1) << "no temporary file left";
    EXPECT_FALSE(fs::exists(root / "appdata/.minecraft/mods/m.jar"));
}

}  // namespace
