// Where things are drawn: every page stays in the content area below the tab strip, text fits
// its box and no two texts overlap, and a match exercise's items land on one target only.
#include <gtest/gtest.h>

#include "tests/pages/course_fixture.hpp"
#include "tests/course/drawn_text.hpp"

namespace pagestest {
namespace {

class PageGeometry : public EveryCourse {};
INSTANTIATE_TEST_SUITE_P(Courses, PageGeometry, ::testing::Values("synthetic", "sample"));

// Left, top, width and height: the area ends at x = 40 + 1200 = 1240 and y = 130 + 570 = 700.
const media::Rect kContentArea{40, 130, 1200, 570};

// Shared edges count as inside, so a page may fill the area exactly. An empty rect at (0, 0) is
// not inside kContentArea, since 0 < 40.
bool inside(const media::Rect& inner, const media::Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() && inner.bottom() <= outer.bottom();
}

std::string describe(const media::Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") to (" + std::to_string(r.right()) + ", " +
         std::to_string(r.bottom()) + ")";
}

// Exercise clips of a movie with their origin in the movie's coordinates.
struct PlacedExercise {
  const media::Symbol* symbol;
  double x, y;
  int frame;   // frame of the holder on which it shows
};

// Looks only at the holder's direct placements, so an exercise nested deeper is not listed. The
// movie must have a symbol Main or a root that names one of its symbols.
std::vector<PlacedExercise> placed_exercises(const media::Movie& movie) {
  std::vector<PlacedExercise> out;
  const media::Symbol* holder = movie.symbol("Main");
  if (!holder) holder = movie.symbol(movie.root);
  for (const auto& p : holder->placements)
    if (const media::Symbol* s = movie.symbol(p.symbol); s && is_exercise_class(s->class_name))
      out.push_back({s, p.x, p.y, p.first});
  return out;
}

TEST_P(PageGeometry, EveryPageAndOverlayStaysInTheContentArea) {
  for (const auto& [path, parsed] : course().parsed) {
    SCOPED_TRACE(path);
    const auto& movie = *parsed.movie;
    // The same choice of holder as in placed_exercises, so pages and overlays are measured in one
    // coordinate system. Frames count from 1, hence the loop up to and including frame_count.
    const media::Symbol* holder = movie.symbol("Main") ? movie.symbol("Main") : movie.symbol(movie.root);
    for (int f = 1; f <= holder->frame_count; ++f) {
      const media::Rect page = symbol_bounds(movie, *holder, f);
      EXPECT_TRUE(inside(page, kContentArea)) << "frame " << f << " draws " << describe(page);
    }
    for (const auto& e : placed_exercises(movie)) {
      // The exercises put their overlays about 15 px up and left of their own origin.
      const double overlay_x = e.x - 15, overlay_y = e.y - 18;
      for (const char* overlay : {"Good", "Wrong"})
        for (int f = 1; f <= movie.symbol(overlay)->frame_count; ++f) {
          // symbol_bounds answers in the overlay's own coordinates, so the box is shifted to where
          // the overlay lands: for an exercise at (55, 148) the shift is (40, 130), the very
          // corner of the content area.
          const media::Rect box = moved(symbol_bounds(movie, *movie.symbol(overlay), f), overlay_x, overlay_y);
          EXPECT_TRUE(inside(box, kContentArea)) << overlay << " frame " << f << " over " << e.symbol->name;
        }
    }
  }
}

// The field as the player draws it, centred in its box.
media::TextGraphic drawn_field(const PlacedText& t) {
  // The box's x and y are left out: whether a text fits depends on its size alone.
  media::TextGraphic field;
  field.text = t.text;
  field.size = t.size;
  field.bold = t.bold;
  field.width = t.box.width;
  field.height = t.box.height;
  field.align = media::TextGraphic::Align::Center;
  return field;
}

TEST_P(PageGeometry, TextsFitTheirBoxesAndNeverOverlap) {
  course_test::DrawnText drawn;
  ASSERT_TRUE(drawn.has_font()) << "no Andika font; run scripts/setup";
  for (const auto& [path, parsed] : course().parsed) {
    const auto& movie = *parsed.movie;
    for (const auto& [name, symbol] : movie.symbols) {
      for (int f = 1; f <= symbol.frame_count; ++f) {
        // Each symbol is measured in its own coordinates, whether or not a page places it, so
        // texts are compared only with those of the same symbol and frame.
        const auto texts = texts_of(movie, symbol, f);
        for (std::size_t a = 0; a < texts.size(); ++a) {
          const auto& t = texts[a];
          EXPECT_EQ(drawn.fault(drawn_field(t)), "") << path << " " << name << ": \"" << t.text << "\" at " << t.size << " px";
          EXPECT_GE(t.size, 16) << path << " " << name << ": \"" << t.text << "\" is too small to read";
          for (std::size_t b = a + 1; b < texts.size(); ++b) {
            const media::Rect& o = texts[b].box;
            // Two boxes are apart when one ends before the other begins, in x or in y. Touching is
            // allowed: a box ending at x = 300 and one beginning at x = 300 pass.
            const bool apart = t.box.right() <= o.x || o.right() <= t.box.x || t.box.bottom() <= o.y ||
                               o.bottom() <= t.box.y;
            EXPECT_TRUE(apart) << path << " " << name << ": \"" << t.text << "\" overlaps \"" << texts[b].text << "\"";
          }
        }
      }
    }
  }
}

TEST_P(PageGeometry, MatchItemsAtHomeTouchNoTargetAndDroppedOnesOnlyTheirTarget) {
  int exercises = 0;
  for (const auto& [path, parsed] : course().parsed) {
    const auto& movie = *parsed.movie;
    for (const auto& [name, s] : movie.symbols) {
      if (s.class_name != "MatchExercise") continue;
      SCOPED_TRACE(path + " " + name);
      ++exercises;
      // Items and targets are found by name, from 0 to n - 1, and the vectors are filled in that
      // order, so homes[i] and targets[i] belong to pair i.
      const int n = s.settings.at("pairs").as_int();
      std::vector<media::Rect> homes, targets;
      std::vector<media::Point> target_origins;
      for (int i = 0; i < n; ++i) {
        const media::Placement* drag = placement_named(s, "drag" + std::to_string(i));
        const media::Placement* drop = placement_named(s, "drop" + std::to_string(i));
        ASSERT_TRUE(drag && drop);
        homes.push_back(placement_bounds(movie, *drag));
        targets.push_back(placement_bounds(movie, *drop));
        // Kept beside the bounds because a drop lines up origins, not corners. An item with origin
        // (100, 500) dropped on a target with origin (300, 200) moves by (+200, -300), and its box
        // keeps its offset from its own origin.
        target_origins.push_back({drop->x, drop->y});
      }
      for (int i = 0; i < n; ++i) {
        const auto& drag = *placement_named(s, "drag" + std::to_string(i));
        for (int j = 0; j < n; ++j) {
          // j runs over i as well: at home an item touches not even its own target.
          EXPECT_FALSE(homes[i].overlaps(targets[j])) << "drag" << i << " at home touches drop" << j;
          if (i != j) {
            EXPECT_FALSE(homes[i].overlaps(homes[j])) << "drag" << i << " and drag" << j << " at home";
          }
          // An item moved onto a target takes the target's position.
          const media::Rect dropped =
              moved(homes[i], target_origins[j].x - drag.x, target_origins[j].y - drag.y);
          // Each item is tried on each target, the wrong ones too; it must overlap the target it
          // was dropped on and no other.
          for (int k = 0; k < n; ++k)
            EXPECT_EQ(dropped.overlaps(targets[k]), j == k) << "drag" << i << " dropped on drop" << j << ", drop" << k;
        }
      }
    }
  }
  // Keeps the test from passing on a course in which no match exercises were found.
  EXPECT_GE(exercises, 12);
}

// The line layers go in at the line position: above the pictures and artwork, below the words.
TEST_P(PageGeometry, LinePositionLiesBetweenTheTargetsAndTheDragItems) {
  for (const auto& [path, parsed] : course().parsed) {
    for (const auto& [name, s] : parsed.movie->symbols) {
      if (s.class_name != "MatchExercise" || !s.settings.at("lines").as_bool()) continue;
      SCOPED_TRACE(path + " " + name);
      const int position = s.settings.at("linePosition").as_int();
      // The line position is an index among the children that show on frame 1, so other placements
      // are left out before counting.
      std::vector<const media::Placement*> frame_one;
      for (const auto& p : s.placements)
        if (p.spans(1)) frame_one.push_back(&p);
      ASSERT_GE(static_cast<int>(frame_one.size()), position);
      for (int k = 0; k < static_cast<int>(frame_one.size()); ++k) {
        const std::string& child = frame_one[static_cast<std::size_t>(k)]->name;
        // A layer put in at index 4 pushes the child at 4 up to 5, so drag items may start at the
        // position itself while targets must end before it.
        if (child.rfind("drag", 0) == 0) {
          EXPECT_GE(k, position) << child << " would lie under the lines";
        }
        if (child.rfind("drop", 0) == 0) {
          EXPECT_LT(k, position) << child << " would lie over the lines";
        }
      }
      EXPECT_EQ(frame_one[static_cast<std::size_t>(position)]->name, "drag0");
    }
  }
}

}  // namespace
}  // namespace pagestest
