// The inside of the shared client, for the request code.
#pragma once

#include <curl/curl.h>

#include <mutex>

#include "http/client.hpp"

namespace kestrovane::http {

struct Client::Shared {
    CURLSH* handle = nullptr;
    std::mutex locks[CURL_LOCK_DATA_LAST];
};

}  // namespace kestrovane::http
