// Window label patterns: "*" matches any run of characters, "?" any one
// character, "[abc]" / "[a-z]" / "[!a]" one character of (or not of) a set
// ("]" right after "[" or "[!" is a member).
#pragma once

#include <string>
#include <string_view>

#include "base/result.hpp"

namespace kestrovane::shell {

class LabelPattern {
public:
    // Fails on an unclosed "[".
    static Result<LabelPattern> parse(std::string_view text);

    bool matches(std::string_view label) const;
    const std::string& text() const { return text_; }

private:
    explicit LabelPattern(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

}  // namespace kestrovane::shell
