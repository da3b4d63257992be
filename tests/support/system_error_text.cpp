/*
 * POSIX build: answers the Linux sentence as given and ignores the Windows code.
 */
#include "support/system_error_text.hpp"

namespace kestrovane::testing {

std::string system_error_text(std::string_view linux_text, unsigned long) { return std::string(linux_text); }

}  // namespace kestrovane::testing
