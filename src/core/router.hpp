// The command router: the one road from the page to the back end.
#pragma once

#include <string_view>

#include "core/command.hpp"
#include "core/invocation.hpp"
#include "core/services.hpp"

namespace kestrovane {

// The command of that exact name (case-sensitive, whole name), or none.
const Command* find_command(std::string_view name);

// Answers false for an unknown name and leaves the invocation untouched.
// The two immediate commands are answered before it returns; every other
// command is started as a task on the runtime and answers from there.
bool route(Invocation& invocation, Services& services);

// What the shell does with an invocation meant for the program: route it, or
// reject an unknown name with "Command {name} not found".
void dispatch(Invocation invocation, Services& services);

}  // namespace kestrovane
