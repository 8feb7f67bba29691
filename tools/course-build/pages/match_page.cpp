/*
 * Lays out an exercise where written words are dragged onto pictures, and adds it to the movie as
 * one MatchExercise symbol plus a symbol for each word and each picture. Index i ties a pair
 * together through pool[i], drop i and drag i; only the place where the word starts is shuffled.
 * Rows and sizes are settled first, then the homes, then the children in stacking order, with the
 * words above the pictures. When the exercise has lines, the number of children below the words
 * must equal line_position, and shadows are dropped or stars added to reach it.
 */
#include "tools/course-build/pages/match_page.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include "tools/course-build/art.hpp"
#include "tools/course-build/pages/button_symbols.hpp"
#include "tools/course-build/pages/exercise_parts.hpp"
#include "tools/course-build/pages/layout.hpp"
#include "tools/course-build/look.hpp"
#include "tools/course-build/pages/seeded_random.hpp"
#include "tools/course-build/text_fit.hpp"

namespace coursebuild {

namespace {

using nlohmann::json;
using namespace layout;

constexpr double kDragHeight = 56;
constexpr double kInstructionBox = 760;

struct Spot {
  double x, y;   // centre
};

// Centres of `count` places in rows of `per_row`, each row centred across the clip.
std::vector<Spot> spots(int count, int per_row, double width, const std::vector<double>& row_centres) {
  // A short last row keeps the spacing of the full rows and is centred. With 7 places, 4 a row and
  // a width of 1200, the spacing is 300: the first row sits at 150, 450, 750 and 1050, the second
  // starts from left = 150 and sits at 300, 600 and 900. row_centres needs an entry for each row
  // used.
  std::vector<Spot> out;
  const double spacing = width / per_row;
  for (int k = 0; k < count; ++k) {
    const int row = k / per_row;
    const int in_row = std::min(per_row, count - row * per_row);
    const double left = (width - in_row * spacing) / 2;
    out.push_back({left + (k % per_row + 0.5) * spacing, row_centres[static_cast<std::size_t>(row)]});
  }
  return out;
}

// Pictures and words are drawn centred on their origin, so an item moved onto a target's
// position covers the target's middle, and a line from home to target joins two centres.
json drop_symbol(MovieBuilder& movie, const CourseWord& word, double card, const PageVoice& voice) {
  // movie.picture also records the picture for the movie, so the path can't be written here by
  // hand.
  json look = {{"children",
                {art::rect(-card / 2, -card / 2, card, card, look::kCard, 18, {look::kCardEdge, 3}),
                 art::image(-card / 2 + 10, -card / 2 + 10, card - 20, card - 20, movie.picture(word.picture))}}};
  return PageVoice::speaking(std::move(look), voice.word(word));
}

json drag_symbol(const CourseWord& word, double width, const PageVoice& voice) {
  // The size is found for the same box the text is drawn in below, 10 clear at each end, so the
  // two must change together.
  const double size = required_text_size(word.text, width - 20, kDragHeight, 32, 16, true);
  json look = {{"children",
                {art::rect(-width / 2, -kDragHeight / 2, width, kDragHeight, "#ffe9a8", 28, {"#e0a800", 3}),
                 art::text(-width / 2 + 10, -kDragHeight / 2, width - 20, kDragHeight, word.text,
                           {size, look::kPageInk, art::Align::Center, true})}}};
  return PageVoice::speaking(std::move(look), voice.word(word));
}

// Places for the little stars that fill the artwork up to the line position: the margins of
// the instruction line (past the speaker button), then the bottom strip between the pager's
// buttons and the exercise's.
std::vector<Spot> star_places(double width) {
  // Here x and y are a star's left edge and top, not its centre, and a star takes 34 across. The
  // places come in mirrored pairs. For a width of 1200 the margin is 220, which gives 3 pairs from
  // 88, 132 and 176; the strip from 166 to 372 gives 4 more pairs, so 14 places in all.
  std::vector<Spot> out;
  const double margin = (width - kInstructionBox) / 2;
  for (int k = 0; k < 4; ++k) {
    const double from_edge = kSpeakerRoom + k * 44;
    if (from_edge + 34 > margin) break;
    out.push_back({from_edge, 15});
    out.push_back({width - from_edge - 34, 15});
  }
  const double strip_left = kPagerButtonWidth + 16;
  const double strip_right = width / 2 - kButtonGap / 2 - kButtonWidth - 16;
  for (double x = strip_left; x + 34 <= strip_right; x += 44) {
    out.push_back({x, kButtonTop + 18});
    out.push_back({width - x - 34, kButtonTop + 18});
  }
  return out;
}

}  // namespace

void add_match_exercise(MovieBuilder& movie, const std::string& symbol, const MatchPlan& page_plan, const WordPool& pool,
                        double width, unsigned seed, const ExerciseVoice& voice) {
  const int n = page_plan.pairs;
  // Checked before any symbol is added, because the code below reads pool[0] to pool[n - 1].
  if (pool.size() < static_cast<std::size_t>(n))
    throw std::invalid_argument("a match exercise of " + std::to_string(n) + " pairs needs " + std::to_string(n) +
                                " different words and pictures, the course has " + std::to_string(pool.size()));

  const int target_rows = n <= 6 ? 1 : 2;
  const int drag_rows = n <= 6 ? 1 : 2;
  // Rounded up, so 7 pairs make a row of 4 and a row of 3.
  const int per_target_row = (n + target_rows - 1) / target_rows;
  const int per_drag_row = (n + drag_rows - 1) / drag_rows;
  // Two rows need the smaller card: centred at 130 and 262 the cards span 72 to 188 and 204 to
  // 320, clear of the upper words, which begin at 344.
  const double card = target_rows == 1 ? 150 : 116;
  const std::vector<double> target_centres =
      target_rows == 1 ? std::vector<double>{kWorkTop + 20 + card / 2} : std::vector<double>{130, 262};
  const std::vector<double> drag_centres = drag_rows == 1 ? std::vector<double>{410} : std::vector<double>{372, 440};
  // Six pairs in a width of 1200 make both spacings 200, so the drag width is the least of 184,
  // 226 and 260, which is 184. Four pairs make them 300, and the cap of 260 decides.
  const double target_spacing = width / per_target_row, drag_spacing = width / per_drag_row;
  // Wide enough for the words, but narrow enough that an item dropped on one picture overlaps
  // no neighbour, and that items at home don't touch one another.
  const double drag_width = std::min({drag_spacing - 16, 2 * target_spacing - card - 24, 260.0});

  const std::vector<Spot> targets = spots(n, per_target_row, width, target_centres);
  const std::vector<Spot> homes = spots(n, per_drag_row, width, drag_centres);
  // home_of[i] is the place in homes where word i starts; it stays a permutation, so no two words
  // share a home.
  std::vector<std::size_t> home_of(static_cast<std::size_t>(n));
  std::iota(home_of.begin(), home_of.end(), 0);
  SeededRandom random(seed);
  random.shuffle(home_of);
  // No word starts directly under its own picture, where a child would only pull it up.
  const auto under_own = [&](std::size_t word, std::size_t home) {
    return std::abs(homes[home].x - targets[word].x) < target_spacing / 2;
  };
  // One pass is enough: a swap is made only when both words end up clear of their own pictures, so
  // a word settled earlier is never put back under its own.
  for (std::size_t k = 0; k < home_of.size(); ++k) {
    if (!under_own(k, home_of[k])) continue;
    for (std::size_t step = 1; step < home_of.size(); ++step) {
      const std::size_t j = (k + step) % home_of.size();
      if (!under_own(k, home_of[j]) && !under_own(j, home_of[k])) {
        std::swap(home_of[k], home_of[j]);
        break;
      }
    }
    // A single pair always ends here, as there is no other home to swap with.
    if (under_own(k, home_of[k]))
      throw std::invalid_argument("the word \"" + pool[k].text + "\" can't start away from its own picture");
  }

  json shadows = json::array(), docks = json::array(), drops = json::array(), drags = json::array();
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // The picture keeps the pool's order and only the word's home goes through home_of.
    const Spot t = targets[k], h = homes[home_of[k]];
    shadows.push_back(art::rect(t.x - card / 2 + 6, t.y - card / 2 + 6, card, card, "#dde7f0", 18));
    // The dock shows 6 beyond the word on each side. Homes in a row are at least 16 apart, so
    // neighbouring docks still keep a gap of 4.
    docks.push_back(art::rect(h.x - drag_width / 2 - 6, h.y - kDragHeight / 2 - 6, drag_width + 12, kDragHeight + 12,
                              look::kDock, 32));
    const std::string drop_name = symbol + "_drop" + std::to_string(i);
    const std::string drag_name = symbol + "_drag" + std::to_string(i);
    movie.add_symbol(drop_name, drop_symbol(movie, pool[k], card, voice.page));
    movie.add_symbol(drag_name, drag_symbol(pool[k], drag_width, voice.page));
    drops.push_back(art::instance("drop" + std::to_string(i), drop_name, t.x, t.y));
    drags.push_back(art::instance("drag" + std::to_string(i), drag_name, h.x, h.y));
  }

  json below = json::array();
  below.push_back(exercise_panel(width));
  // Said as well as written: a child who can't read hears each word by pressing it.
  const std::string instruction = "Press a word to hear it. Put it on its picture.";
  below.push_back(exercise_instruction(width, instruction, std::min(kInstructionBox, width - 2 * kSpeakerRoom)));
  // The 2 are the panel and the instruction; each pair adds a dock and a picture, and a shadow
  // when there is room.
  const auto artwork_count = [&](bool with_shadows) { return 2 + n * (with_shadows ? 3 : 2); };
  const bool with_shadows = !page_plan.lines || artwork_count(true) <= page_plan.line_position;
  if (with_shadows)
    for (auto& s : shadows) below.push_back(std::move(s));
  for (auto& d : docks) below.push_back(std::move(d));
  if (page_plan.lines) {
    // Stars make up the difference exactly. Six pairs with lines at 16 can't have shadows, since
    // that would be 20 children; without them there are 14, so 2 stars are added. A negative count
    // means that even the bare artwork goes past the line position.
    const int stars = page_plan.line_position - artwork_count(with_shadows);
    const std::vector<Spot> places = star_places(width);
    if (stars < 0 || stars > static_cast<int>(places.size()))
      throw std::invalid_argument("a match exercise of " + std::to_string(n) + " pairs can't put its lines at " +
                                  std::to_string(page_plan.line_position));
    // Places are taken in order, so the instruction line fills before the bottom strip, and an odd
    // count leaves the last star without its mirror.
    for (int s = 0; s < stars; ++s) {
      const Spot p = places[static_cast<std::size_t>(s)];
      below.push_back(art::instance("", kDecorStar, p.x, p.y));
    }
  }
  // The pictures go last in this part, so that lines put in at line_position lie over them and
  // under the words.
  for (auto& d : drops) below.push_back(std::move(d));

  json children = std::move(below);
  for (auto& d : drags) children.push_back(std::move(d));
  children.push_back(check_button_placement(width));
  children.push_back(again_button_placement(width));
  children.push_back(speaker_button(movie, voice, symbol, instruction));

  json settings = {{"pairs", n}, {"lines", page_plan.lines}};
  if (page_plan.lines) settings["linePosition"] = page_plan.line_position;
  movie.add_symbol(symbol, exercise_symbol("MatchExercise", settings, children));
}

}  // namespace coursebuild
