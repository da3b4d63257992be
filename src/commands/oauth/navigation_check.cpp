/*
 * Finds the authorization code in redirect addresses and hands it, at most once, to the sender
 * held in a mutex-guarded slot.
 */
#include "commands/oauth/navigation_check.hpp"

namespace kestrovane {

std::optional<std::string> extract_code_from_redirect(std::string_view address) {
    auto at = address.find("?code=");
    if (at == std::string_view::npos) at = address.find("&code=");
    if (at == std::string_view::npos) return std::nullopt;
    // Both markers are six characters long, so +6 skips either one. For "x?code=ab&s=1" the code
    // is "ab", and for "x?code=" it is empty.
    std::string_view code = address.substr(at + 6);
    return std::string(code.substr(0, code.find('&')));
}

std::optional<CodeSender> CodeSlot::take() {
    std::lock_guard guard(mutex_);
    std::optional<CodeSender> sender = std::move(sender_);
    // Moving out of an optional leaves it engaged with a moved-from sender. The reset is what
    // makes a second take return none.
    sender_.reset();
    return sender;
}

void check_navigation(CodeSlot& slot, std::string_view address) {
    // A cheap pre-filter: both substrings must appear somewhere in the address before the markers
    // are searched.
    if (address.find("code=") == std::string_view::npos || address.find("oauth20_desktop") == std::string_view::npos) {
        return;
    }
    auto code = extract_code_from_redirect(address);
    if (!code) return;
    // Sent outside the lock: the mutex guards only the taking.
    if (auto sender = slot.take()) std::move(*sender).send(std::move(*code));
}

}  // namespace kestrovane
