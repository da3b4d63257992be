/*
 * Tests the path helpers offered to pages: normalising, joining and resolving paths, and splitting
 * them into folder, base name and extension, all worked out on the path strings.
 */
#include "shell/page_path.hpp"

#include <gtest/gtest.h>

namespace {

using namespace kestrovane::shell;

TEST(PagePath, NormalizesLexically) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "."},          {"/", "/"},           {"a//b/./c/../d/", "a/b/d"}, {"/a/../../b", "/b"},
        {"../a/../..", "../.."}, {"./", "."},      {"/..", "/"},                {"a/..", "."},
    };
    for (const auto& [path, normal] : cases) EXPECT_EQ(normalize_path(path), normal) << path;
}

TEST(PagePath, JoinsAndResolves) {
    EXPECT_EQ(join_paths({"/home/player", "mods", "../saves", "", "w.dat"}), "/home/player/saves/w.dat");
    EXPECT_EQ(join_paths({"", ""}), ".");
    EXPECT_EQ(join_paths({"a", "/b"}), "a/b");  // joining never restarts at an absolute part
    EXPECT_EQ(resolve_paths("/work", {"a", "b/../c"}), "/work/a/c");
    // Unlike join_paths, resolve_paths restarts at an absolute part, and it starts from the given
    // folder.
    EXPECT_EQ(resolve_paths("/work", {"a", "/etc", "x"}), "/etc/x");
    EXPECT_EQ(resolve_paths("/work", {}), "/work");
}

TEST(PagePath, SplitsIntoFolderBaseAndExtension) {
    EXPECT_EQ(path_dirname("/a/b/"), "/a");
    EXPECT_EQ(path_dirname("/a"), "/");
    EXPECT_EQ(path_dirname("a"), ".");
    EXPECT_EQ(path_dirname("/"), "/");
    EXPECT_EQ(path_basename("/a/b.txt/"), "b.txt");
    EXPECT_EQ(path_basename("/a/b.txt", ".txt"), "b");
    EXPECT_EQ(path_basename("/a/.txt", ".txt"), ".txt");
    EXPECT_EQ(path_basename("/"), "");
    // Only the text after the last dot of the last part counts, without the dot. A leading dot
    // marks a hidden name with no extension.
    EXPECT_EQ(path_extname("mods/sodium.tar.gz"), "gz");
    EXPECT_EQ(path_extname("/home/.profile"), "");
    EXPECT_EQ(path_extname("/a.b/c"), "");
    EXPECT_TRUE(path_is_absolute("/a"));
    EXPECT_FALSE(path_is_absolute("a/b"));
    EXPECT_FALSE(path_is_absolute(""));
}

}  // namespace
