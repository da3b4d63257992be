/*
 * Runs HTTP transfers for the program over libcurl. start prepares a transfer on the caller's
 * thread, queues it under a mutex and wakes a single network thread. That thread moves queued
 * transfers into the multi handle, drives them, and completes each finished transfer's done
 * object. A share handle lets easy handles reuse DNS answers, TLS sessions and open connections
 * behind per-kind locks. Destruction stops and joins the thread before any curl handle is freed.
 */
#include "http/client.hpp"

#include <curl/curl.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "http/shared_handle.hpp"
#include "http/transfer.hpp"

namespace kestrovane::http {

namespace {

// libcurl calls these around access to shared data. The user pointer is the Shared object
// registered as CURLSHOPT_USERDATA, and each curl_lock_data value selects its own entry in locks.
void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
    static_cast<Client::Shared*>(user)->locks[data].lock();
}

void unlock(CURL*, curl_lock_data data, void* user) { static_cast<Client::Shared*>(user)->locks[data].unlock(); }

}  // namespace

// One thread drives every transfer through the multi handle. Other threads
// only queue new transfers and wake it; the multi handle itself is touched by
// this thread alone.
struct Client::Network {
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> incoming;  // guarded by mutex
    bool stopping = false;                            // guarded by mutex
    std::map<CURL*, std::unique_ptr<Transfer>> running;
    std::thread thread;

    void run() {
        for (;;) {
            {
                std::lock_guard guard(mutex);
                // The flag is read under the same mutex the destructor sets it under, at the top
                // of every pass, so a wakeup after stopping ends the loop before more work is
                // taken.
                if (stopping) return;
                for (auto& transfer : incoming) {
                    CURL* easy = transfer->easy;
                    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
                        // A transfer the multi handle refuses is answered at once as out of
                        // memory, and is then destroyed by the clear below.
                        transfer->done->complete(finish_transfer(*transfer, CURLE_OUT_OF_MEMORY));
                        continue;
                    }
                    running.emplace(easy, std::move(transfer));
                }
                incoming.clear();
            }
            int still_running = 0;
            curl_multi_perform(multi, &still_running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                CURL* easy = message->easy_handle;
                CURLcode code = message->data.result;
                // The transfer is taken out of the map before its handle is removed; a handle that
                // is not in the map is skipped.
                auto node = running.extract(easy);
                curl_multi_remove_handle(multi, easy);
                if (node.empty()) continue;
                Transfer& transfer = *node.mapped();
                transfer.done->complete(finish_transfer(transfer, code));
            }
            // Sleeps until a socket is ready, a wakeup from start or the destructor arrives, or
            // one second passes.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
};

Client::Client(ClientOptions options)
    : options_(options), shared_(std::make_unique<Shared>()), network_(std::make_unique<Network>()) {
    shared_->handle = curl_share_init();
    // Exceptions thrown here are turned into failures by make_client.
    if (shared_->handle == nullptr) throw std::runtime_error("cannot create the connection cache");
    curl_share_setopt(shared_->handle, CURLSHOPT_LOCKFUNC, lock);
    curl_share_setopt(shared_->handle, CURLSHOPT_UNLOCKFUNC, unlock);
    curl_share_setopt(shared_->handle, CURLSHOPT_USERDATA, shared_.get());
    curl_share_setopt(shared_->handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(shared_->handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(shared_->handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);

    network_->multi = curl_multi_init();
    if (network_->multi == nullptr) {
        throw std::runtime_error("cannot create the transfer engine");
    }
    // By default idle connections are cut to four per running transfer, so a
    // burst of searches would reconnect after every quiet moment.
    curl_multi_setopt(network_->multi, CURLMOPT_MAXCONNECTS, options.max_idle_connections);
    try {
        // If the thread cannot start, the multi handle is freed before rethrowing; shared_ and
        // network_ are released as the stack unwinds.
        network_->thread = std::thread([network = network_.get()] { network->run(); });
    } catch (...) {
        curl_multi_cleanup(network_->multi);
        throw;
    }
}

Client::~Client() {
    {
        std::lock_guard guard(network_->mutex);
        // The flag is set under the mutex before the wakeup, so the thread either sees it at the
        // top of its loop or is woken out of poll and then sees it.
        network_->stopping = true;
    }
    curl_multi_wakeup(network_->multi);
    // The thread is joined before running is touched, because only the network thread works on the
    // multi handle while it runs.
    network_->thread.join();
    // Transfers still under way are dropped with their waiting tasks.
    for (auto& [easy, transfer] : network_->running) curl_multi_remove_handle(network_->multi, easy);
    network_->running.clear();
    network_->incoming.clear();
    curl_multi_cleanup(network_->multi);
    // The share handle goes last, with the idle easy handles (~Shared).
}

void Client::start(Request request, std::unique_ptr<Completion> done) {
    // A request that fails preparation is answered at once, without reaching the network thread.
    auto transfer = prepare_transfer(std::move(request), options_, *shared_);
    if (!transfer) {
        done->complete(transfer.failure());
        return;
    }
    (*transfer)->done = std::move(done);
    {
        std::lock_guard guard(network_->mutex);
        // done is attached before queueing, because the network thread may complete the transfer
        // as soon as it picks it up.
        network_->incoming.push_back(std::move(*transfer));
    }
    curl_multi_wakeup(network_->multi);
}

Result<std::shared_ptr<Client>> make_client(ClientOptions options) {
    // A function-local static runs curl_global_init once, thread-safely, on the first call. A
    // failed code is kept, so every later call fails with the same text.
    static const CURLcode global = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (global != CURLE_OK) return fail(curl_easy_strerror(global));
    try {
        // Constructor exceptions, such as a failure to create the share or multi handle, become
        // failures.
        return std::make_shared<Client>(options);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

}  // namespace kestrovane::http
