/*
 * Tests the menu model held in a ResourceTable. Menus, submenus and items are MenuEntry objects
 * stored under table ids, and a menu keeps its children as a list of those ids. insert_items,
 * remove_item_at and remove_item edit that list and check positions and kinds. find_item searches
 * nested menus by entry id, and add_default_menu builds a stock menu tree.
 */
#include "shell/menu_model.hpp"

#include <gtest/gtest.h>

namespace {

using namespace kestrovane::shell;

// Adds a bare entry of the given kind. A fresh table hands out ids in order, so the first entry
// added gets id 1.
ResourceId add(ResourceTable& table, MenuKind kind, std::string id) {
    auto entry = std::make_shared<MenuEntry>();
    entry->kind = kind;
    entry->id = std::move(id);
    return table.add(entry);
}

// Dereferences find_menu's result without a check, so callers pass only ids of menus.
std::vector<ResourceId> items_of(const ResourceTable& table, ResourceId menu) { return find_menu(table, menu)->items; }

TEST(MenuModel, InsertsAtPositionsAndRemoves) {
    ResourceTable table;
    const ResourceId menu = add(table, MenuKind::menu, "main");
    const ResourceId a = add(table, MenuKind::item, "a"), b = add(table, MenuKind::check, "b"),
                     c = add(table, MenuKind::separator, "c");
    ASSERT_TRUE(insert_items(table, menu, {a, c}, 0));
    // Inserting b at position 1 puts it between a and c, which gives a, b, c.
    ASSERT_TRUE(insert_items(table, menu, {b}, 1));
    EXPECT_EQ(items_of(table, menu), (std::vector<ResourceId>{a, b, c}));

    // Positions count from 0 over the three items, and 4 lies past the end.
    auto past = insert_items(table, menu, {a}, 4);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error(), "The position 4 lies past the end of the menu's 3 items");

    auto removed = remove_item_at(table, menu, 1);
    ASSERT_TRUE(removed);
    EXPECT_EQ(*removed, b);
    // Once b is gone only a and c remain, so position 2 is out of range.
    EXPECT_FALSE(remove_item_at(table, menu, 2));
    ASSERT_TRUE(remove_item(table, menu, a));
    // The second removal of a, id 2, finds nothing, and the error names menu 1 and that id.
    EXPECT_EQ(remove_item(table, menu, a).error(), "The menu 1 does not hold 2");
    EXPECT_EQ(items_of(table, menu), (std::vector<ResourceId>{c}));
}

TEST(MenuModel, RefusesWhatCannotGoInAndChangesNothing) {
    ResourceTable table;
    const ResourceId menu = add(table, MenuKind::menu, "main");
    const ResourceId other = add(table, MenuKind::menu, "other");
    const ResourceId outer = add(table, MenuKind::submenu, "outer");
    const ResourceId inner = add(table, MenuKind::submenu, "inner");
    const ResourceId item = add(table, MenuKind::item, "item");
    ASSERT_TRUE(insert_items(table, outer, {inner}, 0));

    // The refusal covers the whole batch: item, listed before the menu, is not added either, as
    // the empty check below confirms.
    EXPECT_EQ(insert_items(table, menu, {item, other}, 0).error(), "The menu 2 cannot be an item");
    // inner already sits in outer, so putting outer into inner would make a loop; inserting inner
    // into itself is refused the same way.
    EXPECT_EQ(insert_items(table, inner, {outer}, 0).error(), "The submenu 3 holds the menu it would go into");
    EXPECT_EQ(insert_items(table, inner, {inner}, 0).error(), "The submenu 4 holds the menu it would go into");
    EXPECT_EQ(insert_items(table, menu, {99}, 0).error(), "There is no menu item with id 99");
    // item, id 5, is not a menu and cannot take children.
    EXPECT_EQ(insert_items(table, item, {inner}, 0).error(), "There is no menu with id 5");
    EXPECT_TRUE(items_of(table, menu).empty());
    EXPECT_EQ(items_of(table, inner).size(), 0u);
}

TEST(MenuModel, FindsItemsAtAnyDepthAndSkipsClosedOnes) {
    ResourceTable table;
    const ResourceId menu = add_default_menu(table);
    const ResourceId file = items_of(table, menu).front();
    const ResourceId close = items_of(table, file).front();
    auto found = find_item(table, menu, "close_window");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, close);  // the File menu's, met before the Window menu's
    const auto described = describe_menu_entry(close, *table.get<MenuEntry>(close));
    EXPECT_EQ(described["kind"], "predefined");
    EXPECT_EQ(described["text"], "Close Window");
    EXPECT_EQ(described["accelerator"], "CmdOrCtrl+W");
    ASSERT_TRUE(find_item(table, menu, "paste"));

    ASSERT_TRUE(table.close(close));
    found = find_item(table, menu, "close_window");
    ASSERT_TRUE(found);
    EXPECT_NE(*found, close);
    EXPECT_FALSE(table.close(close));
    EXPECT_FALSE(table.contains(close));
}

}  // namespace
