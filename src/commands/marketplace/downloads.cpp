#include "commands/marketplace/downloads.hpp"

#include <memory>
#include <optional>

#include "commands/marketplace/modrinth.hpp"
#include "commands/preset/mod_store_copy.hpp"
#include "platform/file_writer.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "platform/utf8.hpp"

namespace kestrovane {

namespace fs = std::filesystem;

namespace {

// One file of the mod store, begun with its first bytes: the configuration
// folder is looked up and the mod store created only then, so a request that
// fails leaves the mod store as it was.
class StoreFile final : public http::BodySink {
public:
    explicit StoreFile(std::string filename) : filename_(std::move(filename)) {}

    Result<void> write(std::string_view bytes) override {
        if (auto begun = begin(); !begun) return begun;
        return writer_->write(bytes);
    }

    // Renames the finished file into place (an empty one when no bytes came)
    // and answers its path.
    Result<fs::path> finish() {
        if (auto begun = begin(); !begun) return begun.failure();
        if (auto committed = writer_->commit(); !committed) return committed.failure();
        return target_;
    }

    // Removes an unfinished file; only once the transfer has ended.
    void abandon() { writer_.reset(); }

private:
    Result<void> begin() {
        if (writer_) return {};
        auto config = platform::require_config_dir();
        if (!config) return config.failure();
        const fs::path store = platform::mod_store_dir(*config);
        if (auto created = platform::create_dir_all(store); !created) return created;
        target_ = store / platform::path_from_utf8(filename_);
        auto writer = platform::FileWriter::create(target_);
        if (!writer) return writer.failure();
        writer_.emplace(std::move(*writer));
        return {};
    }

    std::string filename_;
    fs::path target_;
    std::optional<platform::FileWriter> writer_;
};

Task<Result<std::string>> download(Runtime& runtime, http::Client& client, const std::string& url,
                                   const std::string& filename, const std::optional<http::Header>& header,
                                   const char* status_failure) {
    if (!platform::is_bare_file_name(filename)) co_return fail("Invalid mod filename");
    http::Request request{http::Method::get, url, {}, {}};
    if (header) request.headers.push_back(*header);
    co_return co_await download_to_store(runtime, client, std::move(request), filename, status_failure);
}

}  // namespace

Task<Result<std::string>> download_modrinth_mod(Runtime& runtime, http::Client& client, const Settings& settings,
                                                const std::string& url, const std::string& filename) {
    const std::optional<http::Header> user_agent = modrinth_user_agent(settings);
    co_return co_await download(runtime, client, url, filename, user_agent, "Failed to download from Modrinth");
}

Task<Result<std::string>> download_mod(Runtime& runtime, http::Client& client, const std::string& url,
                                       const std::string& filename) {
    const std::optional<http::Header> no_header;
    co_return co_await download(runtime, client, url, filename, no_header, "Failed to download mod");
}

Task<Result<std::string>> download_to_store(Runtime& runtime, http::Client& client, http::Request request,
                                            const std::string& filename, std::string status_failure) {
    auto file = std::make_shared<StoreFile>(filename);
    request.body_limit = http::download_size_limit;
    request.read_failure_body = false;
    request.sink = file;
    // The file is written on the client's network thread as the bytes come;
    // only the flush and rename of the finished file go to the blocking pool.
    auto response = co_await client.send(std::move(request));
    std::optional<Failure> failure;
    if (!response) {
        failure = response.failure();
    } else if (!response->success()) {
        failure = fail(std::move(status_failure));
    } else if (auto body = response->bytes(); !body) {
        failure = body.failure();
    }
    if (failure) {
        // Here, not whenever the transfer lets go of the file: the answer
        // comes only once nothing partial is left.
        file->abandon();
        co_return *failure;
    }
    auto finish = [file] { return file->finish(); };
    auto saved = co_await runtime.run_blocking(std::move(finish));
    if (!saved) co_return saved.failure();
    auto copied = co_await copy_mod_to_minecraft(runtime, filename);
    if (!copied) co_return copied.failure();
    co_return platform::path_text(*saved);
}

}  // namespace kestrovane
