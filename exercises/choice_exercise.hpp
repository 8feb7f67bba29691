#pragma once

#include <string>
#include <vector>

#include "exercises/exercise_cycle.hpp"

namespace course {

// Rows of questions with two or three choices each, named `ch` + row digit + choice digit.
// The child picks one choice per row; a selector (library clip `Selector`, held at the
// exercise's selector frame) frames the pick. A check compares each row with the answer key;
// wrong rows lose their selector but keep their recorded pick.
class ChoiceExercise : public ExerciseCycle {
 public:
  static const media::BehaviourContract& contract();
  ChoiceExercise();

  void init() override;
  // The digit of the choice last picked in each row (index row - 1); empty while unpicked.
  const std::vector<std::string>& picks() const { return picks_; }

 protected:
  void setup() override;
  bool judge() override;
  void lock_items() override;
  void clear_answers() override;

 private:
  static std::string choice_name(unsigned row, unsigned choice);
  static std::string selector_name(unsigned row);
  // Tells the rows that lack children (of the binding's `missing_children`) and a key that
  // disagrees with the grid.
  void check_grid_and_key(const std::vector<std::string>& missing_children);
  // Creates the hidden selector of a row on top of the exercise clip.
  void create_selector(unsigned row);
  // Click on a choice child: records the pick of its row and moves the row's selector to it.
  void pick(const media::MouseEvent& event);
  // Takes every row's selector off the exercise clip.
  void remove_selectors();

  unsigned rows_ = 0;
  unsigned choices_ = 0;
  std::vector<std::string> key_;
  int selector_frame_ = 1;
  std::vector<std::string> picks_;
  // False when a child of the grid is missing: such an exercise can't be won.
  bool grid_complete_ = true;
};

}  // namespace course
