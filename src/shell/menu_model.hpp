// Menus and their items as the page builds them: plain records in the
// resource table. The desktop's widgets are made from these whenever a menu
// is shown, so a change shows the next time (or at once for a window's menu
// bar, which the shell rebuilds).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "json/record.hpp"
#include "shell/resource_table.hpp"

namespace kestrovane::shell {

enum class MenuKind { menu, submenu, item, check, icon, separator, predefined };

// A callback that the page in the window `label` registered with its bridge.
struct PageCallback {
    std::string label;
    std::uint32_t handler = 0;
};

struct MenuEntry {
    MenuKind kind = MenuKind::item;
    std::string id;  // the page's own name for it
    std::string text;
    bool enabled = true;
    bool checked = false;                    // check items
    std::optional<std::string> accelerator;  // "CmdOrCtrl+Q"
    std::optional<ResourceId> icon;          // an image, icon items
    std::vector<ResourceId> items;           // menus and submenus
    std::string action;                      // predefined items: "copy", "quit", ...
    std::optional<PageCallback> callback;    // items the page acts on: called with `id` on a click
};

// "menu", "submenu", "item", "check", "icon", "separator"; "predefined" is
// not made by name.
std::optional<MenuKind> menu_kind(std::string_view name);
std::string_view menu_kind_name(MenuKind kind);

// The entry with this id, when it is a menu or submenu.
std::shared_ptr<MenuEntry> find_menu(const ResourceTable& table, ResourceId id);

// Puts `items` into the menu `menu` at `position` (their order kept). Fails,
// changing nothing, when one is not a menu item, is a top-level menu, or
// would hold the menu itself, or when the position lies past the end.
Result<void> insert_items(ResourceTable& table, ResourceId menu, const std::vector<ResourceId>& items,
                          std::size_t position);

// Takes the first place holding `item` out of the menu.
Result<void> remove_item(ResourceTable& table, ResourceId menu, ResourceId item);

// Takes the item at `position` out of the menu and answers its id.
Result<ResourceId> remove_item_at(ResourceTable& table, ResourceId menu, std::size_t position);

// The first item under `menu`, at any depth, whose page id is `id`.
std::optional<ResourceId> find_item(const ResourceTable& table, ResourceId menu, std::string_view id);

// Whether a page's callback may be given to an item of this kind (one that is
// clicked, not opened).
bool takes_callback(MenuKind kind);

// The items lose the callbacks of the page in window `label`: it is gone.
void drop_callbacks(ResourceTable& table, std::string_view label);

// {"rid", "id", "kind", "text", "enabled", "checked", "accelerator", "icon", "items"}
json::Value describe_menu_entry(ResourceId rid, const MenuEntry& entry);

// A menu bar of File, Edit and Window ("file", "edit", "window") with the
// usual predefined items, each under its action's name ("quit", "copy", ...).
ResourceId add_default_menu(ResourceTable& table);

}  // namespace kestrovane::shell
