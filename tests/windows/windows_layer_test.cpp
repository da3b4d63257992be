// The Windows platform layer on the real system: the environment in UTF-16,
// the mod store's path text, the system data protection, the atomic write,
// and the game's command line arriving intact in a started program.
#include <winsock2.h>  // before windows.h, as Asio's headers require
#include <windows.h>
#include <wincrypt.h>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "base/base64.hpp"
#include "commands/oauth/stored_account.hpp"
#include "json/record.hpp"
#include "platform/data_protection.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "platform/process.hpp"
#include "platform/utf8.hpp"
#include "support/file_wait.hpp"
#include "support/invoke.hpp"
#include "support/temp_dir.hpp"
#include "windows/support/stand_in_java.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::invoke;
using kestrovane::testing::read_file;
using kestrovane::testing::TempDir;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

// Sets a variable to raw UTF-16, which need not be valid Unicode, for one scope.
class WideEnv {
public:
    WideEnv(const wchar_t* name, const wchar_t* value) : name_(name) {
        DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
        if (size > 0) {
            old_.resize(size);
            old_.resize(GetEnvironmentVariableW(name, old_.data(), size));
            had_old_ = true;
        }
        SetEnvironmentVariableW(name, value);
    }
    ~WideEnv() { SetEnvironmentVariableW(name_, had_old_ ? old_.c_str() : nullptr); }

private:
    const wchar_t* name_;
    std::wstring old_;
    bool had_old_ = false;
};

std::string text(const fs::path& path) { return platform::path_text(path); }

TEST(WindowsEnvironment, AppDataIsReadAsUnicode) {
    WideEnv appdata(L"APPDATA", L"C:\\Users\\Zo\u00eb \u4e16\u754c\\AppData\\Roaming");
    EXPECT_EQ(platform::env_text("APPDATA"), "C:\\Users\\Zo\xC3\xAB \xE4\xB8\x96\xE7\x95\x8C\\AppData\\Roaming");
    auto answer = invoke("detect_minecraft_dir");
    ASSERT_TRUE(answer.ok) << answer.text();
    EXPECT_EQ(answer.text(), "C:\\Users\\Zo\xC3\xAB \xE4\xB8\x96\xE7\x95\x8C\\AppData\\Roaming\\.minecraft");
}

TEST(WindowsEnvironment, AppDataWithALoneSurrogateIsNotSet) {
    for (const wchar_t* value : {L"C:\\Users\\\xD800x", L"C:\\Users\\x\xDC00", L"\xD83D"}) {
        WideEnv appdata(L"APPDATA", value);
        EXPECT_EQ(platform::env_text("APPDATA"), std::nullopt);
        auto answer = invoke("detect_minecraft_dir");
        EXPECT_FALSE(answer.ok);
        EXPECT_EQ(answer.text(), "APPDATA not set");
    }
}

TEST(WindowsFolders, ModStorePathTextHoldsTheForwardSlashAsWritten) {
    auto config = platform::config_dir();
    ASSERT_TRUE(config);
    fs::path stored = platform::mod_store_dir(*config) / "m.jar";
    EXPECT_EQ(text(stored), text(*config) + "\\Kestrovane/mods\\m.jar");

    ASSERT_TRUE(platform::create_dir_all(platform::mod_store_dir(*config)));
    ASSERT_TRUE(platform::write_file(stored, "bytes"));
    EXPECT_EQ(read_file(*config / "Kestrovane" / "mods" / "m.jar"), "bytes") << "the folder mods in the app data directory";
    EXPECT_TRUE(platform::remove_file(stored));
}

TEST(WindowsDataProtection, StoredAccountIsSealedForThisUserAndReadBack) {
    ASSERT_TRUE(save_profile({"Player", "0af3-uuid", "secret-token"}));
    auto config = platform::config_dir();
    ASSERT_TRUE(config);
    auto stored = json::parse(read_file(platform::app_data_dir(*config) / "minecraft_token.json"));
    ASSERT_TRUE(stored);
    std::string sealed_text = (*stored)["access_token"].get<std::string>();
    EXPECT_EQ(sealed_text.find("secret-token"), std::string::npos);
    auto sealed = from_base64(sealed_text);
    ASSERT_TRUE(sealed) << "standard base64";
    EXPECT_EQ(platform::unprotect_for_user(*sealed).value(), "secret-token");

    auto loaded = load_profile();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->access_token, "secret-token");
    EXPECT_TRUE(logout_mc_profile());
}

TEST(WindowsDataProtection, TokenSealedUnderAnotherKeyIsTakenAsItStands) {
    // Sealed with extra entropy, which this program never supplies: the
    // system refuses to open it, as it would another user's.
    std::string clear = "other-token";
    DATA_BLOB in{static_cast<DWORD>(clear.size()), reinterpret_cast<BYTE*>(clear.data())};
    std::string entropy = "another key";
    DATA_BLOB extra{static_cast<DWORD>(entropy.size()), reinterpret_cast<BYTE*>(entropy.data())};
    DATA_BLOB out{};
    ASSERT_TRUE(CryptProtectData(&in, nullptr, &extra, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out));
    std::string foreign = to_base64(std::string_view(reinterpret_cast<const char*>(out.pbData), out.cbData));
    LocalFree(out.pbData);

    EXPECT_FALSE(platform::unprotect_for_user(*from_base64(foreign)));
    EXPECT_EQ(recover_token(foreign), foreign);
    EXPECT_EQ(recover_token("clear-token"), "clear-token");
}

TEST(WindowsFiles, InterruptedAtomicWriteKeepsTheOldFile) {
    TempDir dir;
    fs::path target = dir / "minecraft_token.json";
    write_file(target, "old account");
    fs::path source = dir / "new.jar";
    write_file(source, "new bytes");
    {
        // Another program holds the file open without letting it be replaced:
        // the write gets as far as its temporary file and fails at the rename.
        HANDLE holder = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        auto written = platform::write_file_atomically(target, "new account");
        auto copied = platform::copy_file_atomically(source, target);
        CloseHandle(holder);
        EXPECT_FALSE(written);
        EXPECT_FALSE(copied);
        EXPECT_NE(written.error().find("(os error "), std::string::npos) << written.error();
    }
    EXPECT_EQ(read_file(target), "old account");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(text(entry.path().filename()));
    EXPECT_EQ(names.size(), 2u) << "no temporary file left behind";

    ASSERT_TRUE(platform::write_file_atomically(target, "new account"));
    EXPECT_EQ(read_file(target), "new account");
}

TEST(WindowsFiles, FailuresCarryTheSystemsSentence) {
    TempDir dir;
    auto missing = platform::read_file(dir / "absent.jar");
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().ends_with("(os error 2)")) << missing.error();
    EXPECT_EQ(platform::os_error_text(ENOENT), missing.error());
}

TEST(WindowsFiles, OwnFilesAreReadOnlyWhenTheyAreSmallFilesOnDisk) {
    TempDir dir;
    fs::path token = dir / "minecraft_token.json";
    write_file(token, "{}");
    EXPECT_EQ(*platform::read_own_file(token, 2), "{}");
    EXPECT_EQ(platform::read_own_file(token, 1).error(), "The file is larger than 1 bytes");
    // A device never ends and a folder is no file: both are refused at once.
    EXPECT_EQ(platform::read_own_file(L"\\\\.\\NUL", 1024).error(), platform::not_a_regular_file);
    EXPECT_FALSE(platform::read_own_file(dir.path(), 1024));
}

TEST(WindowsFiles, APipeOrADeviceIsNoSourceToCopy) {
    TempDir dir;
    // A pipe with a server waiting for a client: read, it would wait for ever.
    const std::wstring pipe = L"\\\\.\\pipe\\kestrovane-copy-" + std::to_wstring(GetCurrentProcessId());
    HANDLE server = CreateNamedPipeW(pipe.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0,
                                     nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    for (const std::wstring& source : {pipe, std::wstring(L"\\\\.\\NUL")}) {
        auto copied = platform::copy_file_atomically(source, dir / "mod.jar");
        ASSERT_FALSE(copied) << text(source);
        EXPECT_EQ(copied.error(), platform::not_a_regular_file) << text(source);
    }
    CloseHandle(server);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 0) << "nothing written";
}

TEST(WindowsFiles, APathHoldingANulNeverReachesTheSystem) {
    TempDir dir;
    write_file(dir / "evil", "kept");
    fs::path cut = dir.path() / std::wstring(L"evil\0.jar", 9);
    EXPECT_FALSE(platform::exists(cut));
    EXPECT_EQ(platform::read_file(cut).error(), platform::nul_in_path);
    EXPECT_EQ(platform::remove_file(cut).error(), platform::nul_in_path);
    EXPECT_EQ(platform::write_file_atomically(cut, "x").error(), platform::nul_in_path);
    EXPECT_EQ(read_file(dir / "evil"), "kept");
}

// The launch of a stand-in Java through the command harness: every argument,
// with spaces, quotes and trailing backslashes in it, must arrive as it was.
class WindowsLaunch : public ::testing::Test {
protected:
    void TearDown() override { (void)logout_mc_profile(); }

    // A game directory with a Fabric loader and its one library.
    static void write_game(const fs::path& mc) {
        write_file(mc / "versions" / loader / (loader + ".json"),
                   R"({"id":")" + loader + R"(","mainClass":"net.fabricmc.loader.impl.launch.knot.KnotClient",)"
                   R"("libraries":[{"name":"org.ow2.asm:asm:9.7.1"}]})");
        write_file(mc / "libraries/org/ow2/asm/asm/9.7.1/asm-9.7.1.jar", "jar");
    }

    // The stand-in leaves its records in the game directory once it has run.
    static std::string wait_for_record(const fs::path& record) {
        return kestrovane::testing::wait_for_file(record) ? read_file(record) : "(never written)";
    }

    static inline const std::string loader = "fabric-loader-0.16.10-1.21.4";
    kestrovane::testing::StandInJava java_{"stand-in-java.exe"};
};

TEST_F(WindowsLaunch, EveryArgumentArrivesIntact) {
    TempDir player;
    const fs::path folder = player.path() / platform::path_from_utf8("Player One \xC3\xA9");
    const fs::path appdata = folder.native() + L"\\";  // ends in a backslash
    const fs::path mc = folder / ".minecraft";
    write_game(mc);
    const MinecraftProfile account{R"(Pla "yer" \"One\)", "uuid with space\\", "token\\\\"};
    ASSERT_TRUE(save_profile(account));

    WideEnv env(L"APPDATA", appdata.c_str());
    auto ran = platform::run_to_completion(KESTROVANE_INVOKE, {"launch_minecraft"});
    ASSERT_TRUE(ran) << ran.error();
    EXPECT_EQ(ran->exit_code, 0) << ran->out << ran->err;
    EXPECT_EQ(ran->out, "\"Minecraft launched successfully\"\r\n") << "a text-mode line of the console";

    std::vector<std::string> args;
    std::string recorded = wait_for_record(mc / "stand-in-java.args");
    ASSERT_NE(recorded, "(never written)") << "the stand-in ran in the game directory";
    for (std::size_t start = 0, end; (end = recorded.find('\0', start)) != std::string::npos; start = end + 1) {
        args.push_back(recorded.substr(start, end - start));
    }
    const std::string mc_text = text(mc);
    EXPECT_EQ(args, (std::vector<std::string>{
                        "-Djava.library.path=" + mc_text + "\\versions\\" + loader + "\\natives",
                        "-cp",
                        mc_text + "\\libraries\\org/ow2/asm/asm/9.7.1/asm-9.7.1.jar",
                        "net.fabricmc.loader.impl.launch.knot.KnotClient",
                        "--username", account.username,
                        "--uuid", account.uuid,
                        "--accessToken", account.access_token,
                        "--userType", "msa",
                        "--versionType", "release",
                        "--gameDir", mc_text,
                    }));
}

// Runs the harness with the given console flag and waits for it to end:
// DETACHED_PROCESS gives it no console at all, as the desktop program runs;
// CREATE_NEW_CONSOLE one of its own, as a console window started by hand
// would. The arguments hold no blank.
int run_harness_with(DWORD console, const std::vector<std::string>& args) {
    std::wstring line = L"\"" + platform::path_from_utf8(KESTROVANE_INVOKE).native() + L"\"";
    for (const std::string& arg : args) line += L" " + platform::path_from_utf8(arg).native();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, console, nullptr, nullptr, &startup, &info)) {
        return -1;
    }
    WaitForSingleObject(info.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return static_cast<int>(code);
}

TEST_F(WindowsLaunch, TheGameHasNoConsoleWindowAndSharesNoConsoleWithItsStarter) {
    TempDir player;
    const fs::path mc = player.path() / ".minecraft";
    write_game(mc);
    WideEnv env(L"APPDATA", player.path().c_str());
    struct Case {
        const char* starter;
        std::function<int()> launch;
    };
    const Case cases[] = {
        {"from a console", [] { return run_harness_with(CREATE_NEW_CONSOLE, {"launch_minecraft"}); }},
        {"with no console", [] { return run_harness_with(DETACHED_PROCESS, {"launch_minecraft"}); }},
    };
    for (const Case& c : cases) {
        std::error_code ignored;
        fs::remove(mc / "stand-in-java.console", ignored);
        fs::remove(mc / "stand-in-java.args", ignored);
        EXPECT_EQ(c.launch(), 0) << c.starter;
        (void)wait_for_record(mc / "stand-in-java.args");
        std::istringstream record(read_file(mc / "stand-in-java.console"));
        std::string window, own, attached;
        std::getline(record, window);
        std::getline(record, own);
        std::getline(record, attached);
        EXPECT_EQ(window, "window 0") << c.starter << ": " << attached << " besides " << own;
        // The game's console, if any, is its own: no process of the starter's is on it.
        EXPECT_TRUE(attached == own || attached == "none") << c.starter << ": " << attached << " besides " << own;
    }
}

}  // namespace
