// Everything the shell supplies to commands beside their JSON arguments.
#pragma once

#include <memory>

#include "lib/app_handle.hpp"
#include "lib/runtime.hpp"
#include "lib/settings.hpp"

namespace kestrovane {

namespace http {
class Client;
}

struct Services {
    Runtime& runtime;
    std::shared_ptr<http::Client> http;
    AppHandle app;
    Settings settings;
};

}  // namespace kestrovane
