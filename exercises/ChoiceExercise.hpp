#pragma once

#include <string>
#include <vector>

#include "exercises/ExerciseCycle.hpp"

namespace course {

// Rows of questions with two or three choices each, named `ch` + row digit + choice digit.
// The child picks one choice per row; a selector (library clip `Selector`, held at the
// exercise's selector frame) frames the pick. A check compares each row with the answer key;
// wrong rows lose their selector but keep their recorded pick.
//
// Settings: numOfQuestion (rows, 1 to 9), numOfChoices (1 to 9), rightAns (one digit per row),
// selectorFrame.
class ChoiceExercise : public ExerciseCycle {
 public:
  ChoiceExercise();

  unsigned numOfQuestion = 0;
  unsigned numOfChoices = 0;
  std::vector<std::string> rightAns;
  int selectorFrame = 1;
  // The digit of the choice last picked in each row (index row - 1); empty while unpicked.
  std::vector<std::string> yourAns;
  // Outcome of the check under way: true while every row compared so far is right.
  bool flag = false;
  // Row and choice counters of the set-up loops.
  unsigned i = 0;
  unsigned j = 0;

  void init() override;
  // Creates the hidden selector of row r on top of the exercise clip.
  void creatSelectors(unsigned r);
  // Click on a choice child: records the pick of its row and moves the row's selector to it.
  void selectAnswer(const media::MouseEvent& event);
  void finalResult(const media::MouseEvent& event) { check(event); }
  void numberOfTry() { showTryAgain(); }
  void removeTry(const media::MouseEvent& event) { closeTryAgain(event); }
  void PlayAgain(const media::MouseEvent& event) { playAgain(event); }
  // Takes every row's selector off the exercise clip.
  void removeAround();

 protected:
  void setup() override;
  bool judge() override;
  void lockItems() override;
  void clearAnswers() override;

 private:
  static std::string choiceName(unsigned row, unsigned choice);
  static std::string selectorName(unsigned row);
  void checkGridAndKey();

  // False when a child of the grid is missing: such an exercise can't be won.
  bool gridComplete_ = true;
};

}  // namespace course
