/*
 * Builds a choice exercise: rows that each ask one word, with one right card among wrong ones. The
 * size of the grid is settled first, since the card width decides which written words can serve as
 * wrong choices. The answer key is drawn next, and then each row gets its symbols and placements,
 * which are added to the exercise in layers at the end. The plan's style decides whether the
 * question is a picture and the choices words, or the other way round. The key and the counts go
 * into the exercise's settings and have to agree with the instance names.
 */
#include "tools/course-build/pages/choice_page.hpp"

#include <algorithm>
#include <stdexcept>

#include "tools/course-build/art.hpp"
#include "tools/course-build/pages/exercise_parts.hpp"
#include "tools/course-build/pages/layout.hpp"
#include "tools/course-build/look.hpp"
#include "tools/course-build/pages/seeded_random.hpp"
#include "tools/course-build/text_fit.hpp"

namespace coursebuild {

namespace {

using nlohmann::json;
using namespace layout;

constexpr double kColumnGap = 20;
constexpr double kCellGap = 14;
constexpr double kRowPadding = 12;
constexpr double kChoiceTextPad = 8;
constexpr double kSmallestChoiceText = 16;

// Measurements shared by all rows, filled in by grid_for. Each row is laid out from its own left
// edge as question, choices and then the extra cell.
struct Grid {
  int columns = 1;
  int rows_per_column = 1;
  double column_width = 0;
  double row_height = 0;
  double top = 0;
  double cell = 0;             // height of every cell, and width of a picture cell
  double question_width = 0;
  double choice_width = 0;
  double row_width = 0;        // question, choices and the extra column of a row
};

Grid grid_for(const ChoicePlan& page_plan, double width) {
  Grid g;
  g.columns = (page_plan.rows >= 5 && width >= 1000) ? 2 : 1;
  // Rounds up, so five rows in two columns stand as three and two.
  g.rows_per_column = (page_plan.rows + g.columns - 1) / g.columns;
  // The gap is taken off before dividing: a width of 1200 with two columns gives (1200 - 20) / 2 =
  // 590 each.
  g.column_width = (width - (g.columns - 1) * kColumnGap) / g.columns;
  const double work = kWorkBottom - kWorkTop;
  // Few rows stop growing at 150 high, and the space left over is split evenly above and below the
  // block.
  g.row_height = std::min(150.0, work / g.rows_per_column);
  g.top = kWorkTop + (work - g.row_height * g.rows_per_column) / 2;
  g.cell = g.row_height - kRowPadding;
  // What a row may fill: the column less 20 for its margins, and less a gap and a cell when there
  // is an extra column.
  const double inner = g.column_width - 20 - (page_plan.extra_column ? kCellGap + g.cell : 0);
  if (page_plan.style == ChoiceStyle::PictureToWords) {
    g.question_width = g.cell;
    // Word cards share what the picture leaves, up to 240 each. With an inner width of 570, a cell
    // of 138 and three choices that is (570 - 138 - 3 * 14) / 3 = 130.
    g.choice_width = std::min(240.0, (inner - g.question_width - kCellGap * page_plan.choices) / page_plan.choices);
  } else {
    g.choice_width = g.cell;
    // Picture cards are square and take their space first; the written question gets the rest, up
    // to 300. With the same 570, 138 and three choices that is 570 - 3 * 152 = 114.
    g.question_width = std::min(300.0, inner - page_plan.choices * (g.cell + kCellGap));
  }
  g.row_width = g.question_width + page_plan.choices * (kCellGap + g.choice_width) +
                (page_plan.extra_column ? kCellGap + g.cell : 0);
  return g;
}

json word_text(double x, double y, double width, double height, const std::string& word, double largest, bool bold,
               double smallest = kSmallestChoiceText) {
  // A word that does not fit at the smallest size makes this throw, so the build stops before it
  // can write an unreadable word.
  const double size = required_text_size(word, width, height, largest, smallest, bold);
  return art::text(x, y, width, height, word, {size, look::kPageInk, art::Align::Center, bold});
}

// A choice: a white card holding a written word or a picture; the card's box is what the
// selector frames.
json choice_symbol(MovieBuilder& movie, const CourseWord& word, const ChoicePlan& page_plan, const Grid& g,
                   const PageVoice& voice) {
  json children = json::array();
  children.push_back(art::rect(0, 0, g.choice_width, g.cell, look::kCard, 16, {look::kCardEdge, 3}));
  if (page_plan.style == ChoiceStyle::PictureToWords) {
    // The text is fitted to the card less the padding on both sides. The filter on wrong choices
    // in add_choice_exercise measures the same width, so the two have to change together.
    children.push_back(word_text(kChoiceTextPad, 0, g.choice_width - 2 * kChoiceTextPad, g.cell, word.text, 36, false,
                                 kSmallestChoiceText));
  } else {
    const double pad = 8;
    children.push_back(art::image(pad, pad, g.cell - 2 * pad, g.cell - 2 * pad, movie.picture(word.picture)));
  }
  return PageVoice::speaking({{"children", children}}, voice.word(word));
}

// The question of a row, a picture or a written word, says its word when pressed.
json question_symbol(MovieBuilder& movie, const CourseWord& word, const ChoicePlan& page_plan, const Grid& g,
                     const PageVoice& voice) {
  json look = page_plan.style == ChoiceStyle::PictureToWords
                  ? art::image(0, 0, g.cell, g.cell, movie.picture(word.picture))
                  : word_text(0, 0, g.question_width, g.cell, word.text, 40, true);
  return PageVoice::speaking({{"children", {look}}}, voice.word(word));
}

// Draws the right choice of each row, counted from 1. The seed comes from the plan alone, so the
// key does not depend on when the build runs: key_seed 3 with four rows of three gives 3 * 1000 +
// 43 = 3043.
std::vector<int> answer_key(const ChoicePlan& page_plan) {
  SeededRandom random(page_plan.key_seed * 1000u + static_cast<unsigned>(page_plan.rows * 10 + page_plan.choices));
  std::vector<int> key;
  for (int r = 0; r < page_plan.rows; ++r) key.push_back(1 + random.below(page_plan.choices));
  return key;
}

std::string instruction_for(const ChoicePlan& page_plan, double width) {
  // Said as well as written, for a child who listens: what to press to hear, then what to find.
  const bool narrow = width < 1000;
  if (page_plan.style == ChoiceStyle::PictureToWords)
    return narrow ? "Press each word. Find the picture's word."
                  : "Press the words to hear them. Find the word for the picture.";
  return narrow ? "Press a word to hear it. Find its picture." : "Press each word to hear it. Find its picture.";
}

}  // namespace

void add_choice_exercise(MovieBuilder& movie, const std::string& symbol, const ChoicePlan& page_plan,
                         const WordPool& pool, double exercise_width, const ExerciseVoice& voice) {
  const auto needed = static_cast<std::size_t>(std::max(page_plan.rows, page_plan.choices));
  if (pool.size() < needed)
    throw std::invalid_argument("a choice exercise of " + std::to_string(page_plan.rows) + " rows of " +
                                std::to_string(page_plan.choices) + " needs " + std::to_string(needed) +
                                " different words and pictures, the course has " + std::to_string(pool.size()));

  // Rows ask the first words. The wrong choices are words no row of the page asks about, so a
  // row done does not show another row's answer and the last row can't fall out by
  // elimination: the unit's further words first, then the words nearest to it in the course.
  const auto row_count = static_cast<std::size_t>(page_plan.rows), choice_count = static_cast<std::size_t>(page_plan.choices);
  // One card in each row is the answer. Four rows of three choices therefore need at least 4 + 2 =
  // 6 words in the pool.
  const std::size_t wrong_per_row = choice_count - 1;
  if (pool.size() < row_count + wrong_per_row)
    throw std::invalid_argument("a choice exercise of " + std::to_string(page_plan.rows) + " rows of " +
                                std::to_string(page_plan.choices) + " needs " +
                                std::to_string(row_count + wrong_per_row) +
                                " different words and pictures so that no wrong choice is another row's answer, "
                                "the course has " + std::to_string(pool.size()));
  const Grid g = grid_for(page_plan, exercise_width);
  // Enough of them that one word stands in at most about two rows, each one a word that fits its
  // card (a written word must be readable at the smallest size).
  const std::size_t wanted = std::max(wrong_per_row, (row_count * wrong_per_row + 1) / 2);
  // Holds indices into the pool, not words. For four rows of three there are 8 wrong cards to fill
  // and (8 + 1) / 2 = 4 words wanted, so each word is used twice.
  std::vector<std::size_t> others;
  // Starts past the words the rows ask. A written word too long for its card is passed over and
  // the next one tried; pictures need no such test.
  for (std::size_t k = row_count; k < pool.size() && others.size() < wanted; ++k)
    if (page_plan.style == ChoiceStyle::WordToPictures ||
        text_fits(pool[k].text, kSmallestChoiceText, g.choice_width - 2 * kChoiceTextPad, g.cell))
      others.push_back(k);
  // Fewer words than wanted will do, but with fewer than a row's wrong choices the same word would
  // stand twice in one row.
  if (others.size() < wrong_per_row)
    throw std::invalid_argument("a choice exercise of " + std::to_string(page_plan.rows) + " rows of " +
                                std::to_string(page_plan.choices) + " has too few words that no row asks about (" +
                                std::to_string(others.size()) + ") for its wrong choices");
  const std::vector<int> key = answer_key(page_plan);
  json stripes = json::array(), questions = json::array(), choices = json::array(), extras = json::array();
  // One bonus symbol serves all rows, so it is added once, before the loop.
  const std::string bonus_symbol = symbol + "_bonus";
  if (page_plan.extra_column)
    movie.add_symbol(bonus_symbol, {{"children",
                                     {art::rect(0, 0, g.cell, g.cell, "#fff3c4", 16, {look::kPanelEdge, 3}),
                                      art::star(g.cell * 0.2, g.cell * 0.2, g.cell * 0.6, look::kStar)}}});

  for (int r = 0; r < page_plan.rows; ++r) {
    // Rows run down the first column before the second: with three to a column, r = 3 is column 1,
    // place 0.
    const int column = r / g.rows_per_column, place = r % g.rows_per_column;
    const double column_x = column * (g.column_width + kColumnGap);
    const double row_y = g.top + place * g.row_height;
    // Centres the row in its column, as the capped widths can leave it narrower than the space it
    // has.
    const double x0 = column_x + (g.column_width - g.row_width) / 2;
    const double y0 = row_y + kRowPadding / 2;
    stripes.push_back(art::rect(column_x + 4, row_y + 2, g.column_width - 8, g.row_height - 4, look::kStripe, 16));

    const CourseWord& answer = pool[static_cast<std::size_t>(r)];
    const std::string question_symbol_name = symbol + "_q" + std::to_string(r + 1);
    movie.add_symbol(question_symbol_name, question_symbol(movie, answer, page_plan, g, voice.page));
    questions.push_back(art::instance("q" + std::to_string(r + 1), question_symbol_name, x0, y0));

    // The wrong choices go round the words no row asks about, so that one word does not stand
    // in row after row and a row's choices differ.
    std::size_t next_other = static_cast<std::size_t>(r) * wrong_per_row;
    // Row r starts at r * wrong_per_row and wraps round. With two wrong choices and four words,
    // rows 0 and 1 use words 0, 1 and 2, 3, and row 2 starts again at 0. The index moves on only
    // for wrong cards, so the place of the right one does not change which words are used.
    for (int c = 1; c <= page_plan.choices; ++c) {
      const bool right = c == key[static_cast<std::size_t>(r)];
      const CourseWord& word = right ? answer : pool[others[next_other++ % others.size()]];
      // The name joins row and choice, both from 1: ch23 is the third choice of row 2. The symbol
      // name carries the exercise's own name in front, so that two exercises in one movie don't
      // clash.
      const std::string child = "ch" + std::to_string(r + 1) + std::to_string(c);
      const std::string child_symbol = symbol + "_" + child;
      movie.add_symbol(child_symbol, choice_symbol(movie, word, page_plan, g, voice.page));
      const double x = x0 + g.question_width + kCellGap + (c - 1) * (g.choice_width + kCellGap);
      choices.push_back(art::instance(child, child_symbol, x, y0));
    }
    if (page_plan.extra_column) {
      const double x = x0 + g.question_width + page_plan.choices * (kCellGap + g.choice_width) + kCellGap;
      // The extra cell is named as if it were one more choice, ch24 in row 2 of an exercise with
      // three. It is not counted in numOfChoices and is never the right answer in the key.
      extras.push_back(art::instance("ch" + std::to_string(r + 1) + std::to_string(page_plan.choices + 1), bonus_symbol, x, y0));
    }
  }

  json children = json::array();
  children.push_back(exercise_panel(exercise_width));
  // The same string is written on the page and handed to the speaker button, so the two can't
  // differ.
  const std::string instruction = instruction_for(page_plan, exercise_width);
  children.push_back(exercise_instruction(exercise_width, instruction));
  // The stripes go in first, as the background of their rows. The elements are moved out, so the
  // four arrays are not to be read after this.
  for (auto* group : {&stripes, &questions, &choices, &extras})
    for (auto& p : *group) children.push_back(std::move(p));
  children.push_back(check_button_placement(exercise_width));
  children.push_back(again_button_placement(exercise_width));
  children.push_back(speaker_button(movie, voice, symbol, instruction));

  // The key is stored as strings, one for each row in row order, with the same count from 1 as the
  // choice names.
  json right = json::array();
  for (int k : key) right.push_back(std::to_string(k));
  json settings = {{"numOfQuestion", page_plan.rows}, {"numOfChoices", page_plan.choices}, {"rightAns", right},
                   {"selectorFrame", page_plan.selector_frame}};
  movie.add_symbol(symbol, exercise_symbol("ChoiceExercise", settings, children));
}

}  // namespace coursebuild
