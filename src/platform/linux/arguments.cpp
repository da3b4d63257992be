/*
 * Copies every argv entry, program name first, into owned strings.
 */
#include "platform/arguments.hpp"

namespace kestrovane::platform {

std::vector<std::string> program_arguments(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace kestrovane::platform
