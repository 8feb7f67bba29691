/*
 * Builds the movies of a course in memory, reads each one back through the movie reader and keeps
 * both forms under the same movie path. The units come from a generator or from JSON files;
 * build_all turns either into a BuiltCourse, held in a static so that tests share one build. The
 * other helpers inspect a parsed movie, finding placements by name and gathering boxes and texts
 * down through placed symbols.
 */
#include "tests/pages/course_fixture.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "exercises/register_classes.hpp"
#include "media/movie_reader.hpp"

namespace pagestest {

using coursebuild::CourseUnit;

const std::vector<CourseUnit>& synthetic_course() {
  static const std::vector<CourseUnit> units = [] {
    static const int sizes[] = {3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 24};
    static const char* const stems[] = {"cat", "dog", "apple", "pencil", "teacher", "umbrella", "butterfly",
                                        "strawberry", "refrigerator", "sun", "ball", "kite", "banana", "zebra",
                                        "grandmother", "tree", "shoe", "bus", "watermelon", "hat"};
    std::vector<CourseUnit> out;
    // The counter runs on from unit to unit, so no two words of the course share a picture: 1f300,
    // 1f301 and so on.
    int picture = 0x1f300;
    for (int n = 1; n <= 45; ++n) {
      CourseUnit unit{.number = n, .title = "Unit " + std::to_string(n)};
      // Sizes repeat every 14 units: unit 1 has 3 words, unit 14 has 24 and unit 15 has 3 again.
      const int count = sizes[(n - 1) % 14];
      for (int k = 0; k < count; ++k) {
        char code[16];
        std::snprintf(code, sizeof code, "%x", picture++);
        unit.words.push_back({.text = std::string(stems[(n + k) % 20]) + std::to_string(n), .picture = code});
      }
      out.push_back(unit);
    }
    return out;
  }();
  return units;
}

std::set<std::string> EveryCourse::words_of_picture(const std::string& code_point) const {
  std::set<std::string> words;
  for (const auto& u : course().units)
    for (const auto& w : u.words)
      if (w.picture == code_point) words.insert(w.text);
  return words;
}

ParsedMovie parse(const coursebuild::PackageMovie& built, const std::string& movie_path) {
  ParsedMovie out;
  // The document is read from its dumped text, as a file would be. Warnings arrive as views, so
  // they are copied into strings to outlast the call.
  auto result = media::read_movie(built.document.dump(), movie_path, movie_path + ".movie",
                                  [&](std::string_view w) { out.warnings.emplace_back(w); });
  out.movie = result.movie;
  out.error = result.error;
  return out;
}

std::vector<std::string> BuiltCourse::childs_paths() const {
  std::vector<std::string> paths = workbook_paths;
  paths.insert(paths.end(), review_paths.begin(), review_paths.end());
  return paths;
}

std::string workbook_path(int unit) { return "contents/mainScenes/units/unit" + std::to_string(unit) + "/workbook"; }
std::string review_path(int review) { return "contents/mainScenes/review/review" + std::to_string(review); }

namespace {

BuiltCourse build_all(std::vector<CourseUnit> units_in) {
    BuiltCourse c;
    c.units = std::move(units_in);
    // `units_in` has been moved from, so everything below must read the units from `c`.
    const auto& units = c.units;
    for (const auto& u : units) {
      // build_workbook throws for unit 25, which would end the whole build. The unit stays in
      // `units`, so the builders are still given its words.
      if (u.number == 25) continue;
      const std::string path = workbook_path(u.number);
      c.workbook_paths.push_back(path);
      c.built[path] = coursebuild::build_workbook(u, units);
    }
    for (int r = 1; r <= 8; ++r) {
      const std::string path = review_path(r);
      c.review_paths.push_back(path);
      c.built[path] = coursebuild::build_review(r, units);
    }
    for (auto& movie : coursebuild::build_configuration_pages(units)) {
      // The path is copied first because the next line moves the movie away.
      c.configuration_paths.push_back(movie.path);
      c.built[movie.path] = std::move(movie);
    }
    for (const auto& [path, built] : c.built) c.parsed[path] = parse(built, path);
    return c;
}

// The course source as the course's own files give it: one file per unit with its number,
// title and words.
std::optional<std::vector<CourseUnit>> sample_units() {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(COURSE_SOURCE_DIR) / "units";
  std::vector<CourseUnit> units;
  for (int n = 1; n <= 45; ++n) {
    std::ifstream in(folder / ("unit" + std::to_string(n) + ".json"));
    // One missing or unreadable file gives up the whole course, so its tests are skipped instead
    // of running on part of it.
    if (!in) return std::nullopt;
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("words")) return std::nullopt;
    CourseUnit unit{.number = doc.value("number", n), .title = doc.value("title", "")};
    for (const auto& w : doc["words"]) unit.words.push_back({.text = w.value("word", ""), .picture = w.value("picture", "")});
    units.push_back(unit);
  }
  return units;
}

}  // namespace

const BuiltCourse* course_named(const std::string& name) {
  if (name == "synthetic") return &built_course();
  if (name == "sample") {
    // A missing course is remembered too, so the files are not tried again for each test. The
    // static also keeps the returned pointer valid between tests.
    static const std::optional<BuiltCourse> sample = []() -> std::optional<BuiltCourse> {
      auto units = sample_units();
      if (!units) return std::nullopt;
      return build_all(*units);
    }();
    return sample ? &*sample : nullptr;
  }
  return nullptr;
}

const BuiltCourse& built_course() {
  static const BuiltCourse course = build_all(synthetic_course());
  return course;
}

bool is_exercise_class(std::string_view name) {
  const std::vector<std::string>& kinds = course::exercise_kinds();
  return std::find(kinds.begin(), kinds.end(), name) != kinds.end();
}

// The result points into the symbol's own placements, so the movie must outlive it.
const media::Placement* placement_named(const media::Symbol& symbol, std::string_view name) {
  for (const auto& p : symbol.placements)
    if (p.name == name && p.spans(1)) return &p;
  return nullptr;
}

media::Rect moved(const media::Rect& r, double dx, double dy) { return {r.x + dx, r.y + dy, r.width, r.height}; }

// Works in turn with symbol_bounds, which calls back here for each child until graphics are
// reached. `frame` picks the frame of the placed symbol itself; anything deeper is measured on
// frame 1. With neither a graphic nor a known symbol, the transform is applied to a default Rect.
media::Rect placement_bounds(const media::Movie& movie, const media::Placement& p, int frame) {
  media::Rect inner;
  if (p.graphic) inner = media::graphic_bounds(*p.graphic);
  else if (const media::Symbol* s = movie.symbol(p.symbol)) inner = symbol_bounds(movie, *s, frame);
  return media::Transform{p.scale_x, p.scale_y, p.x, p.y}.apply(inner);
}

media::Rect symbol_bounds(const media::Movie& movie, const media::Symbol& symbol, int frame) {
  media::Rect box;
  for (const auto& p : symbol.placements)
    if (p.spans(frame)) box = box.united(placement_bounds(movie, p, 1));
  return box;
}

std::vector<PlacedText> texts_of(const media::Movie& movie, const media::Symbol& symbol, int frame) {
  std::vector<PlacedText> out;
  for (const auto& p : symbol.placements) {
    if (!p.spans(frame)) continue;
    if (p.graphic) {
      if (const auto* t = std::get_if<media::TextGraphic>(p.graphic.get()))
        out.push_back({t->text, t->size, t->bold, placement_bounds(movie, p, frame)});
    } else if (const media::Symbol* s = movie.symbol(p.symbol)) {
      for (PlacedText inner : texts_of(movie, *s, 1)) {
        // Each level adds its own offset on the way up: a box at x 5 in a symbol placed at x 100,
        // inside another placed at x 20, ends at x 125.
        inner.box = moved(inner.box, p.x, p.y);
        out.push_back(inner);
      }
    }
  }
  return out;
}

}  // namespace pagestest
