#include "shell/page_call.hpp"

namespace kestrovane::shell {

namespace {

std::string text_of(const json::Value& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

Result<PageCall> parse_page_call(std::string_view message) {
    auto outer = json::parse(message);
    if (!outer || !outer->is_object()) return fail("not a call message");
    PageCall call;
    call.origin = text_of(*outer, "origin");
    call.url = text_of(*outer, "url");
    auto top = outer->find("top");
    call.top = top != outer->end() && top->is_boolean() && top->get<bool>();

    auto inner_text = outer->find("call");
    if (inner_text == outer->end() || !inner_text->is_string()) return fail("call message without a call");
    auto inner = json::parse(inner_text->get_ref<const std::string&>());
    if (!inner || !inner->is_object()) return fail("malformed call");
    auto id = inner->find("id");
    if (id == inner->end() || !id->is_number_unsigned()) return fail("call without an id");
    call.id = id->get<std::uint64_t>();
    if (auto key = inner->find("key"); key != inner->end() && key->is_string()) call.key = key->get<std::string>();
    auto name = inner->find("cmd");
    if (name == inner->end() || !name->is_string()) return fail("call without a command name");
    call.name = name->get<std::string>();
    if (auto args = inner->find("args"); args != inner->end()) call.args = std::move(*args);
    auto bytes = inner->find("bytes");
    call.bytes = bytes != inner->end() && bytes->is_boolean() && bytes->get<bool>();
    return call;
}

bool names_shell_operation(std::string_view name) { return name.find('.') != std::string_view::npos; }

bool from_own_page(const PageCall& call, std::string_view view_uri) {
    const std::string prefix = std::string(own_origin) + "/";
    return call.top && call.origin == own_origin && call.url.starts_with(prefix) && view_uri.starts_with(prefix);
}

std::string answer_text(std::uint64_t id, const Answer& answer) {
    return "{\"id\":" + std::to_string(id) + (answer.ok ? ",\"ok\":true,\"value\":" : ",\"ok\":false,\"error\":") +
           answer.json + "}";
}

}  // namespace kestrovane::shell
