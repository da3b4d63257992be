// kestrovane-invoke COMMAND [JSON-ARGS]
//
// Runs one invocation through the application's own router and argument
// reading, prints the JSON answer and exits 0, or prints the rejection text
// and exits 1. Like the program, it first clears away the temporary files
// that an earlier run cut off by the system left behind. It supplies what the
// shell would: the runtime, the folder that holds this executable as the
// resource folder (so the preset files come from build/resources) and the
// service settings, which only this harness lets tests override from the
// environment.
#include <cstdio>
#include <cstdlib>
#include <future>
#include <iostream>
#include <string>
#include <vector>

#include "commands/minecraft/leftover_files.hpp"
#include "core/router.hpp"
#include "core/services.hpp"
#include "http/client.hpp"
#include "json/record.hpp"
#include "platform/arguments.hpp"
#include "platform/executable.hpp"

namespace {

using namespace kestrovane;

void override_from_env(std::string& setting, const char* variable) {
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') setting = value;
}

Settings test_settings() {
    Settings settings = compiled_settings();
    override_from_env(settings.modrinth_api_base, "KESTROVANE_MODRINTH_API_BASE");
    override_from_env(settings.marketplace_base, "KESTROVANE_MARKETPLACE_BASE");
    return settings;
}

}  // namespace

int main(int argc, char** argv) {
    // In UTF-8 whatever the system's code page: names in the JSON arguments
    // are any Unicode text.
    const std::vector<std::string> arguments = platform::program_arguments(argc, argv);
    if (arguments.size() < 2 || arguments.size() > 3) {
        std::fprintf(stderr, "usage: %s COMMAND [JSON-ARGS]\n", argv[0]);
        return 2;
    }
    json::Value args = json::Value::object();
    if (arguments.size() == 3) {
        auto parsed = json::parse(arguments[2]);
        if (!parsed) {
            std::fprintf(stderr, "kestrovane-invoke: arguments are not JSON: %s\n", parsed.error().c_str());
            return 2;
        }
        args = std::move(*parsed);
    }

    // As the program does when it starts.
    remove_leftover_temporaries();

    Runtime runtime;
    AppHandle app;
    app.resource_dir = [] { return platform::executable_dir(); };
    auto http = http::make_client();
    if (!http) {
        std::fprintf(stderr, "Failed to create HTTP client: %s\n", http.error().c_str());
        return 101;
    }
    Services services{runtime, std::move(*http), app, test_settings()};

    std::promise<Answer> answered;
    auto future = answered.get_future();
    Invocation invocation{arguments[1], std::move(args), false,
                          Responder([&answered](Answer answer) { answered.set_value(std::move(answer)); })};
    dispatch(std::move(invocation), services);

    Answer answer = future.get();
    if (answer.ok) {
        std::cout << answer.json << '\n';
        return 0;
    }
    // A rejection is a JSON string; print the text itself.
    auto text = json::parse(answer.json);
    std::cout << (text && text->is_string() ? text->get<std::string>() : answer.json) << '\n';
    return 1;
}
