/*
 * Keeps menus as MenuEntry records in the resource table, where menus and submenus list their
 * children by id in `items`. Edits go through find_menu, which returns the table's own shared
 * record, so changes to `items` land in the table directly. insert_items checks every new item,
 * recursing through holds, before it changes anything, so no menu ends up inside itself. find_item
 * and describe_menu_entry read the same id lists.
 */
#include "shell/menu_model.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace kestrovane::shell {

namespace {

// The seven pairs cover every MenuKind and serve both directions of the name lookup.
constexpr std::array<std::pair<MenuKind, std::string_view>, 7> kind_names{{
    {MenuKind::menu, "menu"},
    {MenuKind::submenu, "submenu"},
    {MenuKind::item, "item"},
    {MenuKind::check, "check"},
    {MenuKind::icon, "icon"},
    {MenuKind::separator, "separator"},
    {MenuKind::predefined, "predefined"},
}};

// Searches depth-first and is true when `wanted` sits anywhere below `menu`; an id that is not a
// MenuEntry record ends that branch with false.
bool holds(const ResourceTable& table, ResourceId menu, ResourceId wanted) {
    auto entry = table.get<MenuEntry>(menu);
    if (!entry) return false;
    for (ResourceId item : entry->items) {
        if (item == wanted || holds(table, item, wanted)) return true;
    }
    return false;
}

}  // namespace

std::optional<MenuKind> menu_kind(std::string_view name) {
    for (const auto& [kind, text] : kind_names) {
        // "predefined" is skipped, so naming it gives nullopt, the same as an unknown name.
        if (text == name && kind != MenuKind::predefined) return kind;
    }
    return std::nullopt;
}

std::string_view menu_kind_name(MenuKind kind) {
    for (const auto& [candidate, text] : kind_names) {
        if (candidate == kind) return text;
    }
    return "item";
}

bool takes_callback(MenuKind kind) {
    return kind == MenuKind::item || kind == MenuKind::check || kind == MenuKind::icon;
}

void drop_callbacks(ResourceTable& table, std::string_view label) {
    table.for_each<MenuEntry>([&](ResourceId, MenuEntry& entry) {
        // Only the callback goes; the entry stays in the table and in every menu that lists it.
        if (entry.callback && entry.callback->label == label) entry.callback.reset();
    });
}

std::shared_ptr<MenuEntry> find_menu(const ResourceTable& table, ResourceId id) {
    auto entry = table.get<MenuEntry>(id);
    if (!entry || (entry->kind != MenuKind::menu && entry->kind != MenuKind::submenu)) return nullptr;
    return entry;
}

Result<void> insert_items(ResourceTable& table, ResourceId menu, const std::vector<ResourceId>& items,
                          std::size_t position) {
    auto target = find_menu(table, menu);
    if (!target) return fail(no_resource("menu", menu));
    // position may equal the size, which appends: for three items, 3 is accepted and 4 fails.
    if (position > target->items.size()) {
        return fail("The position " + std::to_string(position) + " lies past the end of the menu's " +
                    std::to_string(target->items.size()) + " items");
    }
    // Every item is checked before the single insert below, so one bad id leaves the menu
    // unchanged.
    for (ResourceId item : items) {
        auto entry = table.get<MenuEntry>(item);
        if (!entry) return fail(no_resource("menu item", item));
        if (entry->kind == MenuKind::menu) return fail("The menu " + std::to_string(item) + " cannot be an item");
        // A submenu that already holds `menu` would form a cycle, and holds and find_item would
        // then recurse without end.
        if (item == menu || holds(table, item, menu)) {
            return fail("The submenu " + std::to_string(item) + " holds the menu it would go into");
        }
    }
    // Duplicates are not rejected; remove_item takes out only the first occurrence.
    target->items.insert(target->items.begin() + static_cast<std::ptrdiff_t>(position), items.begin(), items.end());
    return {};
}

Result<void> remove_item(ResourceTable& table, ResourceId menu, ResourceId item) {
    auto target = find_menu(table, menu);
    if (!target) return fail(no_resource("menu", menu));
    auto it = std::find(target->items.begin(), target->items.end(), item);
    if (it == target->items.end()) return fail("The menu " + std::to_string(menu) + " does not hold " + std::to_string(item));
    target->items.erase(it);
    return {};
}

Result<ResourceId> remove_item_at(ResourceTable& table, ResourceId menu, std::size_t position) {
    auto target = find_menu(table, menu);
    if (!target) return fail(no_resource("menu", menu));
    // Unlike insert_items, position must lie strictly below the size.
    if (position >= target->items.size()) {
        return fail("The menu has no item at position " + std::to_string(position));
    }
    const ResourceId removed = target->items[position];
    target->items.erase(target->items.begin() + static_cast<std::ptrdiff_t>(position));
    return removed;
}

std::optional<ResourceId> find_item(const ResourceTable& table, ResourceId menu, std::string_view id) {
    auto entry = table.get<MenuEntry>(menu);
    if (!entry) return std::nullopt;
    // Each child's subtree is searched before its next sibling, so in the default menu
    // "close_window" finds the File item, not the Window one.
    for (ResourceId item : entry->items) {
        auto child = table.get<MenuEntry>(item);
        if (!child) continue;
        if (child->id == id) return item;
        if (auto deeper = find_item(table, item, id)) return deeper;
    }
    return std::nullopt;
}

json::Value describe_menu_entry(ResourceId rid, const MenuEntry& entry) {
    json::Value items = json::Value::array();
    // Children appear as ids only, and `action` and `callback` are not reported.
    for (ResourceId item : entry.items) items.push_back(item);
    return json::Value{
        {"rid", rid},
        {"id", entry.id},
        {"kind", menu_kind_name(entry.kind)},
        {"text", entry.text},
        {"enabled", entry.enabled},
        {"checked", entry.checked},
        {"accelerator", entry.accelerator ? json::Value(*entry.accelerator) : json::Value(nullptr)},
        {"icon", entry.icon ? json::Value(*entry.icon) : json::Value(nullptr)},
        {"items", std::move(items)},
    };
}

// Builds bottom-up: each submenu's children enter the table before the submenu, and the submenus
// before the bar. On a table whose next id is 1, File's items get 1 to 3 and File gets 4, Edit's
// seven items get 5 to 11 and Edit gets 12, Window's items get 13 to 15 and Window gets 16, and
// the bar gets 17.
ResourceId add_default_menu(ResourceTable& table) {
    struct Predefined {
        const char* action;
        const char* text;
        const char* accelerator;
    };
    auto submenu = [&table](const char* id, const char* text, std::initializer_list<Predefined> items) {
        auto entry = std::make_shared<MenuEntry>();
        entry->kind = MenuKind::submenu;
        entry->id = id;
        entry->text = text;
        for (const Predefined& item : items) {
            auto child = std::make_shared<MenuEntry>();
            // An empty action marks a separator row.
            child->kind = item.action[0] == 0 ? MenuKind::separator : MenuKind::predefined;
            child->action = item.action;
            child->text = item.text;
            if (item.accelerator[0] != 0) child->accelerator = item.accelerator;
            const ResourceId id = table.add(child);
            // A separator has no action to name it, so it takes its own resource id, which is
            // known only after add: File's separator becomes "2" in the example above.
            child->id = item.action[0] == 0 ? std::to_string(id) : item.action;
            entry->items.push_back(id);
        }
        return table.add(entry);
    };
    auto menu = std::make_shared<MenuEntry>();
    menu->kind = MenuKind::menu;
    menu->items = {
        submenu("file", "File", {{"close_window", "Close Window", "CmdOrCtrl+W"}, {"", "", ""}, {"quit", "Quit", "CmdOrCtrl+Q"}}),
        submenu("edit", "Edit", {{"undo", "Undo", "CmdOrCtrl+Z"},
                         {"redo", "Redo", "CmdOrCtrl+Shift+Z"},
                         {"", "", ""},
                         {"cut", "Cut", "CmdOrCtrl+X"},
                         {"copy", "Copy", "CmdOrCtrl+C"},
                         {"paste", "Paste", "CmdOrCtrl+V"},
                         {"select_all", "Select All", "CmdOrCtrl+A"}}),
        submenu("window", "Window", {{"minimize", "Minimize", ""}, {"maximize", "Maximize", ""}, {"close_window", "Close Window", ""}}),
    };
    const ResourceId id = table.add(menu);
    menu->id = std::to_string(id);
    return id;
}

}  // namespace kestrovane::shell
