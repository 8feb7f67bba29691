/*
 * Works out where buttons lie on the stage and throws CourseError when a link's button overlaps an
 * exit of the screen it opens. Each button in the rules is looked up by movie path, then by child
 * name in a walk down from the movie's root symbol, with scales and offsets composed on the way. A
 * matching child's box is grown by the button's reach and then placed on the stage, so the
 * comparison uses its largest size.
 */
#include "tools/course-build/double_click_check.hpp"

#include <algorithm>
#include <cstdio>

#include "shell/content_paths.hpp"
#include "shell/menu_page_row.hpp"
#include "tools/course-build/course_error.hpp"
#include "tools/course-build/course_movies.hpp"

namespace coursebuild {

namespace {

using nlohmann::json;

// How far the menu's controls grow under the pointer: to 1.1 with the elastic ease-out, whose
// first swing overshoots the change by about 35 %.
constexpr double kMenuReach = 1.14;
// The intro's start button springs in from 0 to 1 with the same curve.
constexpr double kSpringInReach = 1.36;
// Symbols nest at most this deep in a movie.
constexpr int kDeepest = 100;

// An empty box has no position: add skips it, so a child that draws nothing can't stretch a union
// towards 0,0, and overlaps is false for it.
struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool empty = true;
  void add(const Box& b) {
    if (b.empty) return;
    if (empty) {
      *this = b;
      return;
    }
    left = std::min(left, b.left);
    top = std::min(top, b.top);
    right = std::max(right, b.right);
    bottom = std::max(bottom, b.bottom);
  }
  bool overlaps(const Box& b) const {
    // Strict comparisons let boxes share an edge: x 0..100 and x 100..200 do not overlap.
    return !empty && !b.empty && left < b.right && b.left < right && top < b.bottom && b.top < bottom;
  }
};

// Stage point = local point * scale + offset.
struct Transform {
  double scale_x = 1, scale_y = 1, dx = 0, dy = 0;
  // The placement's offset is scaled by the parent, its own scale is not applied to it. Scale 2
  // and dx 10, followed by x 5 and scale 3, give scale 6 and dx 20, so local 1 lands at 26.
  Transform then(const json& placement) const {
    Transform t;
    t.scale_x = scale_x * placement.value("scale_x", 1.0);
    t.scale_y = scale_y * placement.value("scale_y", 1.0);
    t.dx = dx + scale_x * placement.value("x", 0.0);
    t.dy = dy + scale_y * placement.value("y", 0.0);
    return t;
  }
  Box apply(const Box& b) const {
    if (b.empty) return b;
    Box out{b.left * scale_x + dx, b.top * scale_y + dy, b.right * scale_x + dx, b.bottom * scale_y + dy, false};
    // A negative scale mirrors the box; swapping restores left <= right, which add and overlaps
    // rely on.
    if (out.left > out.right) std::swap(out.left, out.right);
    if (out.top > out.bottom) std::swap(out.top, out.bottom);
    return out;
  }
};

Box symbol_box(const json& symbols, const std::string& name, int depth);

// The box of what one placement draws, in its own coordinates.
Box local_box(const json& symbols, const json& p, int depth) {
  if (p.contains("symbol")) return symbol_box(symbols, p["symbol"].get<std::string>(), depth + 1);
  for (const char* kind : {"shape", "text", "image"}) {
    if (!p.contains(kind)) continue;
    const json& g = p[kind];
    // Half the stroke counts as outside the edge: width 100 with stroke 6 spans -3..103.
    const double stroke = g.value("stroke_width", 0.0) / 2;
    return {-stroke, -stroke, g.value("width", 0.0) + stroke, g.value("height", 0.0) + stroke, false};
  }
  return {};
}

Box symbol_box(const json& symbols, const std::string& name, int depth) {
  Box box;
  // The depth limit ends the recursion between this and local_box if a symbol contains itself; an
  // unknown symbol counts as empty.
  if (depth > kDeepest || !symbols.contains(name)) return box;
  for (const json& p : symbols[name].value("children", json::array()))
    box.add(Transform{}.then(p).apply(local_box(symbols, p, depth)));
  return box;
}

// Stage boxes of every placement named `name` under `symbol`, grown about their origins.
void find_named(const json& symbols, const std::string& symbol, const Transform& t, const ScreenButton& button,
                std::vector<Box>& found, int depth) {
  if (depth > kDeepest || !symbols.contains(symbol)) return;
  for (const json& p : symbols[symbol].value("children", json::array())) {
    const Transform inner = t.then(p);
    if (p.value("name", std::string()) == button.name) {
      // Growth scales about the button's own origin.
      const Box b = local_box(symbols, p, depth);
      // Growth comes before the stage transform, so it spreads from the button's origin. A box of
      // -140..140 at reach 1.36 becomes -190.4..190.4, and at x 640 covers 449.6..830.4.
      found.push_back(inner.apply({b.left * button.reach, b.top * button.reach, b.right * button.reach,
                                   b.bottom * button.reach, b.empty}));
    }
    // The search goes on below a match too, so one name can yield several boxes.
    if (p.contains("symbol")) find_named(symbols, p["symbol"].get<std::string>(), inner, button, found, depth + 1);
  }
}

const PackageMovie& movie_of(const std::vector<PackageMovie>& movies, const std::string& path) {
  for (const auto& m : movies)
    if (m.path == path) return m;
  throw CourseError("double-click check: the package has no movie " + path + ".movie");
}

// Every box of the button in its screen; the screens are shown at the stage's origin.
std::vector<Box> boxes_of(const std::vector<PackageMovie>& movies, const ScreenButton& button) {
  // The reference points into `movies`, so no document is copied.
  const json& doc = movie_of(movies, button.movie).document;
  std::vector<Box> found;
  find_named(doc.at("symbols"), doc.at("root").get<std::string>(), Transform{}, button, found, 0);
  if (found.empty())
    throw CourseError("double-click check: " + button.movie + ".movie has no button " + button.name);
  return found;
}

std::string describe(const ScreenButton& button, const Box& b) {
  char where[96];
  std::snprintf(where, sizeof where, " (x %.0f..%.0f, y %.0f..%.0f)", b.left, b.right, b.top, b.bottom);
  return button.movie + ".movie: " + button.name + where;
}

}  // namespace

void check_double_clicks(const std::vector<PackageMovie>& movies, const DoubleClickRules& rules) {
  for (const ScreenButton& exit : rules.exits) {
    // Looked up before any link, so a missing exit throws even if no link leads to its movie.
    const std::vector<Box> exit_boxes = boxes_of(movies, exit);
    for (const ScreenLink& link : rules.links) {
      if (link.leads_to != exit.movie) continue;
      for (const Box& from : boxes_of(movies, link.button)) {
        for (const Box& to : exit_boxes) {
          if (!from.overlaps(to)) continue;
          throw CourseError(describe(link.button, from) + " opens " + link.leads_to + " and lies over its " +
                            describe(exit, to) + ": the second click of a double click would end the course; "
                            "move one of them");
        }
      }
    }
  }
}

DoubleClickRules sample_double_click_rules() {
  DoubleClickRules rules;
  const std::string menu = "menu1";
  auto link = [&](std::string movie, std::string name, double reach, std::string to) {
    rules.links.push_back({{std::move(movie), std::move(name), reach}, std::move(to)});
  };
  link("intro", "skip_btn", kSpringInReach, menu);
  for (const course::MenuPageRow& row : course::kMenuPageRows) {
    const std::string prefix(row.prefix), tab = course::paths::unit_tab(row.page);
    // The button at review_index is left out here because it opens the review, not the unit tab.
    for (int k = row.first_index; k < row.review_index; ++k) link(menu, prefix + std::to_string(k), kMenuReach, tab);
    link(menu, prefix + std::to_string(row.review_index), kMenuReach, "review");
    link(tab, row.page == 1 ? "returnBtn1" : "returnBtn", 1, menu);
  }
  link(menu, "review", kMenuReach, "review");
  link(menu, "song_btn", kMenuReach, "song");
  // Paging shows another page of the same menu, whose exit is on every page.
  link(menu, "next_mc", 1, menu);
  link(menu, "back_mc", 1, menu);
  link("review", "returnBtn", 1, menu);
  link("song", "returnBtn", 1, menu);
  // With this as the one exit, only links leading to the menu are compared: the intro's, the
  // paging buttons and the return buttons.
  rules.exits.push_back({menu, "exit_btn", kMenuReach});
  return rules;
}

}  // namespace coursebuild
