// What the writer does alike on both systems: holding and handing on its
// open file. Opening, writing, committing and discarding are each system's own.
#include "platform/file_writer.hpp"

#include <utility>

namespace kestrovane::platform {

FileWriter::FileWriter(fs::path target, fs::path temporary, std::intptr_t handle)
    : target_(std::move(target)), temporary_(std::move(temporary)), handle_(handle) {}

FileWriter::FileWriter(FileWriter&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      handle_(std::exchange(other.handle_, -1)) {}

FileWriter& FileWriter::operator=(FileWriter&& other) noexcept {
    if (this != &other) {
        discard();
        target_ = std::move(other.target_);
        temporary_ = std::move(other.temporary_);
        handle_ = std::exchange(other.handle_, -1);
    }
    return *this;
}

FileWriter::~FileWriter() { discard(); }

}  // namespace kestrovane::platform
