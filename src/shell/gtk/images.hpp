// The page's images as the desktop's pictures, for menus and tray icons, and
// encoded pictures decoded into images.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string>
#include <vector>

#include "base/result.hpp"
#include "shell/image.hpp"

namespace kestrovane::shell::gtk {

// A new picture holding a copy of the pixels.
GdkPixbuf* new_pixbuf(const Image& image);

// An encoded picture (PNG, JPEG, ICO and whatever else the desktop decodes)
// as an image. A picture larger than an image may be is refused as soon as
// its size is known, before its pixels are allocated; so is one whose pixels
// cannot be converted to RGBA.
Result<Image> decode_picture(const std::vector<unsigned char>& bytes);

// The same for a picture file, read piece by piece; only a regular file is read.
Result<Image> decode_picture_file(const std::string& path);

}  // namespace kestrovane::shell::gtk
