#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "media/behaviour_contract.hpp"
#include "shell/shell_behaviour.hpp"

namespace course {

// The launcher's scene clip: loads the intro while the preloader shows the percentage, then
// shows the intro in place of the preloader and starts it. An intro that can't be loaded leaves
// the preloader standing still; a few seconds later a notice at the scene's foot says so in
// small print, with a Quit button, and the same line goes to stderr and the log.
class Preloader : public ShellBehaviour {
 public:
  // The notice's clips, made by code: `notice` on top of the scene, holding `noticeText` and
  // the button `quitBtn`.
  static constexpr std::string_view kNoticeName = "notice";
  static constexpr std::string_view kNoticeTextName = "noticeText";
  static constexpr std::string_view kQuitName = "quitBtn";

  static const media::BehaviourContract& contract();
  void enter_frame(int frame) override;

  // A progress event of the intro's load: the preloader's frame and the percentage text.
  void show_progress(std::uint64_t loaded, std::uint64_t total);
  // The intro has loaded: the preloader goes, the intro shows and starts. Runs once.
  void hand_over();

  // The progress clip and the percentage text, until the hand-over takes them off.
  const std::weak_ptr<media::Clip>& progress_clip() const { return preloader_; }
  const std::weak_ptr<media::Clip>& percent_text() const { return loading_text_; }
  // The notice shown when the intro can't be loaded, until then none.
  const std::weak_ptr<media::Clip>& notice() const { return notice_; }
  // What the notice, stderr and the log say.
  static std::string cant_start_reason();

 private:
  // The percentage shown for a progress event: rounded down, 0 while the total is unknown,
  // never outside 0..100.
  static int percent(std::uint64_t loaded, std::uint64_t total);
  void start_loading();
  // The intro can't be loaded: the notice, once.
  void show_cant_start();

  // Held strongly: until the intro has loaded the slot is a child of nothing.
  std::shared_ptr<media::LoaderSlot> loader_;
  std::weak_ptr<media::Clip> loading_text_;
  std::weak_ptr<media::Clip> preloader_;
  std::weak_ptr<media::Clip> notice_;
  bool handed_over_ = false;
};

}  // namespace course
