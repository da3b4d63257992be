// Replacing a file by another in one step, the one way every replacing rename
// of the Windows layer goes: the copy's and the streaming writer's move into
// place, and the plain rename. Built only on Windows.
#pragma once
#ifdef _WIN32
#include <windows.h>

#include <functional>
#include <string>

#include "base/result.hpp"

namespace kestrovane::platform::windows {

// Runs `operation` (a system call on `path` that sets the last error when it
// answers false) and, when it was refused because `path` is a read-only file,
// clears that attribute and runs it once more; the attribute is put back when
// the second try fails too. Answers the error that is left, or ERROR_SUCCESS.
DWORD despite_read_only(const std::wstring& path, const std::function<bool()>& operation);

// Moves the file `from` over `to`, both in the form the system calls take,
// replacing a file of that name even when it is read-only: Windows refuses to
// replace a read-only file, Wine does not. What lies at `to` afterwards is
// the file `from` was, with its attributes. Write-through: it returns only
// once the move is on disk.
Result<void> replace_file(const std::wstring& from, const std::wstring& to);

}  // namespace kestrovane::platform::windows
#endif
