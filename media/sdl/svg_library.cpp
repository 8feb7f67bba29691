/*
 * Fills a table of librsvg function pointers at run time and hands it out through
 * SvgLibrary::get().
 */
#include "media/sdl/svg_library.hpp"

#include "media/sdl/shared_library.hpp"

namespace media::sdl {

namespace {

// The library of the librsvg 2 the program is built against.
constexpr const char* kSvgLibrary = "librsvg-2.so.2";

// The chain stops at the first name not found and leaves later members null, so a table is usable
// only when this returns true.
bool find_all(SharedLibrary& library, SvgLibrary& f) {
  return library.find("rsvg_handle_new_from_data", f.handle_new_from_data) &&
         library.find("rsvg_handle_get_intrinsic_size_in_pixels", f.handle_get_intrinsic_size_in_pixels) &&
         library.find("rsvg_handle_render_document", f.handle_render_document) &&
         library.find("g_object_unref", f.object_unref) && library.find("g_error_free", f.error_free);
}

}  // namespace

const SvgLibrary* SvgLibrary::get(std::string* why) {
  return opened_table<SvgLibrary, find_all>(kSvgLibrary, "librsvg", why);
}

}  // namespace media::sdl
