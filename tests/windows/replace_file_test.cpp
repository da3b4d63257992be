// The one step every replacing rename of the Windows layer takes: a read-only
// file of the target's name is replaced, and what takes its place is an
// ordinary writable file. Wine replaces a read-only file where Windows
// refuses to, so the refusal is played here by an operation that refuses as
// Windows does, on the file's real attribute.
#include "platform/windows/replace_file.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/file_writer.hpp"
#include "platform/files.hpp"
#include "platform/windows/extended_path.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::read_file;
using kestrovane::testing::TempDir;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

bool is_read_only(const fs::path& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

void make_read_only(const fs::path& path) { ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY)); }

// Whether the file can be opened for writing and changed: an ordinary file.
bool is_writable(const fs::path& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool wrote = WriteFile(file, "x", 1, &written, nullptr) && written == 1;
    CloseHandle(file);
    return wrote;
}

// `operation` as Windows runs it on `path`: refused with "Access is denied"
// while the file is read-only.
std::function<bool()> refused_while_read_only(const fs::path& path, std::function<bool()> operation) {
    return [path, operation = std::move(operation)] {
        if (is_read_only(path)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
        return operation();
    };
}

class ReplacingRename : public ::testing::Test {
protected:
    void TearDown() override {
        // A read-only file would keep its folder from being removed.
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
    }

    TempDir dir;
    fs::path target = dir / "x.jar";
    fs::path source = dir / "new.jar";
};

TEST_F(ReplacingRename, AReadOnlyTargetIsReplacedByAnOrdinaryWritableFile) {
    write_file(target, "old");
    make_read_only(target);
    write_file(source, "new");
    ASSERT_TRUE(platform::windows::replace_file(platform::windows::extended_path(source),
                                                platform::windows::extended_path(target)));
    EXPECT_EQ(read_file(target), "new");
    EXPECT_FALSE(platform::exists(source));
    EXPECT_FALSE(is_read_only(target));
    EXPECT_TRUE(is_writable(target));
}

TEST_F(ReplacingRename, TheCopyTheStreamingWriterAndTheRenameEachReplaceAReadOnlyFile) {
    struct Case {
        const char* step;
        std::function<bool()> replace;
    };
    const Case cases[] = {
        {"copy", [&] {
             write_file(source, "new");
             return static_cast<bool>(platform::copy_file_atomically(source, target));
         }},
        {"streaming writer", [&] {
             auto writer = platform::FileWriter::create(target);
             return writer && writer->write("new") && writer->commit();
         }},
        {"rename", [&] {
             write_file(source, "new");
             return static_cast<bool>(platform::rename(source, target));
         }},
    };
    for (const Case& c : cases) {
        write_file(target, "old");
        make_read_only(target);
        ASSERT_TRUE(c.replace()) << c.step;
        EXPECT_EQ(read_file(target), "new") << c.step;
        EXPECT_TRUE(is_writable(target)) << c.step;
        SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST_F(ReplacingRename, ARefusalForTheReadOnlyAttributeIsTriedOnceMoreWithoutIt) {
    write_file(target, "old");
    make_read_only(target);
    write_file(source, "new");
    const std::wstring from = platform::windows::extended_path(source);
    const std::wstring to = platform::windows::extended_path(target);
    int tries = 0;
    DWORD error = platform::windows::despite_read_only(to, refused_while_read_only(target, [&] {
        ++tries;
        return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    }));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(tries, 1) << "the move itself ran once, once the attribute was cleared";
    EXPECT_EQ(read_file(target), "new");
    EXPECT_TRUE(is_writable(target));
}

TEST_F(ReplacingRename, AnOperationRefusedAllTheSameLeavesTheAttributeAsItWas) {
    write_file(target, "old");
    make_read_only(target);
    const std::wstring to = platform::windows::extended_path(target);
    struct Case {
        const char* refusal;
        DWORD error;
        int expected_tries;
    };
    // Refused for the attribute and then for another cause; refused for
    // another cause only (a file held open), which no attribute explains.
    const Case cases[] = {
        {"access denied twice", ERROR_ACCESS_DENIED, 2},
        {"sharing violation", ERROR_SHARING_VIOLATION, 1},
    };
    for (const Case& c : cases) {
        int tries = 0;
        DWORD error = platform::windows::despite_read_only(to, [&] {
            ++tries;
            SetLastError(c.error);
            return false;
        });
        EXPECT_EQ(error, c.error) << c.refusal;
        EXPECT_EQ(tries, c.expected_tries) << c.refusal;
        EXPECT_TRUE(is_read_only(target)) << c.refusal;
        EXPECT_EQ(read_file(target), "old") << c.refusal;
    }
}

}  // namespace
