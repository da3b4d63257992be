// Images: made from RGBA pixels, from an encoded picture (PNG, JPEG, ICO and
// whatever else the desktop decodes) or from a picture file; read back as
// pixels and size. Every image is at most 16384 pixels on a side.
#include "shell/call_args.hpp"
#include "shell/gtk/images.hpp"
#include "shell/gtk/shell_call.hpp"
#include "shell/gtk/shell_state.hpp"
#include "shell/shell.hpp"

namespace kestrovane::shell {

namespace {

// Stores the image in the shell's shared resource table and answers its id. Later calls pass that
// id back as "rid".
void answer_new(ShellCall& call, Image image) {
    call.respond.resolve(gtk::shell_state()->resources.add(std::make_shared<Image>(std::move(image))));
}

// Looks up the image named by "rid". When the id is missing, malformed or unknown, it has already
// rejected the call and returns null, so callers answer only when it returns an image.
std::shared_ptr<Image> image_arg(ShellCall& call) {
    CallArgs args(call.name, call.args);
    auto id = args.id("rid");
    if (!id) {
        call.respond.reject(id.error());
        return nullptr;
    }
    auto image = gtk::shell_state()->resources.get<Image>(*id);
    // A null lookup result is answered as "no such image" with the id echoed.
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
    // Hands the buffer and both sizes to image_from_rgba together. That function's error text
    // becomes the rejection the page sees.
    auto image = image_from_rgba(std::move(*rgba), *width, *height);
    if (!image) return call.respond.reject(image.error());
    answer_new(call, std::move(*image));
}

void from_bytes(ShellCall& call) {
    auto bytes = CallArgs(call.name, call.args).bytes("bytes");
    if (!bytes) return call.respond.reject(bytes.error());
    // Decoding is done by gtk::decode_picture. Its error text, if any, is passed on unchanged.
    auto image = gtk::decode_picture(*bytes);
    if (!image) return call.respond.reject(image.error());
    answer_new(call, std::move(*image));
}

void from_path(ShellCall& call) {
    auto path = CallArgs(call.name, call.args).text("path");
    if (!path) return call.respond.reject(path.error());
    // gtk::decode_picture_file reads and decodes the file named by the path. Its error is passed
    // on as the rejection.
    auto image = gtk::decode_picture_file(*path);
    if (!image) return call.respond.reject(image.error());
    answer_new(call, std::move(*image));
}

void rgba(ShellCall& call) {
    // Answers the stored pixels as bytes, exactly as kept in the image.
    if (auto image = image_arg(call)) call.respond.resolve(json::Value(image->rgba));
}

void size(ShellCall& call) {
    if (auto image = image_arg(call)) {
        // The size is answered as an object, for example {"width": 32, "height": 32}.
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
