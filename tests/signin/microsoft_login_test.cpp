// microsoft_login through the real router: a stand-in for the shell's
// sign-in window, and the four services on 127.0.0.1.
#include "commands/oauth/microsoft_login.hpp"

#include <gtest/gtest.h>

#include <future>

#include "commands/oauth/authorization_address.hpp"
#include "commands/oauth/stored_account.hpp"
#include "core/router.hpp"
#include "signin/fake_windows.hpp"
#include "signin/signin_services.hpp"
#include "support/config_dir.hpp"
#include "support/generous_wait.hpp"
#include "support/invoke.hpp"
#include "support/temp_dir.hpp"
#include "support/wait_for.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::FakeWindows;
using kestrovane::testing::fixture_reply;
using kestrovane::testing::read_file;
using kestrovane::testing::ScopedConfigDir;
using kestrovane::testing::SigninServices;
using kestrovane::testing::TempDir;
namespace fs = std::filesystem;

// Label of the window the command opens; the tests wait on, drive and close it by this name.
constexpr const char* label = "ms-login";
// The whole success answer: only name and id, never the token.
constexpr const char* account = R"({"username":"HowDoesAuthWork","uuid":"986dec87b7ec47ff89ff033fdb95c4b5"})";

// Members are initialised in declaration order, so services is built last, after the runtime, the
// windows and the local services it refers to.
class MicrosoftLogin : public ::testing::Test {
protected:
    // Starts the command as the page would and hands back its answer later.
    std::future<Answer> start() {
        // The promise sits in a shared_ptr so the Responder's callback can hold it after start
        // returns.
        auto answered = std::make_shared<std::promise<Answer>>();
        auto future = answered->get_future();
        dispatch(Invocation{"microsoft_login", json::Value::object(), false,
                            Responder([answered](Answer a) { answered->set_value(std::move(a)); })},
                 services);
        return future;
    }

    // Error answers carry a JSON string; this unwraps it, and any other answer comes back as raw
    // JSON.
    static std::string text_of(const Answer& answer) {
        auto value = json::parse(answer.json).value();
        return value.is_string() ? value.get<std::string>() : answer.json;
    }

    // Where a saved account lands under the temporary configuration folder.
    fs::path token_file() const { return config.path() / "Kestrovane" / "minecraft_token.json"; }

    TempDir config;
    ScopedConfigDir config_dir{config.path()};
    SigninServices servers;
    FakeWindows windows;
    // One worker: the sign-in's wait must leave it free for other commands.
    Runtime runtime{1, 1};
    Services services{runtime, http::make_client().value(), windows.handle(), servers.settings()};
};

TEST_F(MicrosoftLogin, SignsInThroughTheWindowAndStoresTheAccount) {
    auto answer = start();
    ASSERT_TRUE(windows.wait_open(label));
    auto shown = windows.shown(label).value();
    EXPECT_EQ(shown.title, "Sign in with Microsoft");
    EXPECT_EQ(shown.width, 480);
    EXPECT_EQ(shown.height, 640);
    // The address is built on the local sign-in base, and its redirect_uri points at the same
    // local port.
    EXPECT_EQ(shown.url, servers.signin.base() + "/oauth20_authorize.srf?client_id=00000000402b5328" +
                             "&response_type=code&redirect_uri=http%3A%2F%2F127.0.0.1%3A" +
                             std::to_string(servers.signin.port()) +
                             "%2Foauth20_desktop.srf&scope=XboxLive.signin%20offline_access");

    // The pages on the way carry no code; the desktop redirect does.
    ASSERT_TRUE(windows.navigate(label, shown.url));
    // A page without a code leaves the wait running.
    ASSERT_TRUE(windows.navigate(label, servers.signin.base() + "/ppsecure/post.srf?contextid=1&bk=2"));
    // The desktop redirect carrying a code ends the wait.
    ASSERT_TRUE(windows.navigate(label, servers.redirect_with_code("M.C5_BAY.2.U.code")));

    Answer result = answer.get();
    EXPECT_TRUE(result.ok) << result.json;
    EXPECT_EQ(result.json, account);
    // The command asks once, by label, for its window to be closed.
    EXPECT_EQ(windows.close_requests(), std::vector<std::string>{label});
    EXPECT_TRUE(windows.wait_closed(label));

    // The code reaches the first sign-in request as a form field.
    EXPECT_NE(servers.signin.requests().at(0).body.find("&code=M.C5_BAY.2.U.code&"), std::string::npos);
    EXPECT_EQ(servers.xbl.requests().size(), 1u);
    EXPECT_EQ(servers.xsts.requests().size(), 1u);
    // One request each to the two token services and two to the game services, five in all.
    EXPECT_EQ(servers.game.requests().size(), 2u);

    // Stored with the token protected; read back clear for the launch; the
    // page only ever sees name and id.
    const std::string stored = read_file(token_file());
    // The stored file starts with name and id and then an access_token whose value is not the
    // clear token, which only load_profile reads back.
    EXPECT_TRUE(stored.starts_with(R"({"username":"HowDoesAuthWork","uuid":"986dec87b7ec47ff89ff033fdb95c4b5","access_token":")"))
        << stored;
    EXPECT_EQ(stored.find("minecraft access token"), std::string::npos);
    EXPECT_EQ(load_profile().value().access_token, "minecraft access token");
    auto profile = kestrovane::testing::invoke(services, "get_mc_profile");
    EXPECT_EQ(json::to_text(profile.value), account);
}

TEST_F(MicrosoftLogin, ClosingTheWindowEndsTheWaitAndLeavesOtherCommandsRunning) {
    auto answer = start();
    ASSERT_TRUE(windows.wait_open(label));

    // The one worker is free while the sign-in waits.
    auto other = []() -> Task<int> { co_return 42; };
    std::promise<int> ran;
    auto other_done = ran.get_future();
    runtime.spawn(kestrovane::testing::deliver_to(other(), &ran));
    ASSERT_EQ(other_done.wait_for(kestrovane::testing::generous_wait), std::future_status::ready);
    EXPECT_EQ(other_done.get(), 42);
    // The sign-in has still not answered.
    EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);

    windows.close_by_user(label);
    Answer result = answer.get();
    EXPECT_FALSE(result.ok);
    // Closing the window fails the sign-in before any request is made or anything is saved.
    EXPECT_EQ(text_of(result), "Failed to receive auth code");
    EXPECT_EQ(servers.request_count(), 0u);
    EXPECT_FALSE(fs::exists(token_file()));
}

TEST_F(MicrosoftLogin, TimesOutLeavingTheWindowOpenAndASecondWindowIsRefused) {
    // A 100 ms wait makes the sign-in time out quickly.
    services.settings.signin_wait = std::chrono::milliseconds(100);
    auto answer = start();
    ASSERT_TRUE(windows.wait_open(label));
    Answer result = answer.get();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(text_of(result), "Login timed out after 3 minutes");
    // A timeout leaves the window open and asks for no close.
    EXPECT_TRUE(windows.is_open(label));
    EXPECT_TRUE(windows.close_requests().empty());

    // A code arriving now has nobody to go to.
    EXPECT_TRUE(windows.navigate(label, servers.redirect_with_code("late")));

    // The open window keeps its label taken, so a second sign-in fails at window creation and
    // opens nothing new.
    Answer second = start().get();
    EXPECT_FALSE(second.ok);
    EXPECT_EQ(text_of(second), "Failed to create login window: a window labelled `ms-login` is already open");
    EXPECT_EQ(windows.opened().size(), 1u);
    EXPECT_EQ(servers.request_count(), 0u);

    // Once the user has closed it, signing in works again.
    windows.close_by_user(label);
    // The normal wait is restored so the third attempt does not time out.
    services.settings.signin_wait = std::chrono::minutes(3);
    auto third = start();
    ASSERT_TRUE(windows.wait_open(label));
    ASSERT_TRUE(windows.navigate(label, servers.redirect_with_code("fresh")));
    EXPECT_EQ(third.get().json, account);
}

TEST_F(MicrosoftLogin, AFailedStepStoresNothingAndKeepsTheEarlierAccount) {
    // An account saved earlier, whose file must stay byte for byte unchanged.
    ASSERT_TRUE(save_profile({"Earlier", "earlier-uuid", "earlier-token"}));
    const std::string before = read_file(token_file());
    auto not_found = fixture_reply("msauth-11-minecraft-profile-not-found.json", 404);
    // The profile step answers 404, so the chain fails at its last service.
    servers.game.on("GET", "/minecraft/profile", not_found);

    auto answer = start();
    ASSERT_TRUE(windows.wait_open(label));
    ASSERT_TRUE(windows.navigate(label, servers.redirect_with_code("code")));
    Answer result = answer.get();
    EXPECT_FALSE(result.ok);
    // The failure text carries the service's reply body.
    EXPECT_EQ(text_of(result), "Could not fetch profile: " + not_found.body);
    // The window was closed before the chain began.
    EXPECT_EQ(windows.close_requests(), std::vector<std::string>{label});
    EXPECT_EQ(read_file(token_file()), before);
    EXPECT_EQ(load_profile().value().username, "Earlier");
}

TEST_F(MicrosoftLogin, WithoutAConfigurationFolderNothingIsStored) {
    // With no configuration folder known, the whole chain runs and only the save fails.
    ScopedConfigDir no_config{std::nullopt};
    auto answer = start();
    ASSERT_TRUE(windows.wait_open(label));
    ASSERT_TRUE(windows.navigate(label, servers.redirect_with_code("code")));
    Answer result = answer.get();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(text_of(result), "Could not find app data dir");
    // Every request went out; only the save failed.
    EXPECT_EQ(servers.request_count(), 5u);
    EXPECT_FALSE(fs::exists(config.path() / "Kestrovane"));
}

TEST_F(MicrosoftLogin, AnAuthorizationAddressThatDoesNotParseOpensNoWindow) {
    // A base without a scheme makes the address fail to parse, so no window is ever requested.
    services.settings.signin_base = "login.live.com";
    Answer result = start().get();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(text_of(result), "Invalid auth URL");
    EXPECT_TRUE(windows.opened().empty());
}

}  // namespace
