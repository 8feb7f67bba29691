#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/course_classes.hpp"
#include "media/clip.hpp"
#include "media/testing/driver.hpp"

namespace app_test {

// The points of a grid over the clip, its centre first, where a click reaches it.
inline std::vector<media::Point> points_taken_by(media::testing::Driver& d, const std::string& path) {
  std::vector<media::Point> spots;
  const media::Clip* clip = d.find(path);
  if (!clip) return spots;
  const media::Rect b = clip->stage_bounds();
  if (b.empty()) return spots;
  auto add_if_taken = [&](media::Point p) {
    const media::Clip* t = d.stage().target_at(p);
    if (t && (t == clip || clip->is_ancestor_of(t))) spots.push_back(p);
  };
  add_if_taken({b.x + b.width / 2, b.y + b.height / 2});
  constexpr int kGridSteps = 12;  // the box is tried at the corners of a 12 x 12 grid
  for (int i = 1; i < kGridSteps; ++i)
    for (int j = 1; j < kGridSteps; ++j) add_if_taken({b.x + b.width * i / kGridSteps, b.y + b.height * j / kGridSteps});
  return spots;
}

// Whether a click on the clip reaches a button: the clip or one of its parents shows the hand.
inline bool under_a_button(const media::Clip* clip) {
  for (; clip; clip = clip->parent())
    if (clip->button_mode()) return true;
  return false;
}

// Where a child clicks on the way from the intro to a poster's word, in stage pixels, found by
// walking the same package headless with the program's own behaviours: the points follow the
// built movies' layout wherever a button moves.
//
// The test clicks a button again until the screen it opens has loaded (a button still growing
// in takes no click), so a repeated click may land on the new screen. Each point is therefore
// one of its button's where the next screen has no button.
struct CourseClickPoints {
  media::Point start;        // the intro's Start button
  media::Point unit;         // the menu button of the unit
  media::Point word;         // the poster picture
  int stage_width = 0;
  int stage_height = 0;
  std::string missing;       // what could not be found or clicked; empty when all were

  // Unit `unit` (1 to 10, the menu's first page) and the poster's picture btn`word`.
  static CourseClickPoints find(const std::filesystem::path& package, const std::string& launcher, int unit, int word) {
    CourseClickPoints points;
    media::testing::Driver d(package, course_app::register_course_classes);
    if (!d.open(launcher)) {
      points.missing = "the launcher " + launcher;
      return points;
    }
    points.stage_width = d.stage().settings().width;
    points.stage_height = d.stage().settings().height;
    d.settle();
    d.advance(7);  // the intro plays on to where its Start button has grown in
    auto step = [&](const std::string& path, media::Point& at) {
      if (!points.missing.empty()) return;
      const std::vector<media::Point> spots = points_taken_by(d, path);
      if (spots.empty()) {
        points.missing = path;
        return;
      }
      if (!under_a_button(d.stage().target_at(spots.front()))) {
        points.missing = path + " in button mode";
        return;
      }
      d.click_at(spots.front());
      d.settle();
      for (const auto& p : spots)
        if (!under_a_button(d.stage().target_at(p))) {
          at = p;
          return;
        }
      points.missing = "a point of " + path + " off the buttons of the screen it opens";
    };
    step("mainIntro_mc/skip_btn", points.start);
    step("mainMenu_mc/btnUnit" + std::to_string(unit - 1), points.unit);
    if (points.missing.empty()) {
      const auto p = d.point_on("poster/btn" + std::to_string(word));
      if (p) points.word = *p;
      else points.missing = "poster/btn" + std::to_string(word);
    }
    return points;
  }
};

}  // namespace app_test
