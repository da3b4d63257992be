// The mod commands through the built harness on the Windows file system:
// read-only files, names the system would store under another name, a pipe
// or a device as the source, and names outside ASCII in the arguments.
#include <winsock2.h>  // before windows.h, as Asio's headers require
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "json/record.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "platform/utf8.hpp"
#include "support/program.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::read_file;
using kestrovane::testing::run_harness;
using kestrovane::testing::ScopedEnv;
using kestrovane::testing::TempDir;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

std::string text(const fs::path& path) { return platform::path_text(path); }

// Collects each entry's native wide name, so tests compare names exactly as stored, including case
// and characters outside ASCII.
std::set<std::wstring> names_in(const fs::path& folder) {
    std::set<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().native());
    return names;
}

// Attributes that cannot be read count as not read-only, so a missing file also answers false.
bool is_read_only(const fs::path& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// Replaces every attribute with read-only alone. A failed ASSERT here returns from this helper
// only, not from the calling test.
void make_read_only(const fs::path& path) { ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY)); }

// Wine keeps the attribute as the file's write permission, which a process of
// root ignores: run as root, nothing is refused for it.
bool read_only_is_enforced(const fs::path& folder) {
    // Marks a throwaway file read-only, tries to open it for writing, then clears the attribute
    // and deletes it, so the folder is left as it was.
    const fs::path probe = folder / "read-only probe";
    write_file(probe, "probe");
    SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_READONLY);
    // Opening an existing file for writing fails only if the attribute is honoured.
    HANDLE writer = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    bool refused = writer == INVALID_HANDLE_VALUE;
    if (!refused) CloseHandle(writer);
    // The attribute is cleared first because DeleteFileW refuses a read-only file where read-only
    // is enforced.
    SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(probe.c_str());
    return refused;
}

// Each test gets a fresh APPDATA under a temporary root, but the mod store is found through the
// program's config folder, so every store file a test places is recorded in `stored` for TearDown.
class ModFiles : public ::testing::Test {
protected:
    void TearDown() override {
        // The mod store lies in the prefix's own profile, shared by every test.
        for (const fs::path& file : stored) {
            // Read-only is cleared before removal, which it could refuse. Errors are ignored, so a
            // recorded file the test never wrote does no harm.
            SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
            std::error_code ignored;
            fs::remove(file, ignored);
        }
    }

    // The args are serialised to JSON text and passed as the harness's second argument.
    kestrovane::testing::ProgramRun harness(const std::string& command, const json::Value& args) {
        return run_harness({command, json::to_text(args)});
    }

    // Records the path before returning it, so TearDown removes the file even if the test stops
    // partway.
    fs::path in_store(const std::string& name) {
        stored.push_back(store / platform::path_from_utf8(name));
        return stored.back();
    }

    TempDir root;
    fs::path appdata = root.path() / "Roaming";
    fs::path mods = appdata / ".minecraft" / "mods";
    // Built with the program's own helpers, so the test and the harness agree on where the store
    // is.
    fs::path store = platform::mod_store_dir(platform::config_dir().value());
    std::vector<fs::path> stored;
    ScopedEnv appdata_env{"APPDATA", appdata};
};

TEST_F(ModFiles, AReadOnlySourceIsInstalledAsAnOrdinaryFileAndNoTemporaryFileIsLeft) {
    const fs::path source = root.path() / "picked" / "ro.jar";
    write_file(source, "read-only bytes");
    make_read_only(source);

    auto installed = harness("install_mod", {{"sourcePath", text(source)}, {"modFilename", "ro.jar"}});
    EXPECT_EQ(installed.status, 0) << installed.output;
    EXPECT_EQ(names_in(mods), std::set<std::wstring>{L"ro.jar"});
    EXPECT_EQ(read_file(mods / "ro.jar"), "read-only bytes");
    // The installed copy must be writable even though the source is read-only.
    EXPECT_FALSE(is_read_only(mods / "ro.jar")) << "the installed mod is writable";
    EXPECT_TRUE(is_read_only(source)) << "the source keeps its attributes";
    SetFileAttributesW(source.c_str(), FILE_ATTRIBUTE_NORMAL);  // so that the folder can go

    // The same copy carries the mod store's files into the game.
    const fs::path kept = in_store("ro-store.jar");
    write_file(kept, "store bytes");
    make_read_only(kept);
    ASSERT_TRUE(platform::copy_file_atomically(kept, mods / "ro-store.jar"));
    EXPECT_FALSE(is_read_only(mods / "ro-store.jar"));
}

TEST_F(ModFiles, AReadOnlyModIsRemovedToggledOverAndReplacedWhenAskedTo) {
    // Without enforcement, every step below would pass without testing anything about read-only
    // files, so the test is skipped.
    if (!read_only_is_enforced(root.path())) {
        GTEST_SKIP() << "Wine enforces the read-only attribute only for a user that is not root, and this run is root";
    }
    write_file(mods / "ro.jar", "game copy");
    make_read_only(mods / "ro.jar");
    const fs::path kept = in_store("ro.jar");
    write_file(kept, "store copy");
    make_read_only(kept);
    // The uninstall removes both the game's copy and the store's copy of the same name, and both
    // are read-only.
    auto removed = harness("uninstall_mod", {{"modFilename", "ro.jar"}});
    EXPECT_EQ(removed.status, 0) << removed.output;
    EXPECT_FALSE(platform::exists(mods / "ro.jar"));
    EXPECT_FALSE(platform::exists(kept));

    // A toggle replaces a read-only file of the new name.
    write_file(mods / "a.jar", "enabled");
    write_file(mods / "a.jar.disabled", "stale");
    make_read_only(mods / "a.jar.disabled");
    auto toggled = harness("toggle_mod", {{"modFilename", "a.jar"}});
    // The toggle answers with the new name as a JSON string.
    EXPECT_EQ(toggled.output, "\"a.jar.disabled\"\n");
    EXPECT_EQ(read_file(mods / "a.jar.disabled"), "enabled");

    // So does the rename of a profile switch.
    write_file(mods / "b.jar", "b");
    write_file(mods / "b.jar.disabled", "stale");
    make_read_only(mods / "b.jar.disabled");
    ASSERT_TRUE(platform::rename(mods / "b.jar", mods / "b.jar.disabled"));
    EXPECT_EQ(read_file(mods / "b.jar.disabled"), "b");

    // A removal refused for another reason leaves the attribute as it was.
    write_file(mods / "held.jar", "held");
    make_read_only(mods / "held.jar");
    // Opened without FILE_SHARE_DELETE, so this handle makes the removal fail with a sharing
    // conflict rather than because of the attribute.
    HANDLE holder = CreateFileW((mods / "held.jar").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(platform::remove_file(mods / "held.jar"));
    CloseHandle(holder);
    EXPECT_TRUE(is_read_only(mods / "held.jar"));
    // Cleared so that TempDir can remove the folder.
    SetFileAttributesW((mods / "held.jar").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(ModFiles, ANameTheSystemWouldStoreUnderAnotherIsRefusedAndTheModKept) {
    write_file(mods / "mod.jar", "the player's mod");
    write_file(mods / "sp.jar", "another mod");
    const fs::path source = root.path() / "new.jar";
    write_file(source, "replacement");
    struct Case {
        std::string command;
        json::Value args;
    };
    // Windows path rules drop a trailing dot or blank, so "mod.jar." and "sp.jar " would reach the
    // existing mod.jar and sp.jar. Each command must refuse such a name.
    const Case cases[] = {
        {"install_mod", {{"sourcePath", text(source)}, {"modFilename", "mod.jar."}}},
        {"install_mod", {{"sourcePath", text(source)}, {"modFilename", "sp.jar "}}},
        {"uninstall_mod", {{"modFilename", "mod.jar."}}},
        {"toggle_mod", {{"modFilename", "sp.jar "}}},
    };
    for (const Case& c : cases) {
        auto run = harness(c.command, c.args);
        EXPECT_EQ(run.status, 1) << c.command << " " << json::to_text(c.args);
        EXPECT_EQ(run.output, "Invalid mod filename\n") << c.command << " " << json::to_text(c.args);
    }
    // Only the two original files remain, with their contents unchanged, so no command wrote,
    // renamed or removed anything.
    EXPECT_EQ(names_in(mods), (std::set<std::wstring>{L"mod.jar", L"sp.jar"}));
    EXPECT_EQ(read_file(mods / "mod.jar"), "the player's mod");
    EXPECT_EQ(read_file(mods / "sp.jar"), "another mod");
}

TEST_F(ModFiles, APipeOrADeviceAsTheSourceIsRefusedAtOnceAndNothingIsWritten) {
    // A pipe with a server waiting for a client: read, it would wait for ever.
    const std::wstring pipe = L"\\\\.\\pipe\\kestrovane-install-" + std::to_wstring(GetCurrentProcessId());
    // There is one instance, outbound and blocking. The server never writes, so a reader that
    // opened it would wait for data that never comes.
    HANDLE server = CreateNamedPipeW(pipe.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0,
                                     nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    // The second source is the NUL device. Both sources must be refused as not regular files.
    for (const std::wstring& source : {pipe, std::wstring(L"\\\\.\\NUL")}) {
        auto run = harness("install_mod", {{"sourcePath", text(source)}, {"modFilename", "m.jar"}});
        EXPECT_EQ(run.status, 1) << text(source);
        // The rejection gives the source path as it was passed, followed by the reason.
        EXPECT_EQ(run.output, text(source) + ": Not a regular file\n");
    }
    CloseHandle(server);
    EXPECT_TRUE(names_in(mods).empty()) << "nothing written";
}

TEST_F(ModFiles, ANameOutsideAsciiArrivesThroughTheHarnessArguments) {
    const std::string name = "Ünïcode-源 mod.jar";
    // path_from_utf8 turns the UTF-8 name into the wide name the file system stores.
    write_file(mods / platform::path_from_utf8(name), "mod");
    // The name passes through the harness command line inside the JSON argument. The reply echoes
    // it in UTF-8 with ".disabled" appended.
    auto toggled = harness("toggle_mod", {{"modFilename", name}});
    EXPECT_EQ(toggled.status, 0) << toggled.output;
    EXPECT_EQ(toggled.output, "\"" + name + ".disabled\"\n");
    // The comparison uses a wide literal, so a name mangled on the way in or out would show up as
    // a different entry.
    EXPECT_EQ(names_in(mods), std::set<std::wstring>{L"Ünïcode-源 mod.jar.disabled"});
}

}  // namespace
