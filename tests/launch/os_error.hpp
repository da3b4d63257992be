// A failure's text as the operating system gives it, for expectations that
// are the system's own: on Linux the sentence as written here; on Windows the
// sentence the system has for the error code, since Wine's sentences are not
// word for word those of Windows, while the codes agree.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <system_error>

#include "platform/files.hpp"
#include "support/system.hpp"

namespace kestrovane::testing {

inline std::string os_error(const char* linux_text, int windows_code) {
    if (!on_windows()) return linux_text;
    return platform::os_error_text(std::error_code(windows_code, std::system_category()));
}

// Listing a file as if it were a folder. Windows answers ERROR_DIRECTORY
// (267), Wine ERROR_INVALID_NAME (123).
inline ::testing::Matcher<std::string> listing_a_file_fails(const std::string& prefix = "") {
    if (!on_windows()) return ::testing::Eq(prefix + "Not a directory (os error 20)");
    return ::testing::AnyOf(::testing::Eq(prefix + os_error("", 267)), ::testing::Eq(prefix + os_error("", 123)));
}

}  // namespace kestrovane::testing
