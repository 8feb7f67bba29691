// Draws the program's SVG icon as a square PNG of a given size, for the icon theme's fixed
// sizes (docks and menus that don't read SVG, and sharper small sizes where they do).
//
//   course_icon_png ICON.svg SIZE OUT.png
//
// librsvg draws with cairo; the PNG carries no time stamp, so two builds give the same bytes.

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "course_icon_png: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return fail("usage: course_icon_png ICON.svg SIZE OUT.png");
  const int size = std::atoi(argv[2]);
  if (size < 16 || size > 1024) return fail(std::string("a size of 16 to 1024 pixels, not ") + argv[2]);
  GError* error = nullptr;
  RsvgHandle* svg = rsvg_handle_new_from_file(argv[1], &error);
  if (!svg) {
    const std::string why = error ? error->message : "unreadable";
    if (error) g_error_free(error);
    return fail(std::string(argv[1]) + ": " + why);
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  // The whole square, the picture's proportions kept (the icon is square).
  const RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
  const bool drawn = rsvg_handle_render_document(svg, cr, &viewport, &error);
  cairo_destroy(cr);
  g_object_unref(svg);
  int status = 0;
  if (!drawn) {
    status = fail(std::string(argv[1]) + ": " + (error ? error->message : "can't be drawn"));
    if (error) g_error_free(error);
  } else if (cairo_surface_write_to_png(surface, argv[3]) != CAIRO_STATUS_SUCCESS) {
    status = fail(std::string("can't write ") + argv[3]);
  }
  cairo_surface_destroy(surface);
  return status;
}
