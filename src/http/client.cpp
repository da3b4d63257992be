#include "http/client.hpp"

#include <curl/curl.h>

#include <mutex>
#include <stdexcept>

#include "http/shared_handle.hpp"

namespace kestrovane::http {

namespace {

void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
    static_cast<Client::Shared*>(user)->locks[data].lock();
}

void unlock(CURL*, curl_lock_data data, void* user) { static_cast<Client::Shared*>(user)->locks[data].unlock(); }

}  // namespace

Client::Client(ClientOptions options) : options_(options), shared_(std::make_unique<Shared>()) {
    shared_->handle = curl_share_init();
    if (shared_->handle == nullptr) throw std::runtime_error("cannot create the connection cache");
    curl_share_setopt(shared_->handle, CURLSHOPT_LOCKFUNC, lock);
    curl_share_setopt(shared_->handle, CURLSHOPT_UNLOCKFUNC, unlock);
    curl_share_setopt(shared_->handle, CURLSHOPT_USERDATA, shared_.get());
    curl_share_setopt(shared_->handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(shared_->handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(shared_->handle, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
}

Client::~Client() {
    if (shared_ && shared_->handle != nullptr) curl_share_cleanup(shared_->handle);
}

Result<std::shared_ptr<Client>> make_client(ClientOptions options) {
    static const CURLcode global = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (global != CURLE_OK) return fail(curl_easy_strerror(global));
    try {
        return std::make_shared<Client>(options);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

}  // namespace kestrovane::http
