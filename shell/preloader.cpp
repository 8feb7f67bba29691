#include "shell/preloader.hpp"

#include <cmath>
#include <string>

#include "shell/content_paths.hpp"
#include "shell/intro_screen.hpp"

namespace course {

namespace {

constexpr std::string_view kProgress = "preloader";
constexpr std::string_view kPercentText = "loadingTxt";

}  // namespace

const media::BehaviourContract& Preloader::contract() {
  static const media::BehaviourContract c{
      .class_name = "mainScene_1",
      .placed_on = "the launcher's `mainScene_mc`",
      .children =
          {
              {.name = std::string(kProgress), .kind = media::ChildKind::Clip, .min_frames = 100,
               .role = "the preloader shows frame p at p percent"},
              {.name = std::string(kPercentText), .kind = media::ChildKind::Text, .role = "shows the loading percentage"},
          },
  };
  return c;
}

void Preloader::enter_frame(int frame) {
  clip().stop();
  bind_children(frame);
  if (frame == 1) start_loading();
}

void Preloader::start_loading() {
  if (media::Clip* p = bound(kProgress)) preloader_ = p->shared_from_this();
  if (media::Clip* t = bound(kPercentText)) loading_text_ = t->shared_from_this();

  loader_ = new_loader_slot();
  loader_->on_progress(key("loaderProgress"),
                       [this](std::uint64_t loaded, std::uint64_t total) { show_progress(loaded, total); });
  loader_->on_complete(key("mediaLoaded"), [this] { hand_over(); });
  loader_->load(paths::kIntro);
}

int Preloader::percent(std::uint64_t loaded, std::uint64_t total) {
  if (total == 0) return 0;
  // The quotient first, then the scaling: 199 of 200 is 99, never 100.
  double p = std::floor(static_cast<double>(loaded) / static_cast<double>(total) * 100.0);
  // A source that overcounts must not show more than the preloader has frames.
  if (p > 100.0) p = 100.0;
  return static_cast<int>(p);
}

void Preloader::show_progress(std::uint64_t loaded, std::uint64_t total) {
  int p = percent(loaded, total);
  // Frame 0 does not exist: the preloader's frame 1 stands for 0 %.
  if (auto pre = preloader_.lock()) pre->show_frame(p < 1 ? 1 : p);
  if (auto txt = loading_text_.lock()) txt->set_text(std::to_string(p) + "%");
}

void Preloader::hand_over() {
  if (handed_over_ || !loader_) return;
  handed_over_ = true;
  loader_->off_progress(key("loaderProgress"));
  loader_->off_complete(key("mediaLoaded"));

  if (auto txt = loading_text_.lock()) clip().remove_child(txt.get());
  loading_text_.reset();
  if (auto pre = preloader_.lock()) clip().remove_child(pre.get());
  preloader_.reset();

  clip().add_child(loader_);
  loader_->set_name("loader");

  if (auto* intro = screen_behaviour<IntroScreen>(loader_->content(), "mainIntro_mc", "shown without being started"))
    intro->init();
}

}  // namespace course
