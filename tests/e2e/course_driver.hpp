#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "media/clip.hpp"
#include "media/testing/driver.hpp"

namespace course::e2e {

// A driver of a built package with every class of the program registered, that knows how to
// answer each exercise kind: the end-to-end tests walk the sample course and the configuration
// pages through it, so one table says how every kind is tried wrong and won.
class CourseDriver : public media::testing::Driver {
 public:
  explicit CourseDriver(std::filesystem::path package = COURSE_PACKAGE);

  // Launcher, preloader, intro animation, skip: the menu's page 1.
  void start();

  // The answers a walk gives each exercise kind: a wrong one, then every right one. A kind the
  // registry lists without answers here fails EveryExerciseKindHasAnswersToWalkIt.
  struct Answers {
    bool (CourseDriver::*wrong)(media::Clip&);
    bool (CourseDriver::*right)(media::Clip&);
  };
  static const std::map<std::string, Answers>& answers();

  // The exercise's overlay of the library symbol (`Good`, `Wrong`) while it shows, else null.
  static media::Clip* overlay(const media::Clip& exercise, std::string_view symbol);

  // One wrong answer and a check: the try-again overlay shows its frame 2 on top, and its close
  // button takes it off. Returns whether all of that happened.
  bool try_wrong(media::Clip& exercise);
  // Gives every right answer (each item pressed, so it speaks), checks, and closes the good
  // overlay. Returns whether it was won.
  bool win(media::Clip& exercise);

  // The exercise clips under `area`, in stacking order: clips of every kind the class registry's
  // exercise family lists.
  static std::vector<media::Clip*> exercises_in(media::Clip& area);
  // The exercises shown in a tab screen's content area; none when no tab screen shows.
  std::vector<media::Clip*> exercises() const;

 private:
  bool wrong_choice(media::Clip& exercise);
  bool wrong_match(media::Clip& exercise);
  bool wrong_pick(media::Clip& exercise);
  bool right_choices(media::Clip& exercise);
  bool right_matches(media::Clip& exercise);
  bool right_picks(media::Clip& exercise);
  // The right or the wrong answers of the exercise's kind, and a click on the check.
  bool answer_and_check(media::Clip& exercise, bool right);
};

}  // namespace course::e2e
