// What a failed file operation answers, in the running system's words, for
// tests whose expectation is the system's own sentence: on Linux the errno
// sentence as the test gives it; on Windows the system's message table for
// the Windows code (windows/support/system_error_text.cpp), whose words differ
// between Windows and Wine while the codes agree. Both read
// "{sentence} (os error {code})".
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <string_view>

namespace kestrovane::testing {

std::string system_error_text(std::string_view linux_text, unsigned long windows_code);

// Listing a file as if it were a folder: Windows answers ERROR_DIRECTORY
// (267), Wine ERROR_INVALID_NAME (123).
inline ::testing::Matcher<std::string> listing_a_file_fails(const std::string& prefix = "") {
    std::string linux_text = "Not a directory (os error 20)";
    return ::testing::AnyOf(::testing::Eq(prefix + system_error_text(linux_text, 267)),
                            ::testing::Eq(prefix + system_error_text(linux_text, 123)));
}

}  // namespace kestrovane::testing
