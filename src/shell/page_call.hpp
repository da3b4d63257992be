// The messages between the pages' bridge and the shell: a call as the relay
// hands it over, and the answer text that goes back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"
#include "core/invocation.hpp"
#include "json/record.hpp"

namespace kestrovane::shell {

// The scheme and host under which the shell serves its own pages.
inline constexpr const char* own_scheme = "app";
inline constexpr std::string_view own_origin = "app://localhost";

struct PageCall {
    // Added by the relay, which the page cannot reach.
    std::string origin;
    std::string url;
    bool top = false;
    // Sent by the bridge.
    std::uint64_t id = 0;
    std::optional<std::string> key;
    std::string name;
    json::Value args = json::Value::object();
    bool bytes = false;
};

// The relay's message: "1" or "0" (top frame or not), the frame's origin and
// its address, each on a line of its own, then the bridge's call as JSON.
Result<PageCall> parse_page_call(std::string_view message);

// Shell-facility operations are named "facility.operation"; program commands
// never hold a dot.
bool names_shell_operation(std::string_view name);

// Whether the call comes from the top frame of one of the application's own
// pages, those of `origin` (see page_source.hpp), shown in a web view whose
// current address is `view_uri`.
bool from_own_page(const PageCall& call, std::string_view view_uri, std::string_view origin = own_origin);

// {"id":N,"ok":true,"value":V} or {"id":N,"ok":false,"error":"text"}
std::string answer_text(std::uint64_t id, const Answer& answer);

}  // namespace kestrovane::shell
