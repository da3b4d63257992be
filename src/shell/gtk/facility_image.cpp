// Images: made from RGBA pixels, from an encoded picture (PNG, JPEG, ICO and
// whatever else the desktop decodes) or from a picture file; read back as
// pixels and size.
#include "shell/call_args.hpp"
#include "shell/gtk/images.hpp"
#include "shell/gtk/shell_call.hpp"
#include "shell/gtk/shell_state.hpp"
#include "shell/shell.hpp"

namespace kestrovane::shell {

GdkPixbuf* gtk::new_pixbuf(const Image& image) {
    GBytes* bytes = g_bytes_new(image.rgba.data(), image.rgba.size());
    GdkPixbuf* pixbuf =
        gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, image.width, image.height, image.width * 4);
    g_bytes_unref(bytes);
    return pixbuf;
}

Image gtk::image_of(GdkPixbuf* pixbuf) {
    GdkPixbuf* rgba = gdk_pixbuf_add_alpha(pixbuf, FALSE, 0, 0, 0);
    Image image;
    image.width = gdk_pixbuf_get_width(rgba);
    image.height = gdk_pixbuf_get_height(rgba);
    const int stride = gdk_pixbuf_get_rowstride(rgba);
    const guint8* pixels = gdk_pixbuf_read_pixels(rgba);
    image.rgba.reserve(static_cast<std::size_t>(image.width) * image.height * 4);
    for (int row = 0; row < image.height; ++row) {
        const guint8* line = pixels + static_cast<std::ptrdiff_t>(row) * stride;
        image.rgba.insert(image.rgba.end(), line, line + image.width * 4);
    }
    g_object_unref(rgba);
    return image;
}

namespace {

void answer_new(ShellCall& call, Image image) {
    call.respond.resolve(gtk::shell_state()->resources.add(std::make_shared<Image>(std::move(image))));
}

std::shared_ptr<Image> image_arg(ShellCall& call) {
    CallArgs args(call.name, call.args);
    auto id = args.id("rid");
    if (!id) {
        call.respond.reject(id.error());
        return nullptr;
    }
    auto image = gtk::shell_state()->resources.get<Image>(*id);
    if (!image) call.respond.reject(no_resource("image", *id));
    return image;
}

void new_image(ShellCall& call) {
    CallArgs args(call.name, call.args);
    auto rgba = args.bytes("rgba");
    if (!rgba) return call.respond.reject(rgba.error());
    auto width = args.integer("width");
    if (!width) return call.respond.reject(width.error());
    auto height = args.integer("height");
    if (!height) return call.respond.reject(height.error());
    auto image = image_from_rgba(std::move(*rgba), *width, *height);
    if (!image) return call.respond.reject(image.error());
    answer_new(call, std::move(*image));
}

void from_bytes(ShellCall& call) {
    auto bytes = CallArgs(call.name, call.args).bytes("bytes");
    if (!bytes) return call.respond.reject(bytes.error());
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    GError* error = nullptr;
    const bool read = gdk_pixbuf_loader_write(loader, bytes->data(), bytes->size(), &error) &&
                      gdk_pixbuf_loader_close(loader, &error);
    GdkPixbuf* pixbuf = read ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    if (pixbuf == nullptr) {
        if (!read) gdk_pixbuf_loader_close(loader, nullptr);
        call.respond.reject(std::string("The bytes are not a picture: ") +
                            (error != nullptr ? error->message : "nothing was decoded"));
    } else {
        answer_new(call, gtk::image_of(pixbuf));
    }
    g_clear_error(&error);
    g_object_unref(loader);
}

void from_path(ShellCall& call) {
    auto path = CallArgs(call.name, call.args).text("path");
    if (!path) return call.respond.reject(path.error());
    GError* error = nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path->c_str(), &error);
    if (pixbuf == nullptr) {
        call.respond.reject(error != nullptr ? error->message : "the picture could not be read");
        g_clear_error(&error);
        return;
    }
    answer_new(call, gtk::image_of(pixbuf));
    g_object_unref(pixbuf);
}

void rgba(ShellCall& call) {
    if (auto image = image_arg(call)) call.respond.resolve(json::Value(image->rgba));
}

void size(ShellCall& call) {
    if (auto image = image_arg(call)) {
        call.respond.resolve(json::Value{{"width", image->width}, {"height", image->height}});
    }
}

constexpr Operation operations[] = {
    {"new", new_image},
    {"from_bytes", from_bytes},
    {"from_path", from_path},
    {"rgba", rgba},
    {"size", size},
};

}  // namespace

Facility builtin_image_facility() { return Facility{"image", operations, {}}; }

}  // namespace kestrovane::shell
