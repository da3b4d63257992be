// Built only on Windows.
#ifdef _WIN32
#include "platform/folders.hpp"

namespace kestrovane::platform {

// The system's path normalisation strips a name's trailing dots and blanks.
bool system_keeps_name(std::string_view name) { return !name.ends_with('.') && !name.ends_with(' '); }

}  // namespace kestrovane::platform
#endif
