// The inside of the shared client, for the request code.
#pragma once

#include <curl/curl.h>

#include <mutex>
#include <vector>

#include "http/client.hpp"

namespace kestrovane::http {

struct Client::Shared {
    CURLSH* handle = nullptr;
    std::mutex locks[CURL_LOCK_DATA_LAST];

    // Finished easy handles, reset, for the next requests: setting one up
    // afresh costs more than the rest of a request's own work.
    std::mutex idle_mutex;
    std::vector<CURL*> idle_easy;

    CURL* take_easy() {
        {
            std::lock_guard guard(idle_mutex);
            if (!idle_easy.empty()) {
                CURL* easy = idle_easy.back();
                idle_easy.pop_back();
                return easy;
            }
        }
        return curl_easy_init();
    }

    void give_back(CURL* easy) {
        curl_easy_reset(easy);  // also leaves the share handle
        std::lock_guard guard(idle_mutex);
        if (idle_easy.size() < 16) {
            idle_easy.push_back(easy);
        } else {
            curl_easy_cleanup(easy);
        }
    }

    ~Shared() {
        for (CURL* easy : idle_easy) curl_easy_cleanup(easy);
        if (handle != nullptr) curl_share_cleanup(handle);
    }
};

}  // namespace kestrovane::http
