#pragma once

#include <string>
#include <vector>

#include "exercises/exercise_cycle.hpp"

namespace course {

// Many items `ch0`..`ch<n-1>`, each a clip of two frames (1 off, 2 on), that the child turns on
// and off. A check switches every wrong pick off and is right exactly when the items on are the
// right set, in any order. A check and a play-again silence every sound.
class PickAllExercise : public ExerciseCycle {
 public:
  static const media::BehaviourContract& contract();
  PickAllExercise();

  void init() override;
  // Names of the items now on, in the order they were turned on; each at most once.
  const std::vector<std::string>& picks() const { return picks_; }
  // The right set as read from the settings.
  const std::vector<std::string>& right_set() const { return key_; }

 protected:
  void setup() override;
  bool judge() override;
  void lock_items() override;
  void clear_answers() override;

 private:
  static std::string item_name(unsigned index);
  bool is_right(const std::string& name) const;
  // Click on an item: toggles it on or off.
  void toggle(const media::MouseEvent& event);

  unsigned items_ = 0;
  std::vector<std::string> key_;
  std::vector<std::string> picks_;
};

}  // namespace course
