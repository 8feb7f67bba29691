// libFuzzer target: any bytes as an SVG picture and as a PNG picture of the package, decoded
// by the picture library (librsvg, cairo) and drawn at two scales, as the renderer asks for them.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/scratch_package.hpp"
#include "media/content_package.hpp"
#include "media/graphic.hpp"
#include "media/log.hpp"
#include "media/sdl/picture_library.hpp"
#include "media/sdl/raster_frame.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchPackage scratch("picture");
  static const media::ContentPackage package(scratch.root());
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  scratch.write("x.svg", bytes);
  scratch.write("x.png", bytes);

  media::Log log;
  media::sdl::PictureLibrary pictures(package, log);
  for (const char* path : {"x.svg", "x.png"}) {
    const media::ImageGraphic image{path, 40, 30};
    for (double scale : {1.0, 2.5}) {
      const auto frame = media::RasterFrame::of({0, 0, image.width, image.height}, scale, scale);
      (void)pictures.rasterise(image, nullptr, frame);
    }
  }
  return 0;
}
