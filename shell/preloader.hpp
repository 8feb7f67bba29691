#pragma once

#include <cstdint>
#include <memory>

#include "media/behaviour_contract.hpp"
#include "shell/shell_behaviour.hpp"

namespace course {

// The launcher's scene clip: loads the intro while the preloader shows the percentage, then
// shows the intro in place of the preloader and starts it.
class Preloader : public ShellBehaviour {
 public:
  static const media::BehaviourContract& contract();
  void enter_frame(int frame) override;

  // A progress event of the intro's load: the preloader's frame and the percentage text.
  void show_progress(std::uint64_t loaded, std::uint64_t total);
  // The intro has loaded: the preloader goes, the intro shows and starts. Runs once.
  void hand_over();

  // The progress clip and the percentage text, until the hand-over takes them off.
  const std::weak_ptr<media::Clip>& progress_clip() const { return preloader_; }
  const std::weak_ptr<media::Clip>& percent_text() const { return loading_text_; }

 private:
  // The percentage shown for a progress event: rounded down, 0 while the total is unknown,
  // never outside 0..100.
  static int percent(std::uint64_t loaded, std::uint64_t total);
  void start_loading();

  // Held strongly: until the intro has loaded the slot is a child of nothing.
  std::shared_ptr<media::LoaderSlot> loader_;
  std::weak_ptr<media::Clip> loading_text_;
  std::weak_ptr<media::Clip> preloader_;
  bool handed_over_ = false;
};

}  // namespace course
