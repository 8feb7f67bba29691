#pragma once

#include <librsvg/rsvg.h>

#include <string>

namespace media::sdl {

// The librsvg functions the picture library calls, found in the library opened while the
// program runs (see SharedLibrary): linked at build time, it and what it brings (pango, gio,
// gdk-pixbuf, libxml2, ICU) would be loaded before main on every start. The pictures are drawn
// on helper threads, which open it.
struct SvgLibrary {
  decltype(&::rsvg_handle_new_from_data) handle_new_from_data = nullptr;
  decltype(&::rsvg_handle_get_intrinsic_size_in_pixels) handle_get_intrinsic_size_in_pixels = nullptr;
  decltype(&::rsvg_handle_render_document) handle_render_document = nullptr;
  // GLib's, as librsvg's handles and errors need them.
  decltype(&::g_object_unref) object_unref = nullptr;
  decltype(&::g_error_free) error_free = nullptr;

  // librsvg, opened by the first call from any thread (a second caller waits for it); null when
  // it can't be opened or lacks a function, with the reason in `why` if given.
  static const SvgLibrary* get(std::string* why = nullptr);
};

}  // namespace media::sdl
