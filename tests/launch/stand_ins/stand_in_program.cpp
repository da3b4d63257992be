// A stand-in for the programs the launch runs (which, unzip, java), told what
// to do by its environment, since their arguments are the launch's own:
//   KESTROVANE_STAND_IN_RECORD  a file each run appends one record to: the
//                               number of fields, then the working directory
//                               and every argument, each ended by a NUL byte
//   KESTROVANE_STAND_IN_OUTPUT  written to standard output
//   KESTROVANE_STAND_IN_STATUS  the exit status; "abort" ends it abnormally
// Arguments are taken as the C runtime hands them to main, which on Windows
// is the ANSI code page: the tests pass only ASCII through it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string working_dir() {
    std::u8string text = std::filesystem::current_path().u8string();
    return std::string(text.begin(), text.end());
}

bool append_record(const char* file, int argc, char** argv) {
    std::string record = std::to_string(argc) + '\0' + working_dir() + '\0';
    for (int i = 1; i < argc; ++i) record += std::string(argv[i]) + '\0';
    // One write, so a reader waiting for the record sees it whole or not at all.
    FILE* out = std::fopen(file, "ab");
    if (out == nullptr) return false;
    bool written = std::fwrite(record.data(), 1, record.size(), out) == record.size();
    return std::fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* record = std::getenv("KESTROVANE_STAND_IN_RECORD")) {
        if (!append_record(record, argc, argv)) return 125;
    }
    if (const char* output = std::getenv("KESTROVANE_STAND_IN_OUTPUT")) {
        std::fputs(output, stdout);
        std::fflush(stdout);
    }
    const char* status = std::getenv("KESTROVANE_STAND_IN_STATUS");
    if (status == nullptr) return 0;
    if (std::string(status) == "abort") std::abort();
    return std::atoi(status);
}
