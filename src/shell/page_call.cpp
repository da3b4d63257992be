/*
 * Turns the relay's text into a PageCall, tells shell operations from program commands, checks
 * whether a call comes from the application's own page, and formats the answer text sent back.
 */
#include "shell/page_call.hpp"

namespace kestrovane::shell {

Result<PageCall> parse_page_call(std::string_view message) {
    // "{top}\n{origin}\n{url}\n{call}": the relay's three lines, then the bridge's JSON.
    std::string_view lines[3];
    // Each of the three header lines must end in a newline; after the loop `message` holds only
    // the JSON.
    for (auto& line : lines) {
        std::size_t end = message.find('\n');
        if (end == std::string_view::npos) return fail("not a call message");
        line = message.substr(0, end);
        message.remove_prefix(end + 1);
    }
    PageCall call;
    // Only the exact text "1" marks the top frame.
    call.top = lines[0] == "1";
    call.origin = std::string(lines[1]);
    call.url = std::string(lines[2]);

    auto inner = json::parse(message);
    if (!inner) return fail("malformed call: " + inner.error());
    if (!inner->is_object()) return fail("malformed call");
    auto id = inner->find("id");
    if (id == inner->end() || !id->is_number_unsigned()) return fail("call without an id");
    call.id = id->get<std::uint64_t>();
    if (auto key = inner->find("key"); key != inner->end() && key->is_string()) call.key = key->get<std::string>();
    auto name = inner->find("cmd");
    if (name == inner->end() || !name->is_string()) return fail("call without a command name");
    call.name = name->get<std::string>();
    // args is taken as given, of any JSON type; without it the call keeps an empty object.
    if (auto args = inner->find("args"); args != inner->end()) call.args = std::move(*args);
    auto bytes = inner->find("bytes");
    call.bytes = bytes != inner->end() && bytes->is_boolean() && bytes->get<bool>();
    return call;
}

bool names_shell_operation(std::string_view name) { return name.find('.') != std::string_view::npos; }

bool from_own_page(const PageCall& call, std::string_view view_uri, std::string_view origin) {
    // The trailing "/" stops an origin that only begins with the same text, such as one with a
    // longer host, from passing the prefix test.
    const std::string prefix = std::string(origin) + "/";
    return call.top && call.origin == origin && call.url.starts_with(prefix) && view_uri.starts_with(prefix);
}

std::string answer_text(std::uint64_t id, const Answer& answer) {
    // answer.json goes in unquoted, so it must already be JSON text; id 7 with ok gives
    // {"id":7,"ok":true,"value":...}.
    return "{\"id\":" + std::to_string(id) + (answer.ok ? ",\"ok\":true,\"value\":" : ",\"ok\":false,\"error\":") +
           answer.json + "}";
}

}  // namespace kestrovane::shell
