#pragma once

#include <optional>
#include <string>
#include <vector>

#include "media/behaviour.hpp"
#include "media/behaviour_contract.hpp"
#include "media/mouse_event.hpp"
#include "media/sound.hpp"

namespace course {

// The talking poster of a unit: every picture `btn` + k says its word when pressed and plays
// its own animation when clicked. The poster starts by itself when its clip first shows and
// plays the unit's opening sound once.
class TalkingPoster : public media::Behaviour {
 public:
  static const media::BehaviourContract& contract();
  void enter_frame(int frame) override;

  // Wires every picture: button mode, its animation on click, its word on press. Safe to run
  // again: each event keeps one handler.
  void wire_pictures();

  // N, the number of pictures: the count of `btn` children the clip holds.
  int picture_count() const { return picture_count_; }
  // Entry k is the word of picture k, relative to the poster movie's folder.
  const std::vector<std::string>& words() const { return words_; }
  // The opening sound, played once when the poster shows.
  static const char* opening_sound();
  // The sound of picture k's word, relative to the poster movie's folder, as the declaration
  // gives it (`sounds/poster/word3.mp3`): where the course builder writes it.
  static std::string word_sound(int k);
  // Index of the picture pressed last.
  unsigned int last_pressed() const { return last_pressed_; }

 private:
  void set_up();
  int count_pictures() const;
  // Click on a picture: it plays its animation from frame 2, starting over if it runs.
  void animate(const media::MouseEvent& event);
  // Press on a picture: silences everything and plays that picture's word.
  void say_word(const media::MouseEvent& event);

  int picture_count_ = 0;
  std::vector<std::string> words_;
  // The word started last; none before the first press.
  std::optional<media::Channel> word_channel_;
  unsigned int last_pressed_ = 0;
  bool started_ = false;
};

}  // namespace course
