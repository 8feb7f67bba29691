#include "shell/preloader.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>

#include "media/content_package.hpp"
#include "media/graphic.hpp"
#include "media/platform.hpp"
#include "shell/content_paths.hpp"
#include "shell/intro_screen.hpp"

namespace course {

namespace {

constexpr std::string_view kProgress = "preloader";
constexpr std::string_view kPercentText = "loadingTxt";

// An intro that can't be loaded leaves the preloader standing still. After a while, long past
// any load that fails at once, a notice in small print tells the grown-up why the course
// doesn't start and offers a way out: the program is not left running with no way to quit.
constexpr double kNoticeAfterSeconds = 3;
constexpr double kNoticeWidth = 760, kNoticeMinWidth = 420, kNoticeHeight = 76, kNoticeMargin = 16;
constexpr double kNoticePadding = 14;
constexpr double kNoticeTextSize = 16;
constexpr double kQuitWidth = 120, kQuitHeight = 44;
constexpr std::uint32_t kNoticePaper = 0xffffff, kNoticeInk = 0x2d3142, kQuitPlate = 0x40444c;

std::shared_ptr<const media::Graphic> plate(double width, double height, std::uint32_t fill, double radius) {
  media::ShapeGraphic shape;
  shape.width = width;
  shape.height = height;
  shape.radius = radius;
  shape.fill = media::Color::from_rgb(fill);
  shape.stroke = media::Color::from_rgb(kNoticeInk);
  shape.stroke_width = 1.5;
  return std::make_shared<const media::Graphic>(shape);
}

std::shared_ptr<const media::Graphic> words(std::string text, double width, double height, double size, std::uint32_t ink,
                                            media::TextGraphic::Align align, bool bold) {
  media::TextGraphic t;
  t.text = std::move(text);
  t.size = size;
  t.color = media::Color::from_rgb(ink);
  t.width = width;
  t.height = height;
  t.align = align;
  t.bold = bold;
  return std::make_shared<const media::Graphic>(t);
}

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
  loader_->on_progress(key("show_progress"),
                       [this](std::uint64_t loaded, std::uint64_t total) { show_progress(loaded, total); });
  loader_->on_complete(key("intro_loaded"), [this] { hand_over(); });
  loader_->on_failure(key("intro_failed"), [this] { after(kNoticeAfterSeconds, [this] { show_cant_start(); }); });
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
  loader_->off_progress(key("show_progress"));
  loader_->off_complete(key("intro_loaded"));

  if (auto txt = loading_text_.lock()) clip().remove_child(txt.get());
  loading_text_.reset();
  if (auto pre = preloader_.lock()) clip().remove_child(pre.get());
  preloader_.reset();

  clip().add_child(loader_);
  loader_->set_name("loader");

  if (auto* intro = screen_behaviour<IntroScreen>(loader_->content(), "mainIntro_mc", "shown without being started"))
    intro->init();
}

std::string Preloader::cant_start_reason() {
  return "The course can't start: its intro, " + std::string(paths::kIntro) +
         std::string(media::ContentPackage::kMovieExtension) + ", can't be loaded.";
}

void Preloader::show_cant_start() {
  if (handed_over_ || notice_.lock()) return;
  const std::string reason = cant_start_reason();
  // What the loader found, in the log's words, for the grown-up who reads the notice.
  const std::string why = loader_ ? loader_->failure() : std::string();
  // The one line a grown-up who started the program sees at once, and the log's.
  std::cerr << reason << (why.empty() ? "" : " " + why + ".") << " The diagnostic log (--log) says more." << std::endl;
  log(reason + " The preloader shows a notice with a way to quit.");

  // At the foot of what the scene draws, centred, narrower where the scene is narrow; at the
  // top left of a scene that draws nothing.
  const media::Rect drawn = clip().content_bounds();
  const media::Rect scene = drawn.empty() ? media::Rect{0, 0, kNoticeWidth + 2 * kNoticeMargin,
                                                        kNoticeHeight + 2 * kNoticeMargin}
                                          : drawn;
  const double width = std::clamp(scene.width - 2 * kNoticeMargin, kNoticeMinWidth, kNoticeWidth);
  auto notice = create_clip();
  notice->set_name(std::string(kNoticeName));
  notice->set_graphic(plate(width, kNoticeHeight, kNoticePaper, 10));
  notice->set_position(scene.x + (scene.width - width) / 2, scene.bottom() - kNoticeMargin - kNoticeHeight);

  const double text_width = width - 3 * kNoticePadding - kQuitWidth;
  auto text = create_clip();
  text->set_name(std::string(kNoticeTextName));
  text->set_graphic(words(reason + "\n" + (why.empty() ? "The diagnostic log says why." : why + "."), text_width,
                          kNoticeHeight - 2 * kNoticePadding,
                          kNoticeTextSize, kNoticeInk, media::TextGraphic::Align::Left, false));
  text->set_position(kNoticePadding, kNoticePadding);
  text->set_mouse_enabled(false);
  notice->add_child(text);

  auto quit = create_clip();
  quit->set_name(std::string(kQuitName));
  quit->set_graphic(plate(kQuitWidth, kQuitHeight, kQuitPlate, 8));
  quit->set_position(width - kNoticePadding - kQuitWidth, (kNoticeHeight - kQuitHeight) / 2);
  auto label = create_clip();
  constexpr double kQuitTextSize = 22, kQuitTextHeight = 30;
  label->set_graphic(words("Quit", kQuitWidth, kQuitTextHeight, kQuitTextSize, kNoticePaper,
                           media::TextGraphic::Align::Center, true));
  label->set_position(0, (kQuitHeight - kQuitTextHeight) / 2);
  quit->add_child(label);
  wire_click(*quit, "quit", [this](const media::MouseEvent&) { platform().quit(); });
  notice->add_child(quit);

  clip().add_child(notice);
  notice_ = notice;
}

}  // namespace course
