/*
 * Checks find_java, which tries the path that `which java` prints before a list of fallback
 * locations. It also checks expand_java_pattern, which turns a '*' in a folder name into the
 * matching folders, newest version first. The JavaLookup fixture controls the only `which` on
 * PATH: what it prints, how it ends, or whether it exists at all, and records its runs. Each
 * result is reduced to one string, the chosen path or the error text.
 */
#include "commands/minecraft/java_lookup.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "platform/launch_facts.hpp"
#include "platform/utf8.hpp"
#include "stand_in.hpp"
#include "support/system.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace kestrovane;
using kestrovane::testing::ScopedEnv;
using kestrovane::testing::TempDir;
using kestrovane::testing::write_file;
namespace fs = std::filesystem;

// A program search path holding only a stand-in `which` that prints what it
// is told and ends as it is told, or no `which` at all.
class JavaLookup : public ::testing::Test {
protected:
    void SetUp() override { kestrovane::testing::install_stand_in(bin, "which"); }
    // Replacing behaviour sets what the next `which` run prints and how it ends; runs are appended
    // to which-runs.
    void which(const char* output, const char* status) {
        behaviour.emplace(dir / "which-runs", output, status);
    }
    // The path on success, else find_java's error message, so both outcomes compare as plain
    // strings.
    std::string found(std::span<const std::string_view> fallbacks) {
        auto java = find_java(fallbacks);
        return java ? java->string() : java.error();
    }

    // dir is declared before bin and path, which are built from it.
    TempDir dir;
    fs::path bin = dir / "bin";
    ScopedEnv path{"PATH", bin};
    std::optional<kestrovane::testing::StandInBehaviour> behaviour;
};

TEST_F(JavaLookup, AnswersWhatWhichPrintsTrimmedAndUntested) {
    std::string fallback = (dir / "jdk/bin/java").string();
    write_file(fallback, "");
    std::vector<std::string_view> fallbacks = {fallback};
    // The printed path wins over an existing fallback, with its spaces and newline trimmed, though
    // nothing exists there. The record shows `which` asked once, for java, in the current folder.
    which("  /nowhere/bin/java\n", "0");
    EXPECT_EQ(found(fallbacks), "/nowhere/bin/java");
    const std::vector<kestrovane::testing::StandInRun> asked = {{platform::path_text(fs::current_path()), {"java"}}};
    EXPECT_EQ(kestrovane::testing::stand_in_runs(dir / "which-runs"), asked);
}

TEST_F(JavaLookup, FallsBackWhenWhichFindsNothing) {
    std::string fallback = (dir / "jdk/bin/java").string();
    write_file(fallback, "");
    std::vector<std::string_view> fallbacks = {"/no/such/java", fallback};
    struct Which {
        const char* output;
        const char* status;
    };
    // Each case leaves `which` useless: empty output, only whitespace, status 1, or a run that
    // aborts. The missing first fallback is then skipped and the second, existing one returned.
    for (const Which& w : {Which{"", "0"}, Which{"\n \n", "0"}, Which{"/usr/bin/java\n", "1"},
                           Which{"/usr/bin/java\n", "abort"}}) {
        which(w.output, w.status);
        EXPECT_EQ(found(fallbacks), fallback) << "[" << w.output << "] " << w.status;
    }
    fs::remove(bin / kestrovane::testing::program_name("which"));
    EXPECT_EQ(found(fallbacks), fallback) << "no which at all";
    fs::remove(fallback);
    EXPECT_EQ(found(fallbacks), "Could not find `java` executable. Please install Java.");
}

TEST_F(JavaLookup, WildcardsTryTheNewestVersionFirstAndPatternsInOrder) {
    const fs::path java = dir / "Program Files/Java";
    // other-99 matches neither pattern, and jdk-21 matches jdk* but holds no java.exe.
    for (const char* folder : {"jdk1.8.0_301", "jdk-17.0.2", "jdk-17.0.10", "jre1.8.0_401", "other-99"}) {
        write_file(java / folder / "bin/java.exe", "");
    }
    fs::create_directories(java / "jdk-21/bin");  // no java in it
    std::string jre = (java / "jre*/bin/java.exe").string();
    std::string jdk = (java / "jdk*/bin/java.exe").string();

    auto expanded = expand_java_pattern(jdk);
    std::vector<std::string> names;
    for (const auto& p : expanded) names.push_back(p.parent_path().parent_path().filename().string());
    // Expansion lists matching folders whether or not java.exe exists, so jdk-21 leads. Versions
    // compare by number, putting 17.0.10 before 17.0.2, which a plain text sort would not do.
    EXPECT_EQ(names, (std::vector<std::string>{"jdk-21", "jdk-17.0.10", "jdk-17.0.2", "jdk1.8.0_301"}));

    std::vector<std::string_view> jdk_first = {jdk, jre};
    // find_java passes over jdk-21, which has no java.exe, and takes the next expanded entry.
    EXPECT_EQ(found(jdk_first), (java / "jdk-17.0.10/bin/java.exe").string());
    std::vector<std::string_view> jre_first = {jre, jdk};
    EXPECT_EQ(found(jre_first), (java / "jre1.8.0_401/bin/java.exe").string());
    // Without the wildcard a "*" is only a character of a name.
    EXPECT_EQ(expand_java_pattern("/opt/java/bin/java"), std::vector<fs::path>{"/opt/java/bin/java"});
    EXPECT_TRUE(expand_java_pattern((dir / "missing/jdk*/bin/java").string()).empty());
}

// Windows's own Java locations on the real system: the first location that
// holds a Java wins, and in it the newest version.
TEST_F(JavaLookup, WindowsFindsTheNewestJavaInTheProgramFolders) {
    if (!kestrovane::testing::on_windows()) {
        GTEST_SKIP() << "the Linux locations (/usr/bin, /usr/lib/jvm) belong to the system's packages";
    }
    // The host's own fallback list, the same one a real launch uses.
    const auto fallbacks = platform::host_launch_facts().java_fallbacks;
    // The test only proves something if no Java is found before it adds its own.
    if (find_java(fallbacks)) GTEST_SKIP() << "a Java is installed here, which would be found first";
    const fs::path programs = platform::path_from_utf8("C:/Program Files/Java");
    const fs::path programs_x86 = platform::path_from_utf8("C:/Program Files (x86)/Java");
    // Only what the test puts there is taken away again.
    struct Made {
        std::vector<fs::path> folders;
        ~Made() {
            std::error_code ignored;
            for (const fs::path& folder : folders) fs::remove_all(folder, ignored);
        }
    } made;
    for (const fs::path& java : {programs, programs_x86}) {
        if (!platform::exists(java)) {
            made.folders.push_back(java);
            continue;
        }
        for (const char* version : {"jdk-17.0.2", "jdk-21.0.1", "jdk-9", "jre1.8.0_401"}) {
            made.folders.push_back(java / version);
        }
    }
    for (const char* version : {"jdk-17.0.2", "jdk-21.0.1", "jdk-9"}) write_file(programs / version / "bin/java.exe", "");
    write_file(programs_x86 / "jre1.8.0_401/bin/java.exe", "");
    // jdk-21.0.1 beats jdk-17.0.2 and jdk-9 within Program Files, which is searched before the x86
    // folder's JRE.
    EXPECT_EQ(found(fallbacks), "C:/Program Files/Java/jdk-21.0.1/bin/java.exe");

    write_file(programs / "jre1.8.0_401/bin/java.exe", "");
    EXPECT_EQ(found(fallbacks), "C:/Program Files/Java/jre1.8.0_401/bin/java.exe") << "a JRE before a JDK";

    for (const char* version : {"jdk-17.0.2", "jdk-21.0.1", "jdk-9", "jre1.8.0_401"}) fs::remove_all(programs / version);
    // With Program Files emptied, the x86 folder's JRE is the only Java left.
    EXPECT_EQ(found(fallbacks), "C:/Program Files (x86)/Java/jre1.8.0_401/bin/java.exe");
}

}  // namespace
