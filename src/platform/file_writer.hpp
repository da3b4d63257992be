// A file written piece by piece, as its bytes arrive, into a temporary file
// beside its target and renamed over the target only once it is complete:
// an unfinished or failed write never shows under the target's name, and an
// earlier file of that name stays until the rename.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "base/result.hpp"

namespace kestrovane::platform {

namespace fs = std::filesystem;

class FileWriter {
public:
    // Creates the temporary file beside `target` (whose folder must exist).
    // `mode` is the finished file's permission bits where the system has them.
    static Result<FileWriter> create(const fs::path& target, unsigned mode = 0644);

    FileWriter(FileWriter&& other) noexcept;
    FileWriter& operator=(FileWriter&& other) noexcept;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;
    // Removes the temporary file of a writer that was never committed.
    ~FileWriter();

    // Appends `bytes`; a failure names the system's cause (a full disk, a
    // file-size limit).
    Result<void> write(std::string_view bytes);
    // Puts the contents on disk and renames the file over the target. The
    // writer is finished afterwards, whatever the outcome.
    Result<void> commit();

private:
    FileWriter(fs::path target, fs::path temporary, std::intptr_t handle);
    void discard();

    fs::path target_;
    fs::path temporary_;
    std::intptr_t handle_ = -1;  // the open file; -1 once finished
};

// From here on a write past the process's file-size limit fails as that
// write's error instead of ending the program (on Linux the signal SIGXFSZ is
// ignored; programs started later get it back as it was by default). Windows
// has no such limit: nothing to do there.
void keep_running_past_file_size_limit();

}  // namespace kestrovane::platform
