/*
 * Tests the stored account: save_profile, load_profile and the get_mc_profile and
 * logout_mc_profile commands. Each fixture test points the configuration folder at a fresh
 * temporary folder, so the account lands in its Kestrovane folder as minecraft_token.json. On
 * Linux the token is sealed with a 32-byte user.key beside it, and the tests that spoil that key
 * skip on Windows. The cases cover the round trip, replacement, failed protection or writes
 * keeping the old file, special files read without waiting, damaged files counting as signed out,
 * and a missing configuration folder.
 */
#include "commands/oauth/stored_account.hpp"

#include <gtest/gtest.h>

#include <set>

#include "core/router.hpp"
#include "platform/directory.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "support/config_dir.hpp"
#include "support/fifo.hpp"
#include "support/file_mode.hpp"
#include "support/file_size_limit.hpp"
#include "support/invoke.hpp"
#include "support/system.hpp"
#include "support/system_error_text.hpp"
#include "support/temp_dir.hpp"
#include "support/waiting_pipe.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::file_mode;
using kestrovane::testing::invoke;
using kestrovane::testing::on_windows;
using kestrovane::testing::read_file;
using kestrovane::testing::TempDir;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

// Members are built in declaration order, so the temporary folder exists before config_dir points
// at it. They are destroyed in reverse, so the override ends before the folder is removed.
class StoredAccount : public ::testing::Test {
protected:
    fs::path app_data() const { return config.path() / "Kestrovane"; }
    fs::path token_file() const { return app_data() / "minecraft_token.json"; }
    // Goes through the command router as a page would and returns the answer's JSON text, so
    // "null" means signed out.
    std::string profile_answer() {
        auto outcome = invoke("get_mc_profile");
        EXPECT_TRUE(outcome.ok);
        return json::to_text(outcome.value);
    }
    // Lists every name in the app data folder, so a temporary file left by a save shows up as an
    // extra entry against saved_entries().
    std::set<std::string> app_data_entries() {
        std::set<std::string> names;
        auto listed = platform::for_each_entry(app_data(), [&](const std::string& n) {
            names.insert(n);
            return true;
        });
        EXPECT_TRUE(listed);
        return names;
    }
    // What a save leaves in the app data directory: on Linux the key file
    // sits beside the account.
    std::set<std::string> saved_entries() const {
        if (on_windows()) return {"minecraft_token.json"};
        return {"minecraft_token.json", "user.key"};
    }

    TempDir config;
    kestrovane::testing::ScopedConfigDir config_dir{config.path()};
};

// The Linux data protection seals with a key file of this user's, beside the
// account; Windows seals with a key the system keeps.
constexpr const char* linux_key_file =
    "user.key is the Linux data protection's key file; on Windows the system keeps the key";

TEST_F(StoredAccount, RoundTripKeepsTheTokenProtected) {
    ASSERT_TRUE(save_profile({"Player", "0af3-uuid", "secret-token"}));

    // The file must already be in the form to_text produces, which means compact and without a
    // newline.
    const std::string text = read_file(token_file());
    auto stored = json::parse(text);
    ASSERT_TRUE(stored);
    EXPECT_EQ(text, json::to_text(*stored)) << "compact, no newline";
    EXPECT_EQ(text.find("secret-token"), std::string::npos);
    // The fields come in a fixed order, username, uuid, then access_token, and the token's value
    // is sealed rather than clear.
    EXPECT_EQ(text.rfind(R"({"username":"Player","uuid":"0af3-uuid","access_token":")", 0), 0u) << text;

    auto loaded = load_profile();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->username, "Player");
    EXPECT_EQ(loaded->uuid, "0af3-uuid");
    EXPECT_EQ(loaded->access_token, "secret-token");
    // The command answers only username and uuid; the token never reaches the page.
    EXPECT_EQ(profile_answer(), R"({"username":"Player","uuid":"0af3-uuid"})");
}

TEST_F(StoredAccount, TheKeyFileSealsTheTokenOnlyForThisUser) {
    if (on_windows()) GTEST_SKIP() << linux_key_file << " (its sealing is tested in tests/windows)";
    ASSERT_TRUE(save_profile({"Player", "0af3-uuid", "secret-token"}));
    // Standard base64 with padding over nonce, tag and the token's bytes.
    const std::string token = json::parse(read_file(token_file())).value()["access_token"].get<std::string>();
    // Worked size: a 24-byte nonce, a 16-byte tag and the 12 token bytes make 52 bytes. Padded
    // base64 takes 4 * ((52 + 2) / 3) = 4 * 18 = 72 characters.
    EXPECT_EQ(token.size(), 4 * ((24 + 16 + std::string("secret-token").size() + 2) / 3));
    EXPECT_EQ(file_mode(token_file()), 0600u);
    EXPECT_EQ(file_mode(app_data() / "user.key"), 0600u);
    EXPECT_EQ(fs::file_size(app_data() / "user.key"), 32u);
    EXPECT_EQ(load_profile()->access_token, "secret-token");

    // Under another key (another user's) the token no longer unprotects and
    // is taken as it stands.
    write_file(app_data() / "user.key", std::string(32, 'k'));
    // Under a wrong key unsealing fails, and load_profile returns the stored text unchanged
    // instead of failing.
    EXPECT_EQ(load_profile()->access_token, token);
}

TEST_F(StoredAccount, ASecondSignInReplacesTheFirstWholeAndLeavesNoTemporaryFiles) {
    ASSERT_TRUE(save_profile({"First", "1", "t1"}));
    ASSERT_TRUE(save_profile({"Second", "2", "t2"}));
    auto loaded = load_profile();
    ASSERT_TRUE(loaded);
    // One comparison checks all three fields: "Second" + "2" + "t2".
    EXPECT_EQ(loaded->username + loaded->uuid + loaded->access_token, "Second2t2");
    // Only the account (and the key on Linux) remain, so replacing the file left nothing temporary
    // behind.
    EXPECT_EQ(app_data_entries(), saved_entries());
}

TEST_F(StoredAccount, AFailedProtectionLeavesTheStoredAccountAsItWas) {
    if (on_windows()) GTEST_SKIP() << "spoils the protection through its key file: " << linux_key_file;
    ASSERT_TRUE(save_profile({"Kept", "1", "t1"}));
    const std::string before = read_file(token_file());
    fs::remove(app_data() / "user.key");
    // A FIFO at the key's path makes protection fail before anything is written, so the old
    // account must match byte for byte.
    kestrovane::testing::make_fifo(app_data() / "user.key");
    auto saved = save_profile({"Lost", "2", "t2"});
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), "The data protection key is not a regular file");
    EXPECT_EQ(read_file(token_file()), before);
}

TEST_F(StoredAccount, AFailingWriteKeepsTheOldAccount) {
    if (on_windows()) GTEST_SKIP() << "Windows cannot cap the size of a process's files (RLIMIT_FSIZE)";
    ASSERT_TRUE(save_profile({"Kept", "1", "t1"}));
    const std::string before = read_file(token_file());
    Result<void> saved;
    {
        // For this scope alone the process may not write files past 4096 bytes. The 16 KiB token
        // cannot fit, so the write fails with errno 27. The scope ends before the checks read
        // files.
        kestrovane::testing::FileSizeLimit limit(4096);
        saved = save_profile({"Lost", "2", std::string(16 * 1024, 't')});
    }
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), "File too large (os error 27)");
    EXPECT_EQ(read_file(token_file()), before);
    // The failed write left no temporary file beside the account.
    EXPECT_EQ(app_data_entries(), saved_entries());
}

// "No such file or directory" alone would not say which file is meant.
TEST_F(StoredAccount, AKeyThatCannotBeUsedIsNamed) {
    if (on_windows()) GTEST_SKIP() << linux_key_file;
    const fs::path key = app_data() / "user.key";
    fs::create_directories(app_data());
    // A dangling link: the key's path exists but its target does not. The error must name the key,
    // and no account is written.
    fs::create_symlink(config.path() / "nowhere", key);
    auto saved = save_profile({"P", "U", "t"});
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), "Could not use the data protection key " + platform::path_text(key) +
                                 ": No such file or directory (os error 2)");
    EXPECT_FALSE(fs::exists(token_file()));
}

// A key of the wrong length cannot have sealed anything; keeping it would
// refuse every later sign-in.
TEST_F(StoredAccount, ADamagedKeyIsReplacedWhenTheAccountIsSaved) {
    if (on_windows()) GTEST_SKIP() << linux_key_file;
    ASSERT_TRUE(save_profile({"Old", "1", "t1"}));
    // Five bytes instead of 32; the save replaces the key with a fresh 32-byte one at 0600 instead
    // of refusing.
    write_file(app_data() / "user.key", "short");
    ASSERT_TRUE(save_profile({"New", "2", "t2"}));
    EXPECT_EQ(load_profile()->access_token, "t2");
    EXPECT_EQ(fs::file_size(app_data() / "user.key"), 32u);
    EXPECT_EQ(file_mode(app_data() / "user.key"), 0600u);
    EXPECT_EQ(app_data_entries(), saved_entries());
}

TEST_F(StoredAccount, AKeyReadableByOthersIsTightenedBeforeUse) {
    if (on_windows()) GTEST_SKIP() << linux_key_file << ", and Windows files have no POSIX modes";
    using kestrovane::testing::set_file_mode;
    ASSERT_TRUE(save_profile({"P", "1", "t1"}));
    // A loading read alone already narrows 0644 to 0600; the 0640 case below is narrowed by a
    // save.
    set_file_mode(app_data() / "user.key", 0644);
    EXPECT_EQ(load_profile()->access_token, "t1");
    EXPECT_EQ(file_mode(app_data() / "user.key"), 0600u);
    set_file_mode(app_data() / "user.key", 0640);
    ASSERT_TRUE(save_profile({"P", "1", "t2"}));
    EXPECT_EQ(file_mode(app_data() / "user.key"), 0600u);
}

// Read without end, a link to /dev/zero would eat the memory; a FIFO would
// keep the answer waiting for a writer.
TEST_F(StoredAccount, SpecialFilesReadAsUnreadableWithoutWaiting) {
    if (on_windows()) {
        GTEST_SKIP() << "Windows has no FIFO or device at a path on disk (its named pipes and devices live apart, "
                        "under \\\\.\\); and " << linux_key_file;
    }
    const fs::path key = app_data() / "user.key";
    // Removes whatever is at the path first, since making a FIFO or a link fails on an existing
    // path.
    auto make_special = [](const fs::path& path, bool fifo) {
        fs::remove(path);
        if (fifo) {
            kestrovane::testing::make_fifo(path);
        } else {
            fs::create_symlink("/dev/zero", path);
        }
    };
    // Each pass runs once with a link to /dev/zero (false) and once with a FIFO (true).
    for (bool fifo : {false, true}) {
        ASSERT_TRUE(save_profile({"P", "U", "t"}));
        const std::string sealed = json::parse(read_file(token_file())).value()["access_token"].get<std::string>();
        make_special(key, fifo);
        // With the key unusable, the profile still answers from the stored fields and the sealed
        // token is kept as text.
        EXPECT_EQ(profile_answer(), R"({"username":"P","uuid":"U"})") << fifo;
        EXPECT_EQ(load_profile()->access_token, sealed) << "taken as it stands";
        auto saved = save_profile({"Q", "V", "t"});
        // An unexpected success turns into the text "saved", so the failure message shows what
        // happened.
        EXPECT_EQ(saved ? "saved" : saved.error(), "The data protection key is not a regular file") << fifo;

        // Now the account file itself is special; reading it must count as signed out and return
        // at once.
        make_special(token_file(), fifo);
        EXPECT_EQ(profile_answer(), "null") << fifo;
        // Removes the special key so the next pass's save can create a real one.
        fs::remove(key);
    }
}

// The account is read as one of the program's own files; a pipe, which a
// read would wait on for a writer, is refused at once on every system.
TEST(StoredAccountFile, APipeIsRefusedWithoutWaiting) {
    TempDir dir;
    kestrovane::testing::WaitingPipe pipe(dir.path());
    // A limit of 1 MiB; the read must fail at once with not_a_regular_file instead of blocking.
    auto read = platform::read_own_file(pipe.path(), 1024 * 1024);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), platform::not_a_regular_file);
}

TEST_F(StoredAccount, ClearTokensAreReadAsTheyStand) {
    // None of these can be sealed: eight base64 characters hold at most 6 bytes, fewer than the 40
    // bytes of nonce and tag. Each is returned unchanged, the empty one included.
    for (const char* token : {"eyJhbGciOiJIUzI1NiJ9.clear.token", "QUJDRA==", "", "not base64!"}) {
        write_file(token_file(), std::string(R"({"username":"P","uuid":"U","access_token":")") + token + "\"}");
        auto loaded = load_profile();
        ASSERT_TRUE(loaded) << token;
        EXPECT_EQ(loaded->access_token, token);
    }
}

TEST_F(StoredAccount, DamagedFilesCountAsSignedOut) {
    const std::string account = R"({"username":"P","uuid":"U","access_token":"t"})";
    // Each file must fail to load and answer null. The cases are a missing uuid, a duplicated key,
    // trailing text, a second document, a number for uuid, non-JSON, empty text, invalid UTF-8, an
    // embedded NUL, and 100000-deep nesting.
    for (const std::string& file : std::initializer_list<std::string>{
             R"({"username":"P","access_token":"t"})",
             R"({"username":"P","uuid":"U","uuid":"V","access_token":"t"})",
             R"({"username":"P","uuid":"U","access_token":"t"} trailing)",
             R"({"username":"P","uuid":"U","access_token":"t"}{})",
             R"({"username":"P","uuid":7,"access_token":"t"})",
             "not json at all",
             "",
             "{\"username\":\"\xff\",\"uuid\":\"U\",\"access_token\":\"t\"}",
             account + '\0' + "garbage",
             R"({"x":)" + std::string(100000, '[') + std::string(100000, ']') +
                 R"(,"username":"P","uuid":"U","access_token":"t"})",
         }) {
        write_file(token_file(), file);
        EXPECT_FALSE(load_profile()) << file.substr(0, 80);
        EXPECT_EQ(profile_answer(), "null") << file.substr(0, 80);
    }
    // Leading spaces, unknown fields and a final newline are accepted; only the three known fields
    // are read.
    write_file(token_file(), R"(  {"extra":[1],"username":"P","uuid":"U","access_token":"t","more":null}
)");
    EXPECT_EQ(profile_answer(), R"({"username":"P","uuid":"U"})");
}

TEST_F(StoredAccount, SigningOutTwiceAnswersNullBothTimes) {
    EXPECT_EQ(profile_answer(), "null");
    ASSERT_TRUE(save_profile({"P", "U", "t"}));
    // The second sign-out finds no file and still succeeds with null.
    for (int i = 0; i < 2; ++i) {
        auto outcome = invoke("logout_mc_profile");
        EXPECT_TRUE(outcome.ok);
        EXPECT_EQ(json::to_text(outcome.value), "null");
    }
    EXPECT_FALSE(fs::exists(token_file()));
    EXPECT_EQ(profile_answer(), "null");
}

TEST_F(StoredAccount, ADirectoryAtThePathIsNoAccountAndCannotBeRemovedOrReplaced) {
    fs::create_directories(token_file());
    EXPECT_EQ(profile_answer(), "null");
    // Windows refuses both, the removal and the rename over it, as access denied.
    const std::string refused = kestrovane::testing::system_error_text("Is a directory (os error 21)", 5);
    auto outcome = invoke("logout_mc_profile");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text(), refused);
    auto saved = save_profile({"P", "U", "t"});
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), refused);
    EXPECT_TRUE(fs::is_directory(token_file()));
}

TEST_F(StoredAccount, BothCommandsAnswerBeforeTheRouterReturns) {
    ASSERT_TRUE(save_profile({"P", "U", "t"}));
    kestrovane::testing::TestServices test;
    for (const char* command : {"get_mc_profile", "logout_mc_profile"}) {
        bool answered = false;
        // The responder only records that it ran, so checking right after dispatch returns shows
        // that both commands answer synchronously.
        dispatch(Invocation{command, json::Value::object(), false, Responder([&](Answer) { answered = true; })},
                 test.services);
        EXPECT_TRUE(answered) << command;
    }
}

}  // namespace

namespace {

TEST(StoredAccountWithoutConfigurationFolder, ReadsNoneAndRefusesToWriteOrRemove) {
    // With no configuration folder, reading finds no account, while sign-out and saving fail with
    // the same message.
    kestrovane::testing::ScopedConfigDir no_config{std::nullopt};
    ASSERT_FALSE(platform::config_dir());
    EXPECT_FALSE(load_profile());
    EXPECT_EQ(json::to_text(invoke("get_mc_profile").value), "null");
    auto outcome = invoke("logout_mc_profile");
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.text(), "Could not find app data dir");
    auto saved = save_profile({"P", "U", "t"});
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error(), "Could not find app data dir");
}

}  // namespace
