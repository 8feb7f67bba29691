#pragma once

#include <cstdint>
#include <memory>

#include "shell/shell_behaviour.hpp"

namespace course {

// The launcher's scene clip: loads the intro while the preloader shows the percentage, then
// shows the intro in place of the preloader and starts it.
class mainScene_1 : public ShellBehaviour {
 public:
  void enter_frame(int frame) override;

  void init();
  void loaderProgress(std::uint64_t loaded, std::uint64_t total);
  void mediaLoaded();

  // The percentage shown for a progress event: rounded down, 0 while the total is unknown,
  // never outside 0..100.
  static int percent(std::uint64_t loaded, std::uint64_t total);

  // Held strongly: until the intro has loaded the slot is a child of nothing.
  std::shared_ptr<media::LoaderSlot> loader;
  std::weak_ptr<media::Clip> loadingTxt;
  std::weak_ptr<media::Clip> preloader;

 private:
  bool handed_over_ = false;
};

}  // namespace course
