#pragma once

#include <optional>
#include <string>

#include "media/behaviour.hpp"
#include "media/behaviour_contract.hpp"
#include "media/sound.hpp"

namespace media {
struct Movie;
}

namespace course {

// A clip that says its word or sentence when pressed: a word card, a picture, an instruction's
// speaker button, the voice of a feedback overlay. A movie speaks with one voice: a press stops
// what the movie's other spoken clips are saying before this one speaks, and leaves every other
// sound playing. The clip falls silent when it is taken off the tree. One that speaks as it
// shows does so on the next frame, after whatever showed it has stopped the sounds it stops.
//
// It only adds a press handler and the hand cursor, so an exercise can own the same clip as its
// item (a choice to pick, a word to drag, a picture to toggle).
class SpokenClip : public media::Behaviour {
 public:
  static const media::BehaviourContract& contract();
  ~SpokenClip() override;
  void enter_frame(int frame) override;

  // Says the sound now, silencing the movie's other spoken clips first; nothing when silent.
  void speak();
  // The sound as its setting names it; empty when the setting was unusable (reported once).
  const std::string& sound() const { return sound_; }
  bool speaking() const { return channel_.playing(); }
  // Stops this clip's own speech.
  void hush() { channel_.stop(); }

  // A loaded movie, told apart from other loads of it and from another stage's: each load
  // makes a movie of its own, which every clip built from it shares.
  using MovieKey = const media::Movie*;

 private:
  void set_up();

  std::string sound_;
  media::Channel channel_;
  bool started_ = false;
  // The movie whose last speaker this clip may be, once it has spoken.
  std::optional<MovieKey> spoke_in_;
};

}  // namespace course
