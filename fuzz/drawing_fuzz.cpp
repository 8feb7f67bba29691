// libFuzzer target: a movie and its pictures, drawn by the program's own renderer on SDL's
// software renderer. The input is the movie, then up to four pictures, each piece after the
// line "--8<--": they become pics/a.svg, pics/b.png, pics/c.svg and pics/d.png beside the
// movie, so that the shapes, text and pictures it places are rasterised, decoded and drawn.
// The package also holds a folder, a link and a link out of the package under picture names.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/byte_reader.hpp"
#include "fuzz/scratch_package.hpp"
#include "media/sdl/software_canvas.hpp"
#include "media/stage.hpp"
#include "media/testing/driver.hpp"

namespace {

constexpr std::string_view kPictures[] = {"scene/pics/a.svg", "scene/pics/b.png", "scene/pics/c.svg",
                                          "scene/pics/d.png"};

const fuzz::ScratchPackage& package() {
  static const fuzz::ScratchPackage p("drawing");
  static const bool filled = [] {
    const fuzz::ScratchPackage& made = p;
    made.make_folder("scene/pics/folder.svg");
    made.make_folder("scene/pics/folder.png");
    made.make_link("scene/pics/link.svg", "a.svg");
    made.write("secret.png", "outside the package");
    made.make_link("scene/pics/out.png", made.base() / "secret.png");
    return true;
  }();
  (void)filled;
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& pkg = package();
  const auto pieces = fuzz::ByteReader::split(std::string_view(reinterpret_cast<const char*>(data), size), "\n--8<--\n");
  pkg.write("scene/main.movie", pieces[0]);
  for (std::size_t i = 0; i < std::size(kPictures); ++i)
    pkg.write(kPictures[i], i + 1 < pieces.size() ? pieces[i + 1] : std::string_view());

  media::testing::Driver driver(pkg.root());
  if (!driver.open("scene/main")) return 0;
  // Small canvases keep each run quick; the second one draws the stage at another scale.
  media::sdl::SoftwareCanvas canvas(160, 120, driver.package(), driver.stage().log());
  if (!canvas.ok()) return 0;
  canvas.draw(driver.stage());
  driver.tick(3);
  canvas.draw(driver.stage());
  media::sdl::SoftwareCanvas wide(300, 100, driver.package(), driver.stage().log());
  wide.draw(driver.stage());
  return 0;
}
