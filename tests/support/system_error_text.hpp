// What a failed file operation answers, in the running system's words, for
// tests whose expectation is the system's own sentence: on Linux the errno
// sentence as the test gives it; on Windows the system's sentence for the
// Windows code (windows/support/system_error_text.cpp), which differs between
// Windows and Wine. Both read "{sentence} (os error {code})".
#pragma once

#include <string>
#include <string_view>

namespace kestrovane::testing {

std::string system_error_text(std::string_view linux_text, unsigned long windows_code);

}  // namespace kestrovane::testing
