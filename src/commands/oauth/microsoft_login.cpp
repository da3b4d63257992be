/*
 * Runs the whole sign-in as one task. It gets the code from the window, then runs the five network
 * steps in order, each feeding its result to the next, and finally saves the account. The first
 * failure is returned unchanged and ends the task, so nothing is saved unless every step
 * succeeded.
 */
#include "commands/oauth/microsoft_login.hpp"

#include "commands/oauth/signin_window.hpp"
#include "commands/oauth/stored_account.hpp"
#include "commands/oauth/token_chain.hpp"

namespace kestrovane {

Task<Result<AccountAnswer>> microsoft_login(Runtime& runtime, const AppHandle& app,
                                            const std::shared_ptr<http::Client>& client, const Settings& settings) {
    auto code = co_await receive_auth_code(runtime, app, settings);
    if (!code) co_return code.failure();
    // Checked only after the code has arrived, so a missing client still lets the window open and
    // the user sign in first.
    if (!client) co_return fail("MS token request failed: no HTTP client");

    auto ms_token = co_await exchange_code_for_ms_token(*client, settings, *code);
    if (!ms_token) co_return ms_token.failure();
    auto xbl_token = co_await authenticate_with_xbl(*client, settings, *ms_token);
    if (!xbl_token) co_return xbl_token.failure();
    auto identity = co_await authenticate_with_xsts(*client, settings, *xbl_token);
    if (!identity) co_return identity.failure();
    auto game_token = co_await authenticate_with_minecraft(*client, settings, *identity);
    if (!game_token) co_return game_token.failure();
    auto profile = co_await get_minecraft_profile(*client, settings, *game_token);
    if (!profile) co_return profile.failure();

    // The account pairs the profile's name and id with the game access token. The Microsoft, XBL
    // and XSTS tokens are not kept past this point.
    MinecraftProfile account{std::move(profile->name), std::move(profile->id), std::move(*game_token)};
    if (auto saved = save_profile(account); !saved) co_return saved.failure();
    co_return account_answer(account);
}

}  // namespace kestrovane
