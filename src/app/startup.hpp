// The program's start-up: `run` builds the shell and hands it the event loop;
// `build_context` assembles the application context from what is compiled in.
#pragma once

#include "base/result.hpp"
#include "shell/context.hpp"

namespace kestrovane {

// The start-up sequence, then the event loop. Never returns: the process ends
// when the last window has closed, or with exit status 101 and a line on
// standard error when anything in the sequence fails.
[[noreturn]] void run();

// The context builder (context_builder.cpp): the configuration document, the
// package information, the capability and the default window icon, with
// `files` (static data). Fails when a compiled-in value does not parse.
Result<shell::AppContext> build_context(const shell::FileSet& files, std::span<const shell::ShellScript> scripts);

}  // namespace kestrovane
