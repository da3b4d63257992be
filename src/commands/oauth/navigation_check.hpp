// Watching the sign-in window's navigations for the desktop redirect that
// carries the authorization code.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "commands/oauth/code_channel.hpp"

namespace kestrovane {

// The code after the first "?code=" (else the first "&code=") up to the next
// "&" or the end; possibly empty, never percent-decoded. None without a marker.
std::optional<std::string> extract_code_from_redirect(std::string_view address);

// Where the sending end of the code channel waits for the first code. It lives
// with the sign-in window's navigation callback, so the sending end goes away
// with the window's web view.
class CodeSlot {
public:
    explicit CodeSlot(CodeSender sender) : sender_(std::move(sender)) {}

    // The sending end, once; the slot is empty from then on.
    std::optional<CodeSender> take();

private:
    std::mutex mutex_;
    std::optional<CodeSender> sender_;
};

// Runs for every navigation the sign-in window is about to start and always
// lets it go ahead, so the redirect page itself loads. The first code found
// is sent; codes found later are dropped.
void check_navigation(CodeSlot& slot, std::string_view address);

}  // namespace kestrovane
