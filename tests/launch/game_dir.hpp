// A game directory in a temporary folder, built from real version files.
#pragma once

#include <filesystem>
#include <future>
#include <string>
#include <string_view>

#include "commands/minecraft/version_json.hpp"
#include "core/runtime.hpp"
#include "support/config_dir.hpp"
#include "support/file_time.hpp"
#include "support/temp_dir.hpp"

namespace kestrovane::testing {

inline std::string fixture(std::string_view name) {
    return read_file(std::filesystem::path(KESTROVANE_FIXTURES_DIR) / name);
}

// The Maven layout a library without an artifact path lies at.
inline std::string maven_path(const std::string& name) {
    auto first = name.find(':'), second = name.find(':', first + 1);
    auto third = name.find(':', second + 1);
    std::string group = name.substr(0, first);
    for (char& c : group) c = c == '.' ? '/' : c;
    std::string artifact = name.substr(first + 1, second - first - 1);
    std::string version = name.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
    return group + "/" + artifact + "/" + version + "/" + artifact + "-" + version + ".jar";
}

inline std::string library_relative_path(const Library& library) {
    if (library.downloads && library.downloads->artifact) return library.downloads->artifact->path;
    return maven_path(library.name);
}

// Writes versions/<id>/<id>.json and an empty file at every library path of
// it, whatever its rules say.
inline void install_version(const std::filesystem::path& mc, const std::string& id, const std::string& json) {
    write_file(mc / "versions" / id / (id + ".json"), json);
    auto version = read_version_json(json);
    if (!version) return;
    for (const Library& library : version->libraries) {
        write_file(mc / "libraries" / library_relative_path(library), "");
    }
}

// A game directory at <temp>/.minecraft, with APPDATA pointing at it for the
// test's lifetime and a configuration folder of its own.
struct GameDir {
    TempDir temp;
    std::filesystem::path mc = temp / ".minecraft";
    std::filesystem::path config = temp / "config";
    ScopedEnv appdata{"APPDATA", temp.path()};
    ScopedConfigDir config_dir{config};

    // The real 1.21.4 game and its Fabric loader 0.16.10, with the game jar.
    void install_real_fabric() {
        install_version(mc, "fabric-loader-0.16.10-1.21.4", fixture("fabric-loader-0.16.10-1.21.4.json"));
        install_version(mc, "1.21.4", fixture("vanilla-1.21.4.json"));
        write_file(mc / "versions/1.21.4/1.21.4.jar", "");
    }
};

}  // namespace kestrovane::testing

namespace kestrovane::testing {

// Runs one task on the runtime's workers and waits for its value.
template <class T>
T run_task(Runtime& runtime, Task<T> task) {
    std::promise<T> done;
    auto future = done.get_future();
    auto body = [](Task<T> inner, std::promise<T>& out) -> Task<void> { out.set_value(co_await std::move(inner)); };
    runtime.spawn(body(std::move(task), done));
    return future.get();
}

}  // namespace kestrovane::testing
