#include "media/sdl/svg_library.hpp"

#include "media/sdl/shared_library.hpp"

namespace media::sdl {

namespace {

// The library of the librsvg 2 the program is built against.
constexpr const char* kSvgLibrary = "librsvg-2.so.2";

LoadedTable<SvgLibrary> load() {
  LoadedTable<SvgLibrary> loaded;
  SharedLibrary library(kSvgLibrary);
  SvgLibrary& f = loaded.functions;
  loaded.ok = library.ok() && library.find("rsvg_handle_new_from_data", f.handle_new_from_data) &&
              library.find("rsvg_handle_get_intrinsic_size_in_pixels", f.handle_get_intrinsic_size_in_pixels) &&
              library.find("rsvg_handle_render_document", f.handle_render_document) &&
              library.find("g_object_unref", f.object_unref) && library.find("g_error_free", f.error_free);
  if (!loaded.ok) loaded.why = "librsvg can't be loaded: " + library.why();
  return loaded;
}

}  // namespace

const SvgLibrary* SvgLibrary::get(std::string* why) {
  static const LoadedTable<SvgLibrary> loaded = load();
  return loaded.get(why);
}

}  // namespace media::sdl
