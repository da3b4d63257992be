// Reads its standard input to the end, then writes `out count` bytes "o" to
// standard output and `err count` bytes "e" to standard error, and exits with
// `status`: stand-in-output <out count> <err count> <status>.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) return 126;
    while (std::fgetc(stdin) != EOF) {
    }
    const std::string out(std::strtoul(argv[1], nullptr, 10), 'o');
    const std::string err(std::strtoul(argv[2], nullptr, 10), 'e');
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    std::fwrite(err.data(), 1, err.size(), stderr);
    std::fflush(stderr);
    return std::atoi(argv[3]);
}
