#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <string>

// The icon a desktop shows for the menu entry and the window: scalable, and at the icon
// theme's fixed sizes for docks and menus that read no SVG.
namespace {

namespace fs = std::filesystem;

// The installed tree (ctest fixture installed_tree) holds the icon at each fixed size: a PNG of
// that size, drawn from the SVG: clear in the corners (the bubble is round), coloured inside.
TEST(InstalledIcons, ScalableAndAtEachFixedSize) {
  const fs::path icons = fs::path(COURSE_INSTALL_TREE) / "usr/share/icons/hicolor";
  ASSERT_TRUE(fs::exists(icons / "scalable/apps" / (COURSE_APP_ID ".svg"))) << icons;
  for (int size : {48, 64, 128, 256}) {
    const std::string px = std::to_string(size);
    const fs::path png = icons / (px + "x" + px) / "apps" / (COURSE_APP_ID ".png");
    SCOPED_TRACE(png.string());
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(s), size);
    EXPECT_EQ(cairo_image_surface_get_height(s), size);
    const auto* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    auto pixel = [&](int x, int y) {
      return reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride)[x];
    };
    EXPECT_EQ(pixel(0, 0) >> 24, 0u) << "a clear corner";
    EXPECT_EQ(pixel(size / 2, size / 5) >> 24, 0xffu) << "the bubble, opaque";
    cairo_surface_destroy(s);
  }
}

}  // namespace
