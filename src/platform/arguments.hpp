// The program's own command-line arguments.
#pragma once

#include <string>
#include <vector>

namespace kestrovane::platform {

// The arguments `main` was given, the program's name first, in UTF-8. Windows
// hands `main` its arguments in the ANSI code page, which cannot spell most
// names, so there they are read again from the system's UTF-16 command line.
std::vector<std::string> program_arguments(int argc, char** argv);

}  // namespace kestrovane::platform
