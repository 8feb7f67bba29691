/*
 * Frame 1 starts loading the intro into a slot that hangs in no tree yet. Progress events drive
 * the preloader's frame and the text. Completion takes both off the clip, puts the slot in the
 * tree and runs the intro's init. The callbacks are registered before the load is asked for, under
 * keys that the hand-over uses to remove them.
 */
#include "shell/mainScene_1.hpp"

#include <cmath>
#include <string>

#include "shell/MainIntro.hpp"
#include "shell/content_paths.hpp"

namespace course {

void mainScene_1::enter_frame(int frame) {
  clip().stop();
  if (frame == 1) init();
}

void mainScene_1::init() {
  if (media::Clip* p = required_child("preloader")) preloader = p->shared_from_this();
  if (media::Clip* t = required_child("loadingTxt")) loadingTxt = t->shared_from_this();

  loader = new_loader_slot();
  loader->on_progress(key("loaderProgress"),
                      [this](std::uint64_t loaded, std::uint64_t total) { loaderProgress(loaded, total); });
  loader->on_complete(key("mediaLoaded"), [this] { mediaLoaded(); });
  loader->load(paths::intro);
}

int mainScene_1::percent(std::uint64_t loaded, std::uint64_t total) {
  if (total == 0) return 0;
  // The quotient first, then the scaling: 199 of 200 is 99, never 100.
  double p = std::floor(static_cast<double>(loaded) / static_cast<double>(total) * 100.0);
  // A source that overcounts must not show more than the preloader has frames.
  if (p > 100.0) p = 100.0;
  return static_cast<int>(p);
}

void mainScene_1::loaderProgress(std::uint64_t loaded, std::uint64_t total) {
  int p = percent(loaded, total);
  // Frame 0 does not exist: the preloader's frame 1 stands for 0 %.
  if (auto pre = preloader.lock()) pre->show_frame(p < 1 ? 1 : p);
  if (auto txt = loadingTxt.lock()) txt->set_text(std::to_string(p) + "%");
}

void mainScene_1::mediaLoaded() {
  // Guards against a second completion, which would add the slot and run the intro's init again.
  if (handed_over_ || !loader) return;
  handed_over_ = true;
  loader->off_progress(key("loaderProgress"));
  loader->off_complete(key("mediaLoaded"));

  if (auto txt = loadingTxt.lock()) clip().remove_child(txt.get());
  loadingTxt.reset();
  if (auto pre = preloader.lock()) clip().remove_child(pre.get());
  preloader.reset();

  // The slot joins the tree before init runs, so the intro starts in its final place.
  clip().add_child(loader);
  loader->set_name("loader");

  if (auto* intro = screen_behaviour<MainIntro>(loader->content(), "mainIntro_mc", "MainIntro",
                                                "shown without being started")) intro->init();
}

}  // namespace course
