// Menus and their items: built by the page, shown as a window's menu bar or
// popped up over the window. A click on an item that holds a page's callback
// calls it with the item's id; a window's menu binds its items' accelerators
// to the window's keys. The macOS application menus have no place on this
// desktop; those operations change nothing and say so.
#include <vector>

#include "shell/call_args.hpp"
#include "shell/gtk/bridge.hpp"
#include "shell/gtk/images.hpp"
#include "shell/gtk/menus.hpp"
#include "shell/gtk/shell_call.hpp"
#include "shell/gtk/shell_state.hpp"
#include "shell/gtk/windows.hpp"
#include "shell/menu_model.hpp"
#include "shell/shell.hpp"

namespace kestrovane::shell {

namespace {

// Menus, items and images share the shell's one resource table. An image id from the image
// facility can therefore serve as a menu icon id.
ResourceTable& table() { return gtk::shell_state()->resources; }

// "CmdOrCtrl+Shift+S" as GTK's key and modifiers; nothing when it names no key.
struct Accelerator {
    // 0 stands for no key. parse_accelerator treats 0 as failure.
    guint key = 0;
    GdkModifierType modifiers{};
};

// Splits on '+' into modifier words followed by one final key. "CmdOrCtrl+Shift+S" gives
// Control|Shift with the keyval of "s".
std::optional<Accelerator> parse_accelerator(std::string_view text) {
    Accelerator accelerator;
    std::size_t start = 0;
    while (true) {
        // Searching from start + 1 lets a part begin with '+'. For "Ctrl++", the first part is
        // "Ctrl", then start is 5, no further '+' is found, and the key part is "+".
        const std::size_t plus = text.find('+', start + 1);
        const std::string part(text.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start));
        if (plus == std::string_view::npos) {
            // A single character is taken as a Unicode key and lowercased, so "S" and "s" name the
            // same key. Shift has to be given as a modifier.
            if (part.size() == 1) {
                accelerator.key = gdk_unicode_to_keyval(g_ascii_tolower(part[0]));
            } else {
                // Maps "Enter", "Esc" and "Space" to GDK's key names. Any other name, such as "F5"
                // or "Tab", goes to gdk_keyval_from_name unchanged.
                const std::string name = part == "Enter" ? "Return" : part == "Esc" ? "Escape" : part == "Space" ? "space" : part;
                accelerator.key = gdk_keyval_from_name(name.c_str());
            }
            // A name GDK does not know makes the whole accelerator invalid, as in "Ctrl+Banana".
            if (accelerator.key == 0 || accelerator.key == GDK_KEY_VoidSymbol) return std::nullopt;
            return accelerator;
        }
        // Modifier words are compared in lower case, so "SHIFT" and "shift" are the same.
        gchar* folded = g_ascii_strdown(part.c_str(), -1);
        const std::string modifier = folded;
        g_free(folded);
        // CmdOrCtrl, CommandOrControl, Ctrl and Control become Control. Cmd, Command, Meta and
        // Super become Super.
        if (modifier == "cmdorctrl" || modifier == "commandorcontrol" || modifier == "ctrl" || modifier == "control") {
            accelerator.modifiers = GdkModifierType(accelerator.modifiers | GDK_CONTROL_MASK);
        } else if (modifier == "shift") {
            accelerator.modifiers = GdkModifierType(accelerator.modifiers | GDK_SHIFT_MASK);
        } else if (modifier == "alt" || modifier == "option") {
            accelerator.modifiers = GdkModifierType(accelerator.modifiers | GDK_MOD1_MASK);
        } else if (modifier == "super" || modifier == "cmd" || modifier == "command" || modifier == "meta") {
            accelerator.modifiers = GdkModifierType(accelerator.modifiers | GDK_SUPER_MASK);
        } else {
            // An unknown modifier word rejects the whole accelerator rather than being skipped.
            return std::nullopt;
        }
        start = plus + 1;
    }
}

// What a predefined item does, on the window labelled `label`.
struct ItemAction {
    // The predefined action's name, matched by run_action.
    std::string action;
    // The label of the window the action works on, fixed when the widget is built.
    std::string label;
};

// "quit" destroys every window. Every other action looks up its window by label at click time and
// does nothing if that window is gone or the action name is unknown.
void run_action(GtkMenuItem*, gpointer data) {
    const auto& [action, label] = *static_cast<ItemAction*>(data);
    gtk::ShellState& state = *gtk::shell_state();
    if (action == "quit") {
        // Window pointers are gathered before any is destroyed, so the loop never walks
        // state.windows while destroying.
        std::vector<GtkWindow*> windows;
        for (const auto& [name, entry] : state.windows) windows.push_back(entry.window);
        for (GtkWindow* window : windows) gtk_widget_destroy(GTK_WIDGET(window));
        return;
    }
    auto it = state.windows.find(label);
    if (it == state.windows.end()) return;
    GtkWindow* window = it->second.window;
    WebKitWebView* view = it->second.view;
    // gtk_window_close asks the window to close as its close button would, rather than destroying
    // it.
    if (action == "close_window") gtk_window_close(window);
    else if (action == "minimize") gtk_window_iconify(window);
    else if (action == "maximize") gtk_window_is_maximized(window) ? gtk_window_unmaximize(window) : gtk_window_maximize(window);
    else if (action == "cut") webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_CUT);
    else if (action == "copy") webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_COPY);
    else if (action == "paste") webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_PASTE);
    else if (action == "select_all") webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_SELECT_ALL);
    else if (action == "undo") webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_UNDO);
    else if (action == "redo") webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_REDO);
}

// Destroy notify for the ItemAction given to g_signal_connect_data. It runs when that handler is
// disconnected, such as when the item widget is destroyed.
void free_action(gpointer data, GClosure*) { delete static_cast<ItemAction*>(data); }

// The user's tick stays in the item.
void on_toggled(GtkCheckMenuItem* widget, gpointer data) {
    // Writes the widget's state back into the entry, so is_checked and any rebuilt menu show it.
    // An entry closed meanwhile is skipped.
    if (auto entry = table().get<MenuEntry>(GPOINTER_TO_UINT(data))) entry->checked = gtk_check_menu_item_get_active(widget);
}

// Runs after a check item has toggled, so the page reads the new tick.
void on_clicked(GtkMenuItem*, gpointer data) {
    // The entry is read by rid at click time. A closed entry, or one without a page callback, does
    // nothing.
    auto entry = table().get<MenuEntry>(GPOINTER_TO_UINT(data));
    if (!entry || !entry->callback) return;
    const gtk::ShellState& state = *gtk::shell_state();
    // The callback belongs to the page whose window made the item. If that window has gone, the
    // click is dropped.
    auto window = state.windows.find(entry->callback->label);
    // The page receives the entry's id text: the id it gave, or the rid in decimal.
    if (window != state.windows.end()) gtk::call_page(window->second.view, entry->callback->handler, entry->id);
}

// Builds one widget from an entry. The rid, not a copy of the entry, is handed to the signal
// handlers as a pointer-sized integer, so they see the entry's current state.
GtkWidget* item_widget(ResourceId rid, const MenuEntry& entry, const std::string& label, GtkAccelGroup* keys) {
    // A separator takes none of the text, accelerator, icon or signal setup below.
    if (entry.kind == MenuKind::separator) return gtk_separator_menu_item_new();
    GtkWidget* item = entry.kind == MenuKind::check ? gtk_check_menu_item_new() : gtk_menu_item_new();
    GtkWidget* text = gtk_accel_label_new(entry.text.c_str());
    gtk_label_set_xalign(GTK_LABEL(text), 0);
    // Binding the label to the item lets it show the shortcut to the right of the text.
    gtk_accel_label_set_accel_widget(GTK_ACCEL_LABEL(text), item);
    // Text that no longer parses is skipped here. new_menu and set_accelerator already refuse such
    // text.
    if (entry.accelerator) {
        if (auto accelerator = parse_accelerator(*entry.accelerator)) {
            gtk_accel_label_set_accel(GTK_ACCEL_LABEL(text), accelerator->key, accelerator->modifiers);
            // keys is null for popup menus, which only show the shortcut. Only a window's menu bar
            // binds the key.
            if (keys != nullptr) {
                gtk_widget_add_accelerator(item, "activate", keys, accelerator->key, accelerator->modifiers,
                                           GTK_ACCEL_VISIBLE);
            }
        }
    }
    // An icon id whose image has been closed leaves icon null, and the item shows its text only.
    std::shared_ptr<Image> icon = entry.icon ? table().get<Image>(*entry.icon) : nullptr;
    if (entry.kind == MenuKind::icon && icon) {
        GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
        GdkPixbuf* full = gtk::new_pixbuf(*icon);
        // Scaled to 16 by 16 pixels. Both pixbufs are unreferenced once the image widget holds the
        // small one.
        GdkPixbuf* small = gdk_pixbuf_scale_simple(full, 16, 16, GDK_INTERP_BILINEAR);
        gtk_box_pack_start(GTK_BOX(row), gtk_image_new_from_pixbuf(small), FALSE, FALSE, 0);
        g_object_unref(small);
        g_object_unref(full);
        gtk_box_pack_start(GTK_BOX(row), text, TRUE, TRUE, 0);
        gtk_container_add(GTK_CONTAINER(item), row);
    } else {
        gtk_container_add(GTK_CONTAINER(item), text);
    }
    gtk_widget_set_sensitive(item, entry.enabled);
    if (entry.kind == MenuKind::check) {
        // Set before the toggled handler is connected, so building the widget does not write back
        // into the entry.
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), entry.checked);
        g_signal_connect(item, "toggled", G_CALLBACK(on_toggled), GUINT_TO_POINTER(rid));
    }
    if (entry.kind == MenuKind::submenu) {
        // A submenu is built recursively with the same label and key group. Its items then act on
        // the same window and bind their keys too.
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), gtk::build_menu(rid, false, label, keys));
    }
    if (entry.kind == MenuKind::predefined) {
        // Each widget gets its own ItemAction, which free_action deletes together with the
        // handler.
        g_signal_connect_data(item, "activate", G_CALLBACK(run_action), new ItemAction{entry.action, label}, free_action,
                              GConnectFlags{});
    }
    if (entry.callback) g_signal_connect(item, "activate", G_CALLBACK(on_clicked), GUINT_TO_POINTER(rid));
    return item;
}

// The menu or item named by `key`, answering the call when there is none.
std::shared_ptr<MenuEntry> entry_arg(ShellCall& call, const char* key = "rid") {
    // The id is read from "rid" unless the caller names another key.
    auto id = CallArgs(call.name, call.args).id(key);
    if (!id) {
        call.respond.reject(id.error());
        return nullptr;
    }
    auto entry = table().get<MenuEntry>(*id);
    // The call is rejected here, so callers only return when this yields null.
    if (!entry) call.respond.reject(no_resource("menu item", *id));
    return entry;
}

// Every change rebuilds all windows' menu bars before answering. The page then sees its change on
// screen once the call resolves.
void changed(ShellCall& call, const json::Value& answer = nullptr) {
    gtk::refresh_window_menus();
    call.respond.resolve(answer);
}

Result<void> check_accelerator(const std::optional<std::string>& accelerator) {
    // An absent or null accelerator passes. Only text that is given has to parse.
    if (accelerator && !parse_accelerator(*accelerator)) {
        return fail("Invalid accelerator `" + *accelerator + "`: modifiers (CmdOrCtrl, Ctrl, Shift, Alt, Super) and one key joined by +");
    }
    return {};
}

Result<void> check_icon(const std::optional<ResourceId>& icon) {
    // An icon id must name an image that is still in the table.
    if (icon && !table().get<Image>(*icon)) return fail(no_resource("image", *icon));
    return {};
}

// Creates a menu or item from the options and answers {rid, id}. Any "items" given are inserted at
// once.
void new_menu(ShellCall& call) {
    CallArgs args(call.name, call.args);
    auto kind_name = args.optional_text("kind");
    if (!kind_name) return call.respond.reject(kind_name.error());
    // The kind defaults to "menu". Any word menu_kind does not know is refused with the list of
    // kinds.
    auto kind = menu_kind(kind_name->value_or("menu"));
    if (!kind) return call.respond.reject(args.wrong("kind", "is one of menu, submenu, item, check, icon, separator").message);
    auto entry = std::make_shared<MenuEntry>();
    entry->kind = *kind;
    auto id = args.optional_text("id");
    if (!id) return call.respond.reject(id.error());
    auto text = args.optional_text("text");
    if (!text) return call.respond.reject(text.error());
    auto enabled = args.flag_or("enabled", true);
    if (!enabled) return call.respond.reject(enabled.error());
    auto checked = args.flag_or("checked", false);
    if (!checked) return call.respond.reject(checked.error());
    auto accelerator = args.optional_text("accelerator");
    if (!accelerator) return call.respond.reject(accelerator.error());
    if (auto valid = check_accelerator(*accelerator); !valid) return call.respond.reject(valid.error());
    auto icon = args.optional_id("icon");
    if (!icon) return call.respond.reject(icon.error());
    if (auto valid = check_icon(*icon); !valid) return call.respond.reject(valid.error());
    auto action = args.optional_id("action");
    if (!action) return call.respond.reject(action.error());
    // Only the item, check and icon kinds may carry a page callback.
    if (*action && !takes_callback(*kind)) {
        return call.respond.reject(args.wrong("action", "is only for the kinds item, check and icon").message);
    }
    // The callback records the calling page's window label, so clicks go back to that page.
    if (*action) entry->callback = PageCallback{gtk::label_of(call.view), **action};
    entry->text = text->value_or("");
    entry->enabled = *enabled;
    entry->checked = *checked;
    entry->accelerator = *accelerator;
    entry->icon = *icon;
    // The entry enters the table before its id is set, because the default id is the rid itself:
    // rid 7 gives id "7".
    const ResourceId rid = table().add(entry);
    entry->id = id->value_or(std::to_string(rid));
    if (args.find("items") != nullptr) {
        auto items = args.ids("items");
        // If reading the ids or inserting them fails, the new entry is closed again and the call
        // leaves nothing in the table.
        auto put = items ? insert_items(table(), rid, *items, 0) : Result<void>(items.failure());
        if (!put) {
            table().close(rid);
            return call.respond.reject(put.error());
        }
    }
    call.respond.resolve(json::Value{{"rid", rid}, {"id", entry->id}});
}

// Where put_items inserts: end after the current items, start at 0, given at the page's
// "position".
enum class Place { end, start, given };

void put_items(ShellCall& call, Place place) {
    CallArgs args(call.name, call.args);
    auto menu = args.id("rid");
    if (!menu) return call.respond.reject(menu.error());
    auto items = args.ids("items");
    if (!items) return call.respond.reject(items.error());
    std::size_t position = 0;
    if (place == Place::given) {
        auto given = args.integer("position");
        if (!given) return call.respond.reject(given.error());
        // Negative positions are refused before the cast to size_t.
        if (*given < 0) return call.respond.reject(args.wrong("position", "must not be negative").message);
        position = static_cast<std::size_t>(*given);
    } else if (auto target = find_menu(table(), *menu); target && place == Place::end) {
        position = target->items.size();
    }
    auto put = insert_items(table(), *menu, *items, position);
    if (!put) return call.respond.reject(put.error());
    changed(call);
}

void append(ShellCall& call) { put_items(call, Place::end); }
void prepend(ShellCall& call) { put_items(call, Place::start); }
void insert(ShellCall& call) { put_items(call, Place::given); }

void remove(ShellCall& call) {
    CallArgs args(call.name, call.args);
    auto menu = args.id("rid");
    if (!menu) return call.respond.reject(menu.error());
    auto item = args.id("item");
    if (!item) return call.respond.reject(item.error());
    auto removed = remove_item(table(), *menu, *item);
    if (!removed) return call.respond.reject(removed.error());
    changed(call);
}

void remove_at(ShellCall& call) {
    CallArgs args(call.name, call.args);
    auto menu = args.id("rid");
    if (!menu) return call.respond.reject(menu.error());
    auto position = args.integer("position");
    if (!position) return call.respond.reject(position.error());
    if (*position < 0) return call.respond.reject(args.wrong("position", "must not be negative").message);
    // The position was checked to be non-negative, so the cast keeps its value.
    auto removed = remove_item_at(table(), *menu, static_cast<std::size_t>(*position));
    if (!removed) return call.respond.reject(removed.error());
    // Answers whatever remove_item_at returned for the removed item.
    changed(call, *removed);
}

void items(ShellCall& call) {
    auto id = CallArgs(call.name, call.args).id("rid");
    if (!id) return call.respond.reject(id.error());
    auto menu = find_menu(table(), *id);
    if (!menu) return call.respond.reject(no_resource("menu", *id));
    json::Value list = json::Value::array();
    for (ResourceId item : menu->items) {
        // Closed items are skipped, so the list can be shorter than menu->items.
        if (auto entry = table().get<MenuEntry>(item)) list.push_back(describe_menu_entry(item, *entry));
    }
    call.respond.resolve(list);
}

void get(ShellCall& call) {
    CallArgs args(call.name, call.args);
    auto menu = args.id("rid");
    if (!menu) return call.respond.reject(menu.error());
    auto id = args.text("id");
    if (!id) return call.respond.reject(id.error());
    // An unknown menu refuses the call, whereas an unknown item id inside a known menu answers
    // null.
    if (!find_menu(table(), *menu)) return call.respond.reject(no_resource("menu", *menu));
    auto found = find_item(table(), *menu, *id);
    call.respond.resolve(found ? describe_menu_entry(*found, *table().get<MenuEntry>(*found)) : json::Value(nullptr));
}

// Destruction is deferred to an idle callback, so the menu is not destroyed while its own
// deactivate signal is being emitted. G_SOURCE_REMOVE makes it run once.
void destroy_later(GtkMenuShell* menu, gpointer) {
    g_idle_add([](gpointer widget) -> gboolean {
        gtk_widget_destroy(GTK_WIDGET(widget));
        return G_SOURCE_REMOVE;
    }, menu);
}

// At `at` ({x, y} in the window, logical pixels), else where the pointer is.
void popup(ShellCall& call) {
    CallArgs args(call.name, call.args);
    auto id = args.id("rid");
    if (!id) return call.respond.reject(id.error());
    if (!find_menu(table(), *id)) return call.respond.reject(no_resource("menu", *id));
    GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(call.window));
    // A window that has not been realized has no GdkWindow to place the menu against.
    if (surface == nullptr) return call.respond.reject("the window is not shown");
    // A 1 by 1 rectangle with both gravities at north-west puts the menu's top-left corner on the
    // point.
    GdkRectangle place{0, 0, 1, 1};
    if (const json::Value* at = args.find("at")) {
        CallArgs point(call.name + " `at`", *at);
        auto x = point.number("x");
        auto y = point.number("y");
        if (!x || !y) return call.respond.reject(!x ? x.error() : y.error());
        // Fractional coordinates are truncated: 10.7 becomes 10.
        place.x = static_cast<int>(*x);
        place.y = static_cast<int>(*y);
    } else {
        GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(surface)));
        // Reads the pointer's position relative to the window, in the same coordinates as "at".
        gdk_window_get_device_position(surface, pointer, &place.x, &place.y, nullptr);
    }
    // No key group is passed, so shortcuts are shown but not bound while the popup is open.
    GtkWidget* menu = gtk::build_menu(*id, false, gtk::label_of(call.view));
    gtk_menu_attach_to_widget(GTK_MENU(menu), GTK_WIDGET(call.window), nullptr);
    g_signal_connect(menu, "deactivate", G_CALLBACK(destroy_later), nullptr);
    gtk_widget_show_all(menu);
    // The page's click reached the shell as a message, not as a desktop
    // event; the menu takes its grab from a press made for it.
    GdkEvent* trigger = gdk_event_new(GDK_BUTTON_PRESS);
    // The event holds its own reference to the window, which gdk_event_free releases.
    trigger->button.window = GDK_WINDOW(g_object_ref(surface));
    trigger->button.time = gtk_get_current_event_time();
    // Button 3 makes the press read as a right click.
    trigger->button.button = 3;
    gdk_event_set_device(trigger, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(surface))));
    gtk_menu_popup_at_rect(GTK_MENU(menu), surface, &place, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
    gdk_event_free(trigger);
    call.respond.resolve(nullptr);
}

void create_default(ShellCall& call) {
    const ResourceId rid = add_default_menu(table());
    // The default menu's id is read back from the table, since add_default_menu answers only the
    // rid.
    call.respond.resolve(json::Value{{"rid", rid}, {"id", table().get<MenuEntry>(rid)->id}});
}

void set_as_window_menu(ShellCall& call) {
    auto id = CallArgs(call.name, call.args).id("rid");
    if (!id) return call.respond.reject(id.error());
    auto menu = table().get<MenuEntry>(*id);
    // Only a top-level entry of kind menu can be a window's menu. An item or submenu is answered
    // as no such menu.
    if (!menu || menu->kind != MenuKind::menu) return call.respond.reject(no_resource("menu", *id));
    // Keyed by the calling window's label, so setting a menu again replaces that window's previous
    // one.
    gtk::shell_state()->window_menus[gtk::label_of(call.view)] = *id;
    changed(call);
}

void set_as_app_menu(ShellCall& call) {
    // Resolves with an ignored notice rather than rejecting. No menu state changes.
    call.respond.resolve(ignored("An application menu exists only on macOS; set the menu as the window's menu here"));
}

void set_as_windows_menu_for_macos_app(ShellCall& call) {
    call.respond.resolve(ignored("The Window menu of the application exists only on macOS"));
}

void set_as_help_menu_for_macos_app(ShellCall& call) {
    call.respond.resolve(ignored("The Help menu of the application exists only on macOS"));
}

void text(ShellCall& call) {
    if (auto entry = entry_arg(call)) call.respond.resolve(entry->text);
}

void set_text(ShellCall& call) {
    auto entry = entry_arg(call);
    if (!entry) return;
    auto text = CallArgs(call.name, call.args).text("text");
    if (!text) return call.respond.reject(text.error());
    entry->text = *text;
    changed(call);
}

void is_enabled(ShellCall& call) {
    if (auto entry = entry_arg(call)) call.respond.resolve(entry->enabled);
}

void set_enabled(ShellCall& call) {
    auto entry = entry_arg(call);
    if (!entry) return;
    auto enabled = CallArgs(call.name, call.args).flag("enabled");
    if (!enabled) return call.respond.reject(enabled.error());
    entry->enabled = *enabled;
    changed(call);
}

// A null accelerator takes it away.
void set_accelerator(ShellCall& call) {
    auto entry = entry_arg(call);
    if (!entry) return;
    auto accelerator = CallArgs(call.name, call.args).optional_text("accelerator");
    if (!accelerator) return call.respond.reject(accelerator.error());
    if (auto valid = check_accelerator(*accelerator); !valid) return call.respond.reject(valid.error());
    entry->accelerator = *accelerator;
    changed(call);
}

// The item `rid` names when it is of `kind` ("a check item"); otherwise the
// call is refused and there is none.
std::shared_ptr<MenuEntry> item_arg_of_kind(ShellCall& call, MenuKind kind, const char* kind_text) {
    auto entry = entry_arg(call);
    // When entry_arg found nothing, it has already rejected, and null is passed through.
    if (entry && entry->kind != kind) {
        // The rid is echoed from the call's own arguments, as in "The menu item 5 is not a check
        // item".
        call.respond.reject("The menu item " + call.args.value("rid", json::Value(0)).dump() + " is not " + kind_text);
        return nullptr;
    }
    return entry;
}

std::shared_ptr<MenuEntry> check_item_arg(ShellCall& call) { return item_arg_of_kind(call, MenuKind::check, "a check item"); }

void is_checked(ShellCall& call) {
    if (auto entry = check_item_arg(call)) call.respond.resolve(entry->checked);
}

void set_checked(ShellCall& call) {
    auto entry = check_item_arg(call);
    if (!entry) return;
    auto checked = CallArgs(call.name, call.args).flag("checked");
    if (!checked) return call.respond.reject(checked.error());
    entry->checked = *checked;
    changed(call);
}

// An image id, or null to take the icon away.
void set_icon(ShellCall& call) {
    auto entry = item_arg_of_kind(call, MenuKind::icon, "an icon item");
    if (!entry) return;
    auto icon = CallArgs(call.name, call.args).optional_id("icon");
    if (!icon) return call.respond.reject(icon.error());
    if (auto valid = check_icon(*icon); !valid) return call.respond.reject(valid.error());
    entry->icon = *icon;
    changed(call);
}

constexpr Operation operations[] = {
    {"new", new_menu},
    {"append", append},
    {"prepend", prepend},
    {"insert", insert},
    {"remove", remove},
    {"remove_at", remove_at},
    {"items", items},
    {"get", get},
    {"popup", popup},
    {"create_default", create_default},
    {"set_as_app_menu", set_as_app_menu},
    {"set_as_window_menu", set_as_window_menu},
    {"set_as_windows_menu_for_macos_app", set_as_windows_menu_for_macos_app},
    {"set_as_help_menu_for_macos_app", set_as_help_menu_for_macos_app},
    {"text", text},
    {"set_text", set_text},
    {"is_enabled", is_enabled},
    {"set_enabled", set_enabled},
    {"set_accelerator", set_accelerator},
    {"is_checked", is_checked},
    {"set_checked", set_checked},
    {"set_icon", set_icon},
};

}  // namespace

// Builds fresh widgets from the table on every call. bar chooses a menu bar or a popup menu, and
// label names the window that actions and callbacks work on.
GtkWidget* gtk::build_menu(ResourceId menu, bool bar, const std::string& label, GtkAccelGroup* keys) {
    GtkWidget* shell = bar ? gtk_menu_bar_new() : gtk_menu_new();
    // A menu id missing from the table gives an empty menu shell.
    if (auto entry = table().get<MenuEntry>(menu)) {
        for (ResourceId item : entry->items) {
            // Items closed since they were put in are gone from the menu.
            if (auto child = table().get<MenuEntry>(item)) {
                gtk_menu_shell_append(GTK_MENU_SHELL(shell), item_widget(item, *child, label, keys));
            }
        }
    }
    return shell;
}

// Discards every window's bar and key group and builds them again from window_menus, so every menu
// change runs through here.
void gtk::refresh_window_menus() {
    ShellState& state = *shell_state();
    // Drops assignments whose window has gone or whose menu has been closed. Such windows are left
    // with no bar.
    std::erase_if(state.window_menus, [&](const auto& menu) {
        return !state.windows.contains(menu.first) || !state.resources.get<MenuEntry>(menu.second);
    });
    for (const auto& [label, entry] : state.windows) {
        // The window's current bar and key group are found through object data set at the end of
        // the previous refresh.
        auto* old = static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(entry.window), "kestrovane-menu-bar"));
        if (old != nullptr) gtk_widget_destroy(old);
        g_object_set_data(G_OBJECT(entry.window), "kestrovane-menu-bar", nullptr);
        // The old bar's keys stop with it.
        auto* old_keys = static_cast<GtkAccelGroup*>(g_object_get_data(G_OBJECT(entry.window), "kestrovane-menu-keys"));
        if (old_keys != nullptr) gtk_window_remove_accel_group(entry.window, old_keys);
        g_object_set_data(G_OBJECT(entry.window), "kestrovane-menu-keys", nullptr);
        auto menu = state.window_menus.find(label);
        GtkWidget* box = gtk_bin_get_child(GTK_BIN(entry.window));
        // A window without an assigned menu, or whose child is not a box, ends with no bar or key
        // group.
        if (menu == state.window_menus.end() || !GTK_IS_BOX(box)) continue;
        GtkAccelGroup* keys = gtk_accel_group_new();
        gtk_window_add_accel_group(entry.window, keys);
        g_object_unref(keys);  // the window holds it
        g_object_set_data(G_OBJECT(entry.window), "kestrovane-menu-keys", keys);
        GtkWidget* bar = build_menu(menu->second, true, label, keys);
        gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);
        // Moved to the front of the box so the bar sits above the rest of the window's content.
        gtk_box_reorder_child(GTK_BOX(box), bar, 0);
        gtk_widget_show_all(bar);
        g_object_set_data(G_OBJECT(entry.window), "kestrovane-menu-bar", bar);
    }
}

Facility builtin_menu_facility() { return Facility{"menu", operations, {}}; }

}  // namespace kestrovane::shell
