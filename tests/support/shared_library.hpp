// Loads a shared library as a program that uses it would, for one call: the
// system's dynamic loader (dlopen on Linux, LoadLibraryW on Windows:
// windows/support/shared_library.cpp).
#pragma once

#include <filesystem>
#include <string>

#include "base/result.hpp"

namespace kestrovane::testing {

// Loads `library`, calls its exported `const char* function(void)` and answers
// the text it returns, then unloads the library. Fails with the loader's text
// when the library does not load or exports no such function.
Result<std::string> call_text_function(const std::filesystem::path& library, const char* function);

}  // namespace kestrovane::testing
