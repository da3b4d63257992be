// Pictures of GdkPixbuf as the shell's images and back. GdkPixbuf decodes
// whatever it is handed at any size, so the size is checked as soon as the
// picture declares it, and every result is checked before it is used.
#include <gio/gio.h>

#include <array>
#include <optional>
#include <utility>

#include "shell/gtk/images.hpp"

namespace kestrovane::shell::gtk {

namespace {

std::string size_text(int width, int height) { return std::to_string(width) + " by " + std::to_string(height); }

Failure too_large(const std::string& picture, int width, int height) {
    return fail(picture + " is " + size_text(width, height) + " pixels; an image is at most " +
                std::to_string(largest_image_side) + " pixels wide and high");
}

// The picture's pixels as RGBA (an opaque picture gets an opaque alpha);
// `subject` names it in errors ("The picture /a/b.png").
Result<Image> image_of(GdkPixbuf* pixbuf, const std::string& subject) {
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    if (!image_side_allowed(width) || !image_side_allowed(height)) return too_large(subject, width, height);
    GdkPixbuf* rgba = gdk_pixbuf_add_alpha(pixbuf, FALSE, 0, 0, 0);
    if (rgba == nullptr) {
        return fail(subject + " (" + size_text(width, height) + " pixels) could not be converted to RGBA");
    }
    Image image;
    image.width = width;
    image.height = height;
    const int stride = gdk_pixbuf_get_rowstride(rgba);
    const guint8* pixels = gdk_pixbuf_read_pixels(rgba);
    image.rgba.reserve(static_cast<std::size_t>(width) * height * 4);
    for (int row = 0; row < height; ++row) {
        const guint8* line = pixels + static_cast<std::ptrdiff_t>(row) * stride;
        image.rgba.insert(image.rgba.end(), line, line + static_cast<std::ptrdiff_t>(width) * 4);
    }
    g_object_unref(rgba);
    return image;
}

// One picture being decoded, named in errors by `subject`.
class Decoding {
public:
    explicit Decoding(std::string subject) : subject_(std::move(subject)), loader_(gdk_pixbuf_loader_new()) {
        g_signal_connect(loader_, "size-prepared", G_CALLBACK(on_size_prepared), this);
    }
    Decoding(const Decoding&) = delete;
    Decoding& operator=(const Decoding&) = delete;
    ~Decoding() {
        gdk_pixbuf_loader_close(loader_, nullptr);  // does nothing once closed
        g_object_unref(loader_);
        g_clear_error(&error_);
    }

    // False once the decoder has stopped (a broken or a refused picture).
    bool write(const unsigned char* data, std::size_t size) {
        return size == 0 || gdk_pixbuf_loader_write(loader_, data, size, &error_);
    }

    // `not_a_picture` opens the text of a picture that does not decode.
    Result<Image> finish(const std::string& not_a_picture) {
        const bool decoded = error_ == nullptr && gdk_pixbuf_loader_close(loader_, &error_);
        if (refused_) return too_large(subject_, refused_->first, refused_->second);
        GdkPixbuf* pixbuf = decoded ? gdk_pixbuf_loader_get_pixbuf(loader_) : nullptr;
        if (pixbuf == nullptr) {
            return fail(not_a_picture + (error_ != nullptr ? error_->message : "nothing was decoded"));
        }
        return image_of(pixbuf, subject_);
    }

private:
    static void on_size_prepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
        if (image_side_allowed(width) && image_side_allowed(height)) return;
        static_cast<Decoding*>(data)->refused_ = std::pair{width, height};
        // A size of nothing tells the decoder to stop before it allocates the pixels.
        gdk_pixbuf_loader_set_size(loader, 0, 0);
    }

    std::string subject_;
    GdkPixbufLoader* loader_;
    GError* error_ = nullptr;
    std::optional<std::pair<int, int>> refused_;
};

}  // namespace

GdkPixbuf* new_pixbuf(const Image& image) {
    GBytes* bytes = g_bytes_new(image.rgba.data(), image.rgba.size());
    GdkPixbuf* pixbuf =
        gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, image.width, image.height, image.width * 4);
    g_bytes_unref(bytes);
    return pixbuf;
}

Result<Image> decode_picture(const std::vector<unsigned char>& bytes) {
    Decoding decoding("The picture");
    decoding.write(bytes.data(), bytes.size());
    return decoding.finish("The bytes are not a picture: ");
}

Result<Image> decode_picture_file(const std::string& path) {
    // Anything else (a pipe, a device) could hold up the event loop for good.
    if (!g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR)) {
        if (!g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) return fail("There is no picture file " + path);
        return fail(path + " is not a regular file");
    }
    GFile* file = g_file_new_for_path(path.c_str());
    GError* error = nullptr;
    GFileInputStream* stream = g_file_read(file, nullptr, &error);
    g_object_unref(file);
    if (stream == nullptr) {
        Failure failure = fail(error->message);
        g_error_free(error);
        return failure;
    }
    Decoding decoding("The picture " + path);
    std::array<unsigned char, 64 * 1024> piece;
    gssize read = 0;
    while ((read = g_input_stream_read(G_INPUT_STREAM(stream), piece.data(), piece.size(), nullptr, &error)) > 0 &&
           decoding.write(piece.data(), static_cast<std::size_t>(read))) {
    }
    g_object_unref(stream);
    if (read < 0) {
        Failure failure = fail("Could not read " + path + ": " + error->message);
        g_error_free(error);
        return failure;
    }
    return decoding.finish(path + " is not a picture: ");
}

}  // namespace kestrovane::shell::gtk
