// libFuzzer target: any bytes as a movie of a package, loaded through a loader slot the way a
// screen loads one, with every behaviour class of the program registered. The reader must
// refuse or accept without crashing; an accepted movie must build, run its behaviours, play
// through its frames, take clicks all over the stage and unload without crashing either.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/course_classes.hpp"
#include "fuzz/scratch_package.hpp"
#include "media/clip.hpp"
#include "media/loader_slot.hpp"
#include "media/movie.hpp"
#include "media/stage.hpp"
#include "media/testing/driver.hpp"

namespace {

const fuzz::ScratchPackage& package() {
  // A folder with a picture and a sound beside the movie, so that the paths a movie names
  // can be found as well as missed.
  static const fuzz::ScratchPackage p("movie");
  static const bool filled = [] {
    const fuzz::ScratchPackage& made = p;
    made.write("units/pics/dot.svg",
               "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><circle cx='5' cy='5' r='4'/></svg>");
    made.write("units/sounds/word.mp3", "not really an mp3");
    made.make_folder("units/folder.movie");
    return true;
  }();
  (void)filled;
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& pkg = package();
  pkg.write("units/fuzz.movie", std::string_view(reinterpret_cast<const char*>(data), size));

  media::testing::Driver driver(pkg.root(), course_app::register_course_classes);
  media::Stage& stage = driver.stage();
  auto slot = stage.create_loader_slot("units/");
  stage.root().add_child(slot);
  slot->load("fuzz");
  driver.settle();
  media::Clip* root = slot->content();
  if (!root) return 0;

  // Every symbol of the library, built and played a few frames, the way code creates them.
  const auto movie = root->movie();
  for (const auto& [name, symbol] : movie->symbols) {
    auto clip = stage.instantiate(movie, name);
    if (!clip) continue;
    root->add_child(clip);
    clip->play_from(1);
    clip->set_width(10);
    (void)clip->hit_point({5, 5});
  }
  driver.tick(8);
  driver.settle();
  // Clicks on a grid over the stage, with a drag across it.
  const double w = stage.settings().width, h = stage.settings().height;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col) driver.click_at({w * (col + 0.5) / 4, h * (row + 0.5) / 3});
  driver.press_at({w / 4, h / 2});
  driver.move_to({w * 3 / 4, h / 2});
  driver.release_at({w * 3 / 4, h / 2});
  driver.tick(2);
  driver.settle();
  root->remove_child(root->child("nothing"));
  slot->unload_and_stop();
  driver.tick(1);
  stage.root().remove_child(slot.get());
  stage.release_retired();
  return 0;
}
