#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "media/mouse_event.hpp"
#include "media/sound.hpp"
#include "media/value.hpp"

namespace media {

class Clip;
class LoaderSlot;
class Stage;

// The class behind a clip. It is made when its clip is created, before the clip shows its
// first frame, and lives as long as the clip. `enter_frame` is the clip's entry behaviour: it
// runs each time the clip moves to a frame, after the frame's new children were built.
class Behaviour {
 public:
  virtual ~Behaviour() = default;
  virtual void enter_frame(int frame) { (void)frame; }

  Clip& clip() const { return *clip_; }
  Stage& stage() const;

 protected:
  // Handler key for an operation of this behaviour.
  HandlerKey key(std::string op) const { return HandlerKey{this, std::move(op)}; }
  // A setting of this clip as authored in its movie (null when absent).
  const Value& setting(std::string_view name) const;
  // Plays a sound by a path relative to this clip's movie folder.
  Channel play_sound(std::string_view relative_path) const;
  void stop_all_sounds() const;
  // A new, empty loader slot whose loads resolve against this clip's movie folder.
  std::shared_ptr<LoaderSlot> new_loader_slot() const;
  // Creates an instance of a library symbol of this clip's movie (nothing if it has none).
  std::shared_ptr<Clip> create_library_clip(std::string_view symbol) const;
  void log(std::string_view line) const;
  void log_once(std::string_view line) const;

 private:
  friend class Clip;
  Clip* clip_ = nullptr;
};

}  // namespace media
