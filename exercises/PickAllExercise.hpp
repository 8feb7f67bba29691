#pragma once

#include <string>
#include <vector>

#include "exercises/ExerciseCycle.hpp"

namespace course {

// Many items `ch0`..`ch<n-1>`, each a clip of two frames (1 off, 2 on), that the child turns on
// and off. A check switches every wrong pick off and is right exactly when the items on are the
// right set, in any order. A check and a play-again silence every sound.
//
// Settings: numOfQuestion (items), rightAns (item names).
class PickAllExercise : public ExerciseCycle {
 public:
  PickAllExercise();

  unsigned numOfQuestion = 0;
  std::vector<std::string> rightAns;
  // Names of the items now on, in the order they were turned on; each at most once.
  std::vector<std::string> yourAns;
  // Outcome of the check under way: true for right.
  bool flag = false;

  void init() override;
  // Click on an item: toggles it on or off.
  void select(const media::MouseEvent& event);
  void finalResult(const media::MouseEvent& event) { check(event); }
  void numberOfTry() { showTryAgain(); }
  void removeTry(const media::MouseEvent& event) { closeTryAgain(event); }
  void PlayAgain(const media::MouseEvent& event) { playAgain(event); }

 protected:
  void setup() override;
  bool judge() override;
  void lockItems() override;
  void clearAnswers() override;

 private:
  static std::string itemName(unsigned index);
  bool isRight(const std::string& name) const;
};

}  // namespace course
