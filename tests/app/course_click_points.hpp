#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/course_classes.hpp"
#include "media/testing/driver.hpp"

namespace app_test {

// Where a child clicks on the way from the intro to a poster's word, in stage pixels, found by
// walking the same package headless with the program's own behaviours: the points follow the
// built movies' layout wherever a button moves.
struct CourseClickPoints {
  media::Point start;        // the intro's Start button
  media::Point unit;         // the menu button of the unit
  media::Point word;         // the poster picture
  int stage_width = 0;
  int stage_height = 0;
  std::string missing;       // the clip that could not be found or clicked; empty when all were

  // Unit `unit` (1 to 10, the menu's first page) and the poster's picture btn`word`.
  static CourseClickPoints find(const std::filesystem::path& package, const std::string& launcher, int unit, int word) {
    CourseClickPoints points;
    media::testing::Driver d(package, course_app::register_course_classes);
    if (!d.open(launcher)) {
      points.missing = launcher;
      return points;
    }
    points.stage_width = d.stage().settings().width;
    points.stage_height = d.stage().settings().height;
    d.settle();
    d.advance(7);  // the intro plays on to where its Start button has grown in
    auto step = [&](const std::string& path, media::Point& at) {
      if (!points.missing.empty()) return;
      const auto p = d.point_on(path);
      if (!p) {
        points.missing = path;
        return;
      }
      at = *p;
      d.click_at(at);
      d.settle();
    };
    step("mainIntro_mc/skip_btn", points.start);
    step("mainMenu_mc/btnUnit" + std::to_string(unit - 1), points.unit);
    step("poster/btn" + std::to_string(word), points.word);
    return points;
  }
};

}  // namespace app_test
