// Pictures that are broken, hostile or not what their names say, drawn through the real
// renderer: nothing crashes, nothing draws, one log line names each file, memory stays small.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "media/clip.hpp"
#include "media/movie_reader.hpp"
#include "media/compose/picture_limits.hpp"
#include "media/sdl/software_canvas.hpp"
#include "media/testing/driver.hpp"
#include "pixels.hpp"
#include "scratch_package.hpp"

namespace {

using media::sdl::SoftwareCanvas;
using sdl_test::near_colour;
using sdl_test::ScratchPackage;

constexpr std::uint32_t kWhite = 0xffffff;
constexpr std::uint32_t kGreen = 0x00ff00;
// A square of one colour: stretched to its 40 x 40 box, it gives the middle pixel a green that the
// stage has nowhere else.
const std::string kGreenSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#00ff00"/></svg>)";

// PNG stores its numbers most significant byte first: 16000 is 0x3e80 and becomes 00 00 3e 80. The
// braces list four characters, so zero bytes stay in the string.
std::string big_endian(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A PNG signature and IHDR chunk claiming this size, 8-bit RGBA, followed by a little junk.
std::string png_header(std::uint32_t width, std::uint32_t height) {
  std::string b("\x89PNG\r\n\x1a\n", 8);
  // 13 is the length of the IHDR data: four bytes each for width and height plus the five below.
  b += big_endian(13) + "IHDR" + big_endian(width) + big_endian(height);
  // The count is needed: without it the string would end before its first zero byte, after 08 06.
  b += std::string("\x08\x06\x00\x00\x00", 5);
  b += big_endian(0);  // the chunk's CRC, wrong on purpose: nothing should get that far
  return b + std::string(64, '\x5a');
}

// One movie laying out every picture of the table in 40 x 40 boxes on a white stage.
std::string movie_of(const std::vector<std::string>& paths) {
  // The white sheet comes first and so lies under the pictures. A box that stays white means the
  // movie was drawn and the picture was not; without the sheet the stage's background would show
  // there.
  std::string children = R"({ "shape": { "type": "rect", "width": 400, "height": 300, "fill": "#ffffff" } })";
  // Seven boxes to a row, 50 apart: picture 9 is in column 2 of row 1, at (10 + 100, 10 + 50) =
  // (110, 60). The paths go into the JSON as they are, so they must hold no quote or backslash.
  for (std::size_t i = 0; i < paths.size(); ++i) {
    children += R"(, { "name": "p)" + std::to_string(i) + R"(", "image": { "path": ")" + paths[i] +
                R"(", "width": 40, "height": 40 }, "x": )" + std::to_string(10 + 50 * (i % 7)) +
                R"(, "y": )" + std::to_string(10 + 50 * (i / 7)) + " }";
  }
  return R"({ "format": "course-movie", "version": 1,
    "stage": { "width": 400, "height": 300, "fps": 24, "background": "#203040" },
    "root": "Root", "symbols": { "Root": { "children": [ )" +
         children + " ] } } }";
}

struct Picture {
  const char* what;
  std::string path;          // as the movie writes it
  std::string named_as;      // what a log line about it holds; empty: nothing to name
  std::string reason;        // a part of the line, when the picture library writes it
};

struct BadPictures : ::testing::Test {
  ScratchPackage package{"bad-pictures"};
  std::vector<Picture> table;

  // Leaves a package with one good picture, the bad ones and main.movie, which lays them all out.
  // cut.png is the first 60 bytes of a real PNG: enough for the signature and the IHDR chunk, 33
  // bytes together, so its header is whole and the rest is not.
  void SetUp() override {
    package.write("pics/good.svg", kGreenSvg);
    package.write("pics/huge.png", png_header(16000, 16000));
    package.write("pics/wide.png", png_header(5000, 10));
    package.write("pics/huge.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100000000" height="100000000">)"
                                   R"(<rect width="10" height="10" fill="#00ff00"/></svg>)");
    package.folder("pics/folder.svg");
    package.folder("album");
    package.write("pics/fake.png", kGreenSvg);
    package.write("pics/words.svg", "a cat sat on the mat, and that is not a picture");
    package.write("pics/zero.png", "");
    package.write("pics/cut.png", sdl_test::read_bytes(COURSE_FIXTURES "/sdl/render/pics/blue.png").substr(0, 60));
    package.write("pics/note.gif", "GIF89a");
    package.write("pics/page.svg", "<html><body><p>a page, not a picture</p></body></html>");
    table = {
        {"a PNG header claiming 16000 x 16000", "pics/huge.png", "pics/huge.png", "it is 16000 x 16000"},
        {"a PNG wider than the limit", "pics/wide.png", "pics/wide.png", "it is 5000 x 10"},
        {"an SVG declaring a huge size", "pics/huge.svg", "pics/huge.svg", "it declares a size"},
        {"a folder named .svg", "pics/folder.svg", "pics/folder.svg", ""},
        {"a folder named without extension", "album", "album", ""},
        {"an SVG named .png", "pics/fake.png", "pics/fake.png", "it is not a PNG file"},
        {"text named .svg", "pics/words.svg", "pics/words.svg", "it is not an SVG document"},
        {"an HTML page named .svg", "pics/page.svg", "pics/page.svg", "it is not an SVG document"},
        {"an empty PNG", "pics/zero.png", "pics/zero.png", "it is empty"},
        {"a PNG cut short", "pics/cut.png", "pics/cut.png", "it is damaged or cut short"},
        {"neither SVG nor PNG", "pics/note.gif", "pics/note.gif", "it is neither"},
        {"a missing picture", "pics/nowhere.svg", "pics/nowhere.svg", ""},
        {"a path outside the package", "../../etc/passwd", "etc/passwd", ""},
        {"an empty path", "", "", ""},
        {"the package folder itself", ".", "", ""},
    };
    // The good picture takes place 0, so entry i of the table is picture i + 1 of the movie.
    std::vector<std::string> paths{"pics/good.svg"};
    for (const auto& p : table) paths.push_back(p.path);
    package.write("main.movie", movie_of(paths));
  }

  static int lines_with(const media::testing::Driver& d, const std::string& fragment) {
    return static_cast<int>(std::count_if(d.log().begin(), d.log().end(), [&](const std::string& l) {
      return l.find(fragment) != std::string::npos;
    }));
  }
  // The middle of the box of the movie's picture `i` (0 is the good one), on a 400 x 300 canvas.
  static std::uint32_t middle(const SoftwareCanvas& c, std::size_t i) {
    // A box starts at 10 + 50 * column and is 40 wide, so its middle lies 20 further on: picture 9
    // is read at (130, 80).
    return c.pixel(static_cast<int>(30 + 50 * (i % 7)), static_cast<int>(30 + 50 * (i / 7)));
  }
};

TEST_F(BadPictures, DrawNothingAndAreEachLoggedOnce) {
  media::testing::Driver driver(package.root());
  ASSERT_NE(driver.open("main"), nullptr);
  // Taken after the movie is open and before the first canvas is made, so the difference covers
  // the canvases and their drawing, not the opening.
  const auto before = sdl_test::resident_bytes();
  auto canvas = std::make_unique<SoftwareCanvas>(400, 300, driver.package(), driver.stage().log());
  ASSERT_TRUE(canvas->ok());
  canvas->draw(driver.stage());
  // Drawing again, and then on a canvas of another size with the same log, must not repeat a line.
  canvas->draw(driver.stage());
  auto larger = std::make_unique<SoftwareCanvas>(800, 600, driver.package(), driver.stage().log());
  larger->draw(driver.stage());

  EXPECT_TRUE(near_colour(middle(*canvas, 0), kGreen)) << "the good picture beside them still draws";
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Picture& p = table[i];
    EXPECT_TRUE(near_colour(middle(*canvas, i + 1), kWhite)) << p.what << " draws nothing";
    if (!p.named_as.empty()) {
      EXPECT_EQ(lines_with(driver, p.named_as), 1) << p.what << " is named once in the log";
    }
    if (!p.reason.empty()) {
      // The first count allows any reason and the second only the expected one; both being 1 means
      // the single line about the picture gives that reason.
      EXPECT_EQ(lines_with(driver, "picture " + p.path + " can't be drawn: "), 1) << p.what;
      EXPECT_EQ(lines_with(driver, p.path + " can't be drawn: " + p.reason), 1) << p.what << " says why";
    }
  }
  // 16000 x 16000 pixels of 4 bytes would take 1,024,000,000 bytes; the 64 MiB allowed here are
  // 67,108,864.
  EXPECT_LT(sdl_test::resident_bytes(), before + (std::uint64_t{64} << 20)) << "no picture was inflated";
}

TEST_F(BadPictures, PathsGivenByCodeNeverReachOutsideOrThrow) {
  // Clips made by code carry their paths unresolved: every kind of bad one reaches the library.
  media::testing::Driver driver(package.root());
  ASSERT_NE(driver.open("main"), nullptr);
  // The length 18 keeps the zero byte inside the name: 13 characters, the zero and the 4 of .png.
  // Without it the string would be the good picture's path.
  const std::vector<std::string> paths{"pics", ".", "/etc/passwd", "../main.movie", "pics\\good.svg",
                                       std::string("pics/good.svg\0.png", 18), "pics/folder.svg", "album"};
  std::vector<std::shared_ptr<media::Clip>> clips;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    auto clip = driver.stage().create_clip();
    media::ImageGraphic image;
    image.path = paths[i];
    image.width = image.height = 40;
    clip->set_graphic(std::make_shared<const media::Graphic>(image));
    // The movie's 16 pictures fill three rows and end at y = 150, so these rows, starting at 210
    // and 260, cover none of them and end at the stage's bottom edge, 300.
    clip->set_position(10 + 50.0 * static_cast<double>(i % 7), 210 + 50.0 * static_cast<double>(i / 7));
    driver.stage().root().add_child(clip);
    clips.push_back(clip);
  }
  // The loop below counts from here, so lines logged before this canvas drew are left out.
  const auto lines_before = driver.log().size();
  SoftwareCanvas canvas(400, 300, driver.package(), driver.stage().log());
  canvas.draw(driver.stage());
  canvas.draw(driver.stage());
  for (std::size_t i = 0; i < paths.size(); ++i)
    EXPECT_TRUE(near_colour(canvas.pixel(static_cast<int>(30 + 50 * (i % 7)), static_cast<int>(230 + 50 * (i / 7))),
                            kWhite))
        << "path #" << i << " draws nothing";
  std::size_t about_code_paths = 0;
  for (std::size_t i = lines_before; i < driver.log().size(); ++i)
    about_code_paths += driver.log()[i].find("can't be drawn") != std::string::npos;
  // The movie's own bad pictures are logged by now too; each code path adds one line of its own.
  EXPECT_GE(about_code_paths, paths.size());
  EXPECT_EQ(lines_with(driver, "picture pics can't be drawn: it is a folder"), 1);
  EXPECT_EQ(lines_with(driver, "picture /etc/passwd can't be drawn: it lies outside the package"), 1);
}

TEST_F(BadPictures, PicturesComeFromTheBytesTheMovieCarried) {
  // The movie names two pictures that are not on disk: one whose bytes it carries, and one
  // whose bytes the loader could not read (and said so already).
  media::testing::Driver driver(package.root());
  // Parsed from text with no file behind it, so the test adds the picture's bytes by hand before
  // the movie is shown.
  auto read = media::read_movie(movie_of({"pics/in-memory.svg", "pics/lost.svg"}), "carried", "carried.movie");
  ASSERT_NE(read.movie, nullptr) << read.error;
  read.movie->asset_bytes["pics/in-memory.svg"] = std::make_shared<const std::string>(kGreenSvg);
  ASSERT_NE(driver.stage().show_root_movie(read.movie), nullptr);
  SoftwareCanvas canvas(400, 300, driver.package(), driver.stage().log());
  canvas.draw(driver.stage());
  EXPECT_TRUE(near_colour(middle(canvas, 0), kGreen)) << "drawn from the movie's bytes";
  EXPECT_TRUE(near_colour(middle(canvas, 1), kWhite));
  EXPECT_EQ(lines_with(driver, "pics/lost.svg"), 0) << "the loader already named the file";
}

TEST(PictureLimits, PngHeadersAreJudgedBeforeDecoding) {
  struct Case {
    const char* what;
    std::string bytes;
    bool accepted;
  };
  // The limit is tried from both sides: 2048 x 2048 passes and 2049 x 1 does not, although it has
  // far fewer pixels, so the length of a side decides. The tEXt case is 37 bytes long, more than
  // the 33 of a full header, so what is wrong with it is the chunk's name, not its length.
  const std::vector<Case> cases{
      {"a picture at the limit", png_header(2048, 2048), true},
      {"a small picture", png_header(40, 30), true},
      {"one side too long", png_header(2049, 1), false},
      {"16000 x 16000", png_header(16000, 16000), false},
      {"no pixels", png_header(0, 10), false},
      {"an SVG", kGreenSvg, false},
      {"the signature alone", png_header(1, 1).substr(0, 8), false},
      {"another chunk first", std::string("\x89PNG\r\n\x1a\n", 8) + big_endian(13) + "tEXt" + std::string(21, 'x'), false},
  };
  // An empty answer means the header is accepted. The accepted cases carry a wrong CRC and junk
  // after it, so neither is a ground for refusal here.
  for (const auto& c : cases) EXPECT_EQ(media::png_refusal(c.bytes).empty(), c.accepted) << c.what;
}

}  // namespace
