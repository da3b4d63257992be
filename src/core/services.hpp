// Everything the shell supplies to commands beside their JSON arguments.
#pragma once

#include <memory>

#include "core/app_handle.hpp"
#include "core/runtime.hpp"
#include "core/settings.hpp"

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
