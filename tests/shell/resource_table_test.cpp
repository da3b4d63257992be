/*
 * Tests that the resource table hands out ids from 1 upward without reusing closed ones, and that
 * get returns null for a closed id or for a type other than the one stored.
 */
#include "shell/resource_table.hpp"

#include <gtest/gtest.h>

namespace {

using namespace kestrovane::shell;

TEST(ResourceTable, GivesEachIdOnceAndOnlyToItsKind) {
    ResourceTable table;
    const ResourceId first = table.add(std::make_shared<int>(7));
    const ResourceId second = table.add(std::make_shared<std::string>("menu"));
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    EXPECT_EQ(*table.get<int>(first), 7);
    EXPECT_EQ(table.get<std::string>(first), nullptr);
    EXPECT_TRUE(table.close(first));
    EXPECT_EQ(table.add(std::make_shared<int>(8)), 3u);
    EXPECT_EQ(table.get<int>(first), nullptr);
}

}  // namespace
