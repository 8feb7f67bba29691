#pragma once

#include <optional>
#include <string>
#include <vector>

#include "media/behaviour.hpp"
#include "media/mouse_event.hpp"
#include "media/sound.hpp"

namespace course {

// The talking poster of a unit: every picture `btn` + k says its word when pressed and plays
// its own animation when clicked. The poster starts by itself when its clip first shows and
// plays the unit's opening sound once.
class Symbol1copy_1 : public media::Behaviour {
 public:
  void enter_frame(int frame) override;

  // N, the number of pictures: the count of `btn` children the clip holds.
  int objNum = 0;
  // Entry k is the word of picture k, relative to the poster movie's folder.
  std::vector<std::string> soundArray;
  // The opening sound, played once when the poster shows.
  std::vector<std::string> addSoundArray0;
  media::Channel myChannel0;
  // The word started last; none before the first press.
  std::optional<media::Channel> myChannel;
  // Index of the picture pressed last.
  unsigned int Num_ = 0;

  // Wires every picture: button mode, Fun0 on click, word_playsound on press.
  void init();
  // Click on a picture: it plays its animation from frame 2, starting over if it runs.
  void Fun0(const media::MouseEvent& event);
  // Press on a picture: silences everything and plays that picture's word.
  void word_playsound(const media::MouseEvent& event);

 private:
  void setup();
  int count_pictures() const;
  bool started_ = false;
};

}  // namespace course
