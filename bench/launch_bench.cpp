// What a launch spends before starting Java: resolving the Fabric launch on
// the real 1.21.4 game and loader files and building the command line,
// against the floor of reading and parsing the two version files and reading
// the metadata of every library path once.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>

#include "commands/minecraft/fabric_launch.hpp"
#include "commands/minecraft/game_launch.hpp"
#include "commands/minecraft/version_json.hpp"
#include "platform/files.hpp"

namespace {

using namespace kestrovane;
namespace fs = std::filesystem;

// Reads a file's bytes unchanged, in binary mode, into one string.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes the bytes to the path after creating any missing parent folders; an empty string leaves
// an empty file.
void put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Turns a coordinate "group:artifact:version[:more]" into its repository path. For example,
// "a.b:c:1.0" has its colons at 3 and 5 and no third, so the group becomes "a/b", the artifact "c"
// and the version "1.0", giving "a/b/c/1.0/c-1.0.jar". Anything after a third colon is dropped.
std::string maven_path(const std::string& name) {
    auto first = name.find(':'), second = name.find(':', first + 1), third = name.find(':', second + 1);
    std::string group = name.substr(0, first);
    for (char& c : group) c = c == '.' ? '/' : c;
    std::string artifact = name.substr(first + 1, second - first - 1);
    std::string version = name.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
    return group + "/" + artifact + "/" + version + "/" + artifact + "-" + version + ".jar";
}

// The real game and loader, with an empty jar at every library path.
struct Fixture {
    // The .minecraft folder inside the temporary folder; the destructor removes its parent, the
    // whole mkdtemp folder.
    fs::path mc;
    fs::path loader_file, game_file;
    // Each empty library file made, then the game jar, in the order created; the floor reads the
    // metadata of every one.
    std::vector<fs::path> library_paths;

    Fixture() {
        // mkdtemp rewrites the trailing X's in place, so the string's own buffer is passed and
        // becomes the folder's name.
        std::string pattern = (fs::temp_directory_path() / "kestrovane-bench-XXXXXX").string();
        mc = fs::path(mkdtemp(pattern.data())) / ".minecraft";
        const fs::path fixtures = KESTROVANE_FIXTURES_DIR;
        loader_file = mc / "versions/fabric-loader-0.16.10-1.21.4/fabric-loader-0.16.10-1.21.4.json";
        game_file = mc / "versions/1.21.4/1.21.4.json";
        // Copies both version files into the game tree. For each library they list, it creates an
        // empty file at the library's download path or, when there is none, at the path derived
        // from its name.
        for (auto [file, source] : {std::pair{loader_file, "fabric-loader-0.16.10-1.21.4.json"},
                                    std::pair{game_file, "vanilla-1.21.4.json"}}) {
            std::string bytes = slurp(fixtures / source);
            put(file, bytes);
            auto version = read_version_json(bytes);
            for (const Library& library : version->libraries) {
                std::string relative = library.downloads && library.downloads->artifact
                                           ? library.downloads->artifact->path
                                           : maven_path(library.name);
                library_paths.push_back(mc / "libraries" / relative);
                put(library_paths.back(), "");
            }
        }
        // The game jar is not among the listed libraries, so it is made and added here for the
        // floor to read too.
        put(mc / "versions/1.21.4/1.21.4.jar", "");
        library_paths.push_back(mc / "versions/1.21.4/1.21.4.jar");
    }
    ~Fixture() { fs::remove_all(mc.parent_path()); }
};

// Built on first use and removed when the static is destroyed at program exit.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Runs the resolver as a task spawned on the runtime and blocks the calling thread until the task
// fills the promise. The promise lives on this frame, which outlasts the task's use of it because
// future.get waits for set_value.
Result<FabricLaunch> resolve(Runtime& runtime, const fs::path& mc) {
    std::promise<Result<FabricLaunch>> done;
    auto future = done.get_future();
    // The folder is taken by value so the coroutine frame keeps its own copy. The runtime and the
    // promise are references that stay valid for the wait above.
    auto body = [](Runtime& rt, fs::path dir, std::promise<Result<FabricLaunch>>& out) -> Task<void> {
        out.set_value(co_await resolve_fabric_launch(rt, dir, platform::host_launch_facts().os_name));
    };
    runtime.spawn(body(runtime, mc, done));
    return future.get();
}

void BM_ResolveAndCommandLine(benchmark::State& state) {
    Fixture& f = fixture();
    Runtime runtime(2, 2);
    const auto& facts = platform::host_launch_facts();
    // Fixed inputs: the Java path, the game folder, one natives folder and placeholder user
    // arguments. Only the resolution and the command line are redone each round.
    LaunchInputs inputs{"/usr/bin/java", f.mc, {f.mc / "natives"}, {"--username", "P", "--uuid", "U"}};
    std::size_t classpath = 0;
    for (auto _ : state) {
        auto launch = resolve(runtime, f.mc);
        // Ends the whole benchmark on the first failed resolution instead of timing more failed
        // rounds.
        if (!launch) {
            state.SkipWithError(launch.error().c_str());
            return;
        }
        auto command = build_game_command(inputs, *launch, facts);
        // Keeps the last round's classpath length for the counter, to set beside the floor's path
        // count.
        classpath = launch->classpath.size();
        benchmark::DoNotOptimize(command);
    }
    state.counters["classpath"] = static_cast<double>(classpath);
}

// The floor, once per round: read and parse both version files, then stat every library path and
// the game jar.
void BM_Floor(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        for (const fs::path* file : {&f.loader_file, &f.game_file}) {
            auto bytes = platform::read_text_file(*file);
            auto parsed = json::parse(*bytes);
            benchmark::DoNotOptimize(parsed);
        }
        for (const fs::path& path : f.library_paths) {
            struct stat st;
            benchmark::DoNotOptimize(::stat(path.c_str(), &st));
        }
    }
    state.counters["paths"] = static_cast<double>(f.library_paths.size());
}

BENCHMARK(BM_ResolveAndCommandLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Floor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
