// list_installed_mods on a mods folder of 2,000 files, beside the floor: listing
// the same folder and reading each entry's metadata with no other work.
#include <dirent.h>
#include <sys/stat.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "commands/minecraft/mods_folder.hpp"
#include "core/runtime.hpp"

namespace {

namespace fs = std::filesystem;

// A temporary game folder with 2,000 three-byte files in .minecraft/mods. Every fourth index (0,
// 4, 8, …) is named ".jar.disabled", giving 500 disabled and 1,500 enabled.
struct GameFolder {
    fs::path root;
    GameFolder() {
        std::string pattern = (fs::temp_directory_path() / "kestrovane-bench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        fs::path mods = root / ".minecraft" / "mods";
        fs::create_directories(mods);
        for (int i = 0; i < 2000; ++i) {
            std::string name = "mod-" + std::to_string(i) + (i % 4 == 0 ? ".jar.disabled" : ".jar");
            std::ofstream(mods / name) << "jar";
        }
        // Points APPDATA at the temporary root for the rest of the process. ListInstalledMods
        // hands the command no path, so this setting is what the command sees.
        setenv("APPDATA", root.c_str(), 1);
    }
    ~GameFolder() { fs::remove_all(root); }
};

// Created on first use by whichever benchmark runs first, and removed at program exit.
GameFolder& folder() {
    static GameFolder f;
    return f;
}

// The floor: readdir and stat on every entry, "." and ".." included, summing the sizes so the
// loop's work is kept.
void Floor_ReadDirAndStat(benchmark::State& state) {
    std::string mods = (folder().root / ".minecraft" / "mods").string();
    for (auto _ : state) {
        DIR* dir = opendir(mods.c_str());
        std::size_t total = 0;
        while (const dirent* entry = readdir(dir)) {
            struct stat st;
            std::string path = mods + "/" + entry->d_name;
            if (stat(path.c_str(), &st) == 0) total += static_cast<std::size_t>(st.st_size);
        }
        closedir(dir);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(Floor_ReadDirAndStat)->Unit(benchmark::kMicrosecond);

// The scan alone, on the calling thread: what the command adds beside the hop to the blocking pool.
void ScanModsFolder(benchmark::State& state) {
    fs::path mods = folder().root / ".minecraft" / "mods";
    for (auto _ : state) {
        auto listed = kestrovane::scan_mods_folder(mods);
        benchmark::DoNotOptimize(listed);
    }
}
BENCHMARK(ScanModsFolder)->Unit(benchmark::kMicrosecond);

void ListInstalledMods(benchmark::State& state) {
    // Called only for its side effects: the folder exists and APPDATA is set before the command
    // runs.
    folder();
    kestrovane::Runtime runtime(2, 2);
    for (auto _ : state) {
        std::promise<std::size_t> done;
        // The lambda captures by reference. done and runtime outlive the task because get below
        // waits for set_value. A failed listing reports 0.
        runtime.spawn([&]() -> kestrovane::Task<void> {
            auto mods = co_await kestrovane::list_installed_mods(runtime);
            done.set_value(mods ? mods->size() : 0);
        }());
        benchmark::DoNotOptimize(done.get_future().get());
    }
}
BENCHMARK(ListInstalledMods)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
