// Native dialogs: choosing files to open, a file to save to, and messages.
// All are modal to the calling window, titled with the page's title or the
// product's name, and answer when the user is done, without holding up the
// event loop.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/call_args.hpp"
#include "shell/gtk/shell_call.hpp"
#include "shell/gtk/shell_state.hpp"
#include "shell/shell.hpp"

namespace kestrovane::shell {

struct FileFilterOptions {
    std::string name;
    std::vector<std::string> extensions;
};

struct OpenDialogOptions {
    std::optional<std::string> title;
    bool multiple = false;
    bool directory = false;
    std::vector<FileFilterOptions> filters;
    std::optional<std::string> default_path;
};

struct SaveDialogOptions {
    std::optional<std::string> title;
    std::vector<FileFilterOptions> filters;
    std::optional<std::string> default_path;  // a folder, or a file to suggest
};

struct MessageDialogOptions {
    std::string message;
    std::optional<std::string> title;
    std::optional<std::string> kind;     // "info" (default), "warning", "error"
    std::optional<std::string> buttons;  // "ok" (default), "ok_cancel", "yes_no"
};

}  // namespace kestrovane::shell

template <>
struct kestrovane::json::Record<kestrovane::shell::FileFilterOptions> {
    using T = kestrovane::shell::FileFilterOptions;
    static constexpr std::string_view name = "DialogFilter";
    static constexpr auto fields = std::tuple{field("name", &T::name), field("extensions", &T::extensions)};
};

// multiple, directory and filters are read with defaulted, unlike title and defaultPath, so the
// page may leave them out. The page names the starting folder defaultPath, in camel case.
template <>
struct kestrovane::json::Record<kestrovane::shell::OpenDialogOptions> {
    using T = kestrovane::shell::OpenDialogOptions;
    static constexpr std::string_view name = "OpenDialogOptions";
    static constexpr auto fields = std::tuple{
        field("title", &T::title),
        defaulted("multiple", &T::multiple),
        defaulted("directory", &T::directory),
        defaulted("filters", &T::filters),
        field("defaultPath", &T::default_path),
    };
};

// filters is read with defaulted, so a save dialog may have none. defaultPath keeps the page's
// camel-case key.
template <>
struct kestrovane::json::Record<kestrovane::shell::SaveDialogOptions> {
    using T = kestrovane::shell::SaveDialogOptions;
    static constexpr std::string_view name = "SaveDialogOptions";
    static constexpr auto fields = std::tuple{
        field("title", &T::title),
        defaulted("filters", &T::filters),
        field("defaultPath", &T::default_path),
    };
};

// kind and buttons stay as text here. message() turns them into GTK values, so an unknown word is
// refused there rather than while reading.
template <>
struct kestrovane::json::Record<kestrovane::shell::MessageDialogOptions> {
    using T = kestrovane::shell::MessageDialogOptions;
    static constexpr std::string_view name = "MessageDialogOptions";
    static constexpr auto fields = std::tuple{
        field("message", &T::message),
        field("title", &T::title),
        field("kind", &T::kind),
        field("buttons", &T::buttons),
    };
};

namespace kestrovane::shell {

namespace {

// Lookup tables for named(). The first pair of each is the value message() uses when the page
// gives no kind or buttons.
constexpr std::pair<std::string_view, GtkMessageType> message_kinds[] = {
    {"info", GTK_MESSAGE_INFO}, {"warning", GTK_MESSAGE_WARNING}, {"error", GTK_MESSAGE_ERROR}};
constexpr std::pair<std::string_view, GtkButtonsType> button_sets[] = {
    {"ok", GTK_BUTTONS_OK}, {"ok_cancel", GTK_BUTTONS_OK_CANCEL}, {"yes_no", GTK_BUTTONS_YES_NO}};

// The value `name` stands for in `table`; none for a name it does not hold.
template <typename T, std::size_t N>
std::optional<T> named(const std::pair<std::string_view, T> (&table)[N], std::string_view name) {
    // A linear scan with exact comparison. named(button_sets, "yes_no") yields GTK_BUTTONS_YES_NO,
    // while "Yes_No" yields none.
    for (const auto& [candidate, value] : table) {
        if (candidate == name) return value;
    }
    return std::nullopt;
}

// Without a title of the page's the desktop would name the dialog after the executable.
std::string dialog_title(const std::optional<std::string>& title) {
    // A title from the page wins. Otherwise value_or copies the configured product name.
    return title.value_or(gtk::shell_state()->context.config.product_name);
}

// "jar" as "*.[jJ][aA][rR]": extensions match in either case.
std::string any_case_pattern(const std::string& extension) {
    // Traced for "jar": the pattern starts "*.", then j adds [jJ], a adds [aA] and r adds [rR].
    // For "7z" it gives "*.7[zZ]".
    std::string pattern = "*.";
    for (char c : extension) {
        char lower = g_ascii_tolower(c), upper = g_ascii_toupper(c);
        // Characters with no case, such as digits and dots, are copied unchanged instead of
        // bracketed.
        if (lower == upper) {
            pattern += c;
        } else {
            pattern += '[';
            pattern += lower;
            pattern += upper;
            pattern += ']';
        }
    }
    return pattern;
}

// Adds one GtkFileFilter per entry, in the page's order. Each filter collects all of that entry's
// extensions.
void add_filters(GtkFileChooser* chooser, const std::vector<FileFilterOptions>& filters) {
    for (const auto& filter_options : filters) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, filter_options.name.c_str());
        for (const auto& extension : filter_options.extensions) {
            // A lone "*" is passed as a match-all pattern rather than becoming "*.*".
            gtk_file_filter_add_pattern(filter, extension == "*" ? "*" : any_case_pattern(extension).c_str());
        }
        gtk_file_chooser_add_filter(chooser, filter);  // takes the filter
    }
}

// Heap state carried through the chooser's "response" signal: the native dialog to release,
// whether to answer a list, and the responder. on_file_response owns and deletes it.
struct FileDialog {
    GtkFileChooserNative* native;
    bool multiple;
    Responder respond;
};

// Runs when the user closes the chooser. It answers null on cancel, an array of paths when
// multiple is set, and otherwise one path or null.
void on_file_response(GtkNativeDialog* dialog, int response, gpointer data) {
    // Taking ownership at once frees the FileDialog on every way out of the function.
    std::unique_ptr<FileDialog> open(static_cast<FileDialog*>(data));
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    // Any response other than accept, such as cancel or closing the dialog, answers null rather
    // than rejecting.
    if (response != GTK_RESPONSE_ACCEPT) {
        open->respond.resolve(nullptr);
    } else if (open->multiple) {
        json::Value paths = json::Value::array();
        // The list and each string in it are newly allocated. Every path is copied into the JSON
        // array before g_slist_free_full releases both.
        GSList* files = gtk_file_chooser_get_filenames(chooser);
        for (GSList* item = files; item != nullptr; item = item->next) {
            paths.push_back(static_cast<const char*>(item->data));
        }
        g_slist_free_full(files, g_free);
        open->respond.resolve(paths);
    } else {
        char* path = gtk_file_chooser_get_filename(chooser);
        // The chooser can return no filename, which is answered as JSON null.
        open->respond.resolve(path != nullptr ? json::Value(path) : json::Value(nullptr));
        g_free(path);
    }
    // Drops the reference gtk_file_chooser_native_new gave in open_files or save_file. This ends
    // the dialog after it has answered.
    g_object_unref(open->native);
}

// Shows a prepared chooser, modal over the calling window; the dialog answers
// `respond` and then goes.
void show_file_dialog(GtkFileChooserNative* native, const std::vector<FileFilterOptions>& filters, bool multiple,
                      const Responder& respond) {
    add_filters(GTK_FILE_CHOOSER(native), filters);
    // The chooser was created with call.window as its parent, so modality applies to the calling
    // window only.
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
    // Allocated because the responder must outlive this call. on_file_response frees it.
    auto* dialog = new FileDialog{native, multiple, respond};
    g_signal_connect(native, "response", G_CALLBACK(on_file_response), dialog);
    // Returns at once, and the answer arrives later through the signal.
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
}

// Shows a folder chooser when directory is set, otherwise a file chooser. It answers a path, an
// array of paths when multiple is set, or null when cancelled.
void open_files(ShellCall& call) {
    auto options = json::read<OpenDialogOptions>(call.args);
    if (!options) {
        // Malformed options are refused before any dialog is created.
        call.respond.reject("invalid dialog options: " + options.error());
        return;
    }
    GtkFileChooserAction action = options->directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                     : GTK_FILE_CHOOSER_ACTION_OPEN;
    GtkFileChooserNative* native =
        gtk_file_chooser_native_new(dialog_title(options->title).c_str(), call.window, action, nullptr, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
    gtk_file_chooser_set_select_multiple(chooser, options->multiple);
    // The default path is used only as the starting folder; nothing in it is preselected.
    if (options->default_path) gtk_file_chooser_set_current_folder(chooser, options->default_path->c_str());
    show_file_dialog(native, options->filters, options->multiple, call.respond);
}

// Answers the chosen path, or null when cancelled; the dialog asks before
// an existing file is replaced.
void save_file(ShellCall& call) {
    auto options = json::read<SaveDialogOptions>(call.args);
    if (!options) {
        call.respond.reject("invalid dialog options: " + options.error());
        return;
    }
    GtkFileChooserNative* native = gtk_file_chooser_native_new(dialog_title(options->title).c_str(), call.window,
                                                               GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    if (options->default_path) {
        const std::string& path = *options->default_path;
        // An existing folder only sets the folder. Any other path is taken as a file:
        // "/home/u/report.txt" opens in "/home/u" with "report.txt" filled in.
        if (g_file_test(path.c_str(), G_FILE_TEST_IS_DIR)) {
            gtk_file_chooser_set_current_folder(chooser, path.c_str());
        } else {
            gchar* folder = g_path_get_dirname(path.c_str());
            gchar* name = g_path_get_basename(path.c_str());
            // For a relative path such as "report.txt", dirname yields "." and is not used. Only
            // the basename is suggested.
            if (g_path_is_absolute(path.c_str())) gtk_file_chooser_set_current_folder(chooser, folder);
            gtk_file_chooser_set_current_name(chooser, name);
            g_free(folder);
            g_free(name);
        }
    }
    // false, since a save dialog always answers a single path.
    show_file_dialog(native, options->filters, false, call.respond);
}

// Answers true only for OK or Yes. Cancel, No and closing the dialog all answer false.
void on_message_response(GtkDialog* dialog, int response, gpointer data) {
    // Takes ownership of the Responder copied in message() and frees it after answering.
    std::unique_ptr<Responder> respond(static_cast<Responder*>(data));
    respond->resolve(response == GTK_RESPONSE_OK || response == GTK_RESPONSE_YES);
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

void message(ShellCall& call) {
    auto options = json::read<MessageDialogOptions>(call.args);
    if (!options) {
        call.respond.reject("invalid dialog options: " + options.error());
        return;
    }
    // args serves only to word the error for a bad kind or buttons value.
    const CallArgs args(call.name, call.args);
    // A missing kind means "info". A word such as "question", which is not in message_kinds,
    // refuses the call.
    const auto type = named(message_kinds, options->kind.value_or("info"));
    if (!type) return call.respond.reject(args.wrong("kind", "is one of info, warning, error").message);
    const auto button_set = named(button_sets, options->buttons.value_or("ok"));
    if (!button_set) return call.respond.reject(args.wrong("buttons", "is one of ok, ok_cancel, yes_no").message);
    // DESTROY_WITH_PARENT removes the dialog together with the calling window.
    const auto flags = GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT);
    GtkWidget* dialog =
        gtk_message_dialog_new(call.window, flags, *type, *button_set, "%s", options->message.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), dialog_title(options->title).c_str());
    // The responder is copied to the heap so it outlives this call. on_message_response frees it.
    g_signal_connect(dialog, "response", G_CALLBACK(on_message_response), new Responder(call.respond));
    gtk_widget_show(dialog);
}

// The operation names the page calls under the "dialog" facility.
constexpr Operation operations[] = {{"open", open_files}, {"save", save_file}, {"message", message}};

}  // namespace

Facility dialog_facility() { return Facility{"dialog", operations, {}}; }

}  // namespace kestrovane::shell
