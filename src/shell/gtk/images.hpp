// The page's images as the desktop's pictures, for menus and tray icons.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "lib/result.hpp"
#include "shell/image.hpp"

namespace kestrovane::shell::gtk {

// A new picture holding a copy of the pixels.
GdkPixbuf* new_pixbuf(const Image& image);

// The picture's pixels as RGBA (an opaque picture gets an opaque alpha).
Image image_of(GdkPixbuf* pixbuf);

}  // namespace kestrovane::shell::gtk
