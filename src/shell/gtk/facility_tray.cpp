// Tray icons. Each is kept with its state whether or not the desktop shows a
// tray: the state is what the page set, and `shown` says whether a tray holds
// the icon now. A right click (and a left one, when asked) opens its menu.
#include "shell/call_args.hpp"
#include "shell/gtk/images.hpp"
#include "shell/gtk/menus.hpp"
#include "shell/gtk/shell_call.hpp"
#include "shell/gtk/shell_state.hpp"
#include "shell/image.hpp"
#include "shell/menu_model.hpp"
#include "shell/shell.hpp"

// GTK 3's tray icon is its only one without further libraries; it is
// deprecated for desktops that have no tray, which this code allows for.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace kestrovane::shell {

namespace {

// Holds what the page set together with the native GtkStatusIcon that it owns; copying is deleted
// so that only one object ever unreferences that icon, and the table's shared_ptr decides when it
// dies.
struct TrayIcon {
    std::string id;
    std::optional<ResourceId> icon;
    std::optional<ResourceId> menu;
    std::optional<std::string> tooltip;
    std::optional<std::string> title;
    // The temporary folder and the template flag are stored and reported by state_of, but they do
    // not change how the icon is drawn.
    std::optional<std::string> temp_dir_path;
    bool visible = true;
    bool icon_as_template = false;
    bool show_menu_on_left_click = true;
    GtkStatusIcon* native = nullptr;

    TrayIcon() = default;
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;
    // The icon is hidden first and then its reference is released, so closing the resource takes
    // the icon off the tray.
    ~TrayIcon() {
        if (native == nullptr) return;
        gtk_status_icon_set_visible(native, FALSE);
        g_object_unref(native);
    }
};

ResourceTable& table() { return gtk::shell_state()->resources; }

json::Value optional_value(const std::optional<std::string>& text) {
    return text ? json::Value(*text) : json::Value(nullptr);
}

json::Value optional_value(const std::optional<ResourceId>& id) { return id ? json::Value(*id) : json::Value(nullptr); }

// "visible" is what the page asked for, while "shown" asks GTK whether a tray embeds the icon now;
// a visible icon on a desktop without a tray reports shown as false.
json::Value state_of(ResourceId rid, const TrayIcon& tray) {
    return json::Value{
        {"rid", rid},
        {"id", tray.id},
        {"icon", optional_value(tray.icon)},
        {"menu", optional_value(tray.menu)},
        {"tooltip", optional_value(tray.tooltip)},
        {"title", optional_value(tray.title)},
        {"visible", tray.visible},
        {"tempDirPath", optional_value(tray.temp_dir_path)},
        {"iconAsTemplate", tray.icon_as_template},
        {"showMenuOnLeftClick", tray.show_menu_on_left_click},
        {"shown", static_cast<bool>(gtk_status_icon_is_embedded(tray.native))},
    };
}

// The page's image, or the application's own icon.
void show_icon(TrayIcon& tray) {
    // The table lookup yields null when the icon id is unset or its image has been closed, and
    // new_pixbuf may fail too; each case falls through to the application's window icon.
    std::shared_ptr<Image> image = tray.icon ? table().get<Image>(*tray.icon) : nullptr;
    GdkPixbuf* pixbuf = image ? gtk::new_pixbuf(*image) : nullptr;
    if (pixbuf == nullptr) {
        const WindowIcon& icon = gtk::shell_state()->context.icon;
        // If the window icon's RGBA data cannot be turned into an image, no pixbuf is set, and the
        // status icon keeps whatever it showed before.
        auto own = image_from_rgba({icon.rgba.begin(), icon.rgba.end()}, icon.width, icon.height);
        if (own) pixbuf = gtk::new_pixbuf(*own);
    }
    if (pixbuf != nullptr) {
        gtk_status_icon_set_from_pixbuf(tray.native, pixbuf);
        g_object_unref(pixbuf);
    }
}

// The menu is built anew on each click from the current menu model, and nothing happens if the
// tray icon or its menu has been closed since it was set.
void show_menu(ResourceId rid) {
    auto tray = table().get<TrayIcon>(rid);
    if (!tray || !tray->menu || !find_menu(table(), *tray->menu)) return;
    GtkWidget* menu = gtk::build_menu(*tray->menu, false, gtk::shell_state()->main_label);
    // The unary + turns the capture-less lambda into a plain function pointer for G_CALLBACK;
    // destruction is deferred to an idle callback so the menu is not destroyed while it is still
    // emitting its own signal.
    g_signal_connect(menu, "deactivate", G_CALLBACK(+[](GtkMenuShell* shell, gpointer) {
        g_idle_add([](gpointer widget) -> gboolean {
            gtk_widget_destroy(GTK_WIDGET(widget));
            return G_SOURCE_REMOVE;
        }, shell);
    }), nullptr);
    gtk_widget_show_all(menu);
    gtk_menu_popup_at_pointer(GTK_MENU(menu), nullptr);
}

// The resource id travels as a pointer-sized integer rather than as a TrayIcon pointer, so a
// signal that arrives for a closed icon finds nothing and does nothing.
void on_popup_menu(GtkStatusIcon*, guint, guint, gpointer rid) { show_menu(GPOINTER_TO_UINT(rid)); }

// "activate" is the left click; it opens the menu only when showMenuOnLeftClick is set.
void on_activate(GtkStatusIcon*, gpointer rid) {
    auto tray = table().get<TrayIcon>(GPOINTER_TO_UINT(rid));
    if (tray && tray->show_menu_on_left_click) show_menu(GPOINTER_TO_UINT(rid));
}

// On failure this has already rejected the call and returns null, so callers only need to return.
std::shared_ptr<TrayIcon> tray_arg(ShellCall& call) {
    auto id = CallArgs(call.name, call.args).id("rid");
    if (!id) {
        call.respond.reject(id.error());
        return nullptr;
    }
    auto tray = table().get<TrayIcon>(*id);
    if (!tray) call.respond.reject(no_resource("tray icon", *id));
    return tray;
}

// An absent or null id is passed through unchanged; a given id must name a live Image, and a
// malformed argument's error is returned as it stands.
Result<std::optional<ResourceId>> image_arg(const CallArgs& args, const char* key) {
    auto icon = args.optional_id(key);
    if (icon && *icon && !table().get<Image>(**icon)) return fail(no_resource("image", **icon));
    return icon;
}

Result<std::optional<ResourceId>> menu_arg(const CallArgs& args, const char* key) {
    auto menu = args.optional_id(key);
    if (menu && *menu && !find_menu(table(), **menu)) return fail(no_resource("menu", **menu));
    return menu;
}

// A linear scan of every tray icon in which the first match wins; new_tray refuses an id that is
// already taken.
std::optional<ResourceId> tray_by_id(const std::string& id) {
    std::optional<ResourceId> found;
    table().for_each<TrayIcon>([&](ResourceId rid, const TrayIcon& tray) {
        if (!found && tray.id == id) found = rid;
    });
    return found;
}

// Every argument and the id's uniqueness are checked before the table or GTK is touched, so a
// rejected call leaves nothing behind.
void new_tray(ShellCall& call) {
    CallArgs args(call.name, call.args);
    auto tray = std::make_shared<TrayIcon>();
    auto id = args.optional_text("id");
    if (!id) return call.respond.reject(id.error());
    auto icon = image_arg(args, "icon");
    if (!icon) return call.respond.reject(icon.error());
    auto menu = menu_arg(args, "menu");
    if (!menu) return call.respond.reject(menu.error());
    auto tooltip = args.optional_text("tooltip");
    if (!tooltip) return call.respond.reject(tooltip.error());
    auto title = args.optional_text("title");
    if (!title) return call.respond.reject(title.error());
    auto temp_dir_path = args.optional_text("tempDirPath");
    if (!temp_dir_path) return call.respond.reject(temp_dir_path.error());
    auto as_template = args.flag_or("iconAsTemplate", false);
    if (!as_template) return call.respond.reject(as_template.error());
    auto on_left = args.flag_or("showMenuOnLeftClick", true);
    if (!on_left) return call.respond.reject(on_left.error());
    if (*id && tray_by_id(**id)) return call.respond.reject("A tray icon with the id `" + **id + "` exists already");
    tray->icon = *icon;
    tray->menu = *menu;
    tray->tooltip = *tooltip;
    tray->title = *title;
    tray->temp_dir_path = *temp_dir_path;
    tray->icon_as_template = *as_template;
    tray->show_menu_on_left_click = *on_left;
    // The native icon must exist before show_icon and the signal hookups below; the table assigns
    // the rid, and without a page id the rid's text is used, so rid 7 gets the id "7".
    tray->native = gtk_status_icon_new();
    const ResourceId rid = table().add(tray);
    tray->id = id->value_or(std::to_string(rid));
    show_icon(*tray);
    if (tray->tooltip) gtk_status_icon_set_tooltip_text(tray->native, tray->tooltip->c_str());
    if (tray->title) gtk_status_icon_set_title(tray->native, tray->title->c_str());
    // The handlers receive the rid rather than the object, so they hold no reference that would
    // keep a closed tray icon alive.
    g_signal_connect(tray->native, "popup-menu", G_CALLBACK(on_popup_menu), GUINT_TO_POINTER(rid));
    g_signal_connect(tray->native, "activate", G_CALLBACK(on_activate), GUINT_TO_POINTER(rid));
    gtk_status_icon_set_visible(tray->native, TRUE);
    call.respond.resolve(json::Value{{"rid", rid}, {"id", tray->id}});
}

// The tray icon's state, or null.
void get_by_id(ShellCall& call) {
    auto id = CallArgs(call.name, call.args).text("id");
    if (!id) return call.respond.reject(id.error());
    auto rid = tray_by_id(*id);
    // The rid was found in the table just above, so get returns the icon for it here.
    call.respond.resolve(rid ? state_of(*rid, *table().get<TrayIcon>(*rid)) : json::Value(nullptr));
}

void remove_by_id(ShellCall& call) {
    auto id = CallArgs(call.name, call.args).text("id");
    if (!id) return call.respond.reject(id.error());
    auto rid = tray_by_id(*id);
    if (!rid) return call.respond.reject("There is no tray icon with the id `" + *id + "`");
    // Closing drops the table's reference, and the TrayIcon destructor then hides the native icon.
    table().close(*rid);
    call.respond.resolve(nullptr);
}

void set_icon(ShellCall& call) {
    auto tray = tray_arg(call);
    if (!tray) return;
    auto icon = image_arg(CallArgs(call.name, call.args), "icon");
    if (!icon) return call.respond.reject(icon.error());
    // A null icon id clears the page's image, so show_icon returns to the application's own icon.
    tray->icon = *icon;
    show_icon(*tray);
    call.respond.resolve(nullptr);
}

// The macOS template flag is kept and answered; this desktop draws the icon as given.
void set_icon_with_template_flag(ShellCall& call) {
    auto tray = tray_arg(call);
    if (!tray) return;
    CallArgs args(call.name, call.args);
    auto icon = image_arg(args, "icon");
    if (!icon) return call.respond.reject(icon.error());
    auto as_template = args.flag("asTemplate");
    if (!as_template) return call.respond.reject(as_template.error());
    tray->icon = *icon;
    tray->icon_as_template = *as_template;
    show_icon(*tray);
    call.respond.resolve(nullptr);
}

void set_menu(ShellCall& call) {
    auto tray = tray_arg(call);
    if (!tray) return;
    auto menu = menu_arg(CallArgs(call.name, call.args), "menu");
    if (!menu) return call.respond.reject(menu.error());
    tray->menu = *menu;
    call.respond.resolve(nullptr);
}

void set_tooltip(ShellCall& call) {
    auto tray = tray_arg(call);
    if (!tray) return;
    auto tooltip = CallArgs(call.name, call.args).optional_text("tooltip");
    if (!tooltip) return call.respond.reject(tooltip.error());
    tray->tooltip = *tooltip;
    // Without a tooltip, null is passed, which removes any tooltip text.
    gtk_status_icon_set_tooltip_text(tray->native, tray->tooltip ? tray->tooltip->c_str() : nullptr);
    call.respond.resolve(nullptr);
}

void set_title(ShellCall& call) {
    auto tray = tray_arg(call);
    if (!tray) return;
    auto title = CallArgs(call.name, call.args).optional_text("title");
    if (!title) return call.respond.reject(title.error());
    tray->title = *title;
    // A cleared title is set as an empty string rather than null.
    gtk_status_icon_set_title(tray->native, tray->title ? tray->title->c_str() : "");
    call.respond.resolve(nullptr);
}

void set_visible(ShellCall& call) {
    auto tray = tray_arg(call);
    if (!tray) return;
    auto visible = CallArgs(call.name, call.args).flag("visible");
    if (!visible) return call.respond.reject(visible.error());
    tray->visible = *visible;
    // The flag is recorded and applied even when no tray is present; state_of then reports it as
    // visible but not shown.
    gtk_status_icon_set_visible(tray->native, tray->visible);
    call.respond.resolve(nullptr);
}

void set_temp_dir_path(ShellCall& call) {
    auto tray = tray_arg(call);
    if (!tray) return;
    auto path = CallArgs(call.name, call.args).optional_text("path");
    if (!path) return call.respond.reject(path.error());
    tray->temp_dir_path = *path;
    // The path is stored and reported back, but the answer marks the call as having no effect on
    // this desktop.
    call.respond.resolve(ignored("This desktop's tray takes the icon's pixels; it writes no icon files to a folder"));
}

void set_icon_as_template(ShellCall& call) {
    auto tray = tray_arg(call);
    if (!tray) return;
    auto as_template = CallArgs(call.name, call.args).flag("asTemplate");
    if (!as_template) return call.respond.reject(as_template.error());
    tray->icon_as_template = *as_template;
    call.respond.resolve(ignored("Template icons exist only on macOS"));
}

void set_show_menu_on_left_click(ShellCall& call) {
    auto tray = tray_arg(call);
    if (!tray) return;
    auto on_left = CallArgs(call.name, call.args).flag("onLeft");
    if (!on_left) return call.respond.reject(on_left.error());
    tray->show_menu_on_left_click = *on_left;
    call.respond.resolve(nullptr);
}

// The names under which the tray facility dispatches page calls.
constexpr Operation operations[] = {
    {"new", new_tray},
    {"get_by_id", get_by_id},
    {"remove_by_id", remove_by_id},
    {"set_icon", set_icon},
    {"set_menu", set_menu},
    {"set_tooltip", set_tooltip},
    {"set_title", set_title},
    {"set_visible", set_visible},
    {"set_temp_dir_path", set_temp_dir_path},
    {"set_icon_as_template", set_icon_as_template},
    {"set_icon_with_template_flag", set_icon_with_template_flag},
    {"set_show_menu_on_left_click", set_show_menu_on_left_click},
};

}  // namespace

Facility builtin_tray_facility() { return Facility{"tray", operations, {}}; }

}  // namespace kestrovane::shell

// This closes the deprecation-warning suppression opened before the namespace, and it must stay
// paired with that opening.
G_GNUC_END_IGNORE_DEPRECATIONS
