#include "tools/course-build/pages/pick_all_page.hpp"

#include <algorithm>
#include <cctype>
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

constexpr int kRightCount = 5;
constexpr int kColumns = 10;
constexpr double kCard = 104;
// The grid keeps clear of the panel's rounded edge.
constexpr double kGridMargin = 12;
// The five words to find stand in a row of spoken cards above the grid: a child presses one,
// hears it, finds its picture, and goes on to the next, holding one word at a time.
constexpr double kWordCardHeight = 52;
constexpr double kWordCardGap = 16;
constexpr double kWordCardWidest = 220;
constexpr double kWordSpeaker = 34;
// Clear of the instruction's speaker button above, whose ring reaches just past the work area's top.
constexpr double kWordRowTop = kWorkTop + 4;
constexpr double kGridTop = kWordRowTop + kWordCardHeight + 8;
// Said and written alike on every pick-all page: what a listener does.
constexpr const char* kInstruction = "Find the five pictures. Press a word to hear it.";

std::string lowered(const std::string& text) {
  std::string out;
  for (unsigned char c : text) out += static_cast<char>(std::tolower(c));
  return out;
}

// Frame 1 off: a plain card. Frame 2 on: a yellow card with a thick green ring and a tick.
json item_symbol(MovieBuilder& movie, const CourseWord& word, const PageVoice& voice) {
  json off = art::rect(0, 0, kCard, kCard, look::kCard, 18, {look::kCardEdge, 3});
  json on = art::rect(0, 0, kCard, kCard, "#fff59d", 18, {"#43a047", 8});
  json tick_badge = art::ellipse(kCard - 34, 4, 30, 30, "#43a047");
  json tick = art::polygon(kCard - 34, 4, {{7, 15}, {12, 10}, {14, 13}, {22, 5}, {26, 9}, {14, 22}}, look::kWhite);
  json picture = art::image(10, 10, kCard - 20, kCard - 20, movie.picture(word.picture));
  json look = {{"frames", 2},
               {"children",
                {art::on_frames(off, 1, 1), art::on_frames(on, 2, 2), art::on_frames(picture, 1, 2),
                 art::on_frames(tick_badge, 2, 2), art::on_frames(tick, 2, 2)}}};
  return PageVoice::speaking(std::move(look), voice.word(word));
}

// A word to find: a card with a little loudspeaker and the written word, which says the word
// when pressed.
json word_card_symbol(MovieBuilder& movie, const CourseWord& word, double width, const PageVoice& voice) {
  const double text_left = 10 + kWordSpeaker + 6;
  const double size = required_text_size(word.text, width - text_left - 10, kWordCardHeight, 30, 16, true);
  json look = {{"children",
                {art::rect(0, 0, width, kWordCardHeight, "#ffe9a8", kWordCardHeight / 2, {"#e0a800", 3}),
                 art::text(text_left, 0, width - text_left - 10, kWordCardHeight, word.text,
                           {size, look::kPageInk, art::Align::Center, true}),
                 art::image(10, (kWordCardHeight - kWordSpeaker) / 2, kWordSpeaker, kWordSpeaker,
                            movie.picture(kSpeakerPicture))}}};
  return PageVoice::speaking(std::move(look), voice.word(word));
}

// The grid of `items` pictures `ch0`, `ch1`... in rows of ten, each row centred in the exercise's
// width: the answers in order at the `right` names, the fillers in order everywhere else. Adds
// each picture's symbol to the movie.
json item_grid(MovieBuilder& movie, const std::string& symbol, int items, const std::vector<std::string>& right,
               const std::vector<CourseWord>& answers, const std::vector<CourseWord>& fillers, double width,
               const PageVoice& voice) {
  const int rows = (items + kColumns - 1) / kColumns;
  const double cell_w = (width - 2 * kGridMargin) / kColumns;
  const double cell_h = (kWorkBottom - kGridTop) / rows;
  json grid = json::array();
  std::size_t next_answer = 0, next_filler = 0;
  for (int k = 0; k < items; ++k) {
    const std::string name = "ch" + std::to_string(k);
    const bool is_right = std::find(right.begin(), right.end(), name) != right.end();
    const CourseWord& word = is_right ? answers[next_answer++] : fillers[next_filler++];
    const std::string item_symbol_name = symbol + "_" + name;
    movie.add_symbol(item_symbol_name, item_symbol(movie, word, voice));
    const int row = k / kColumns;
    const int in_row = std::min(kColumns, items - row * kColumns);
    const double left = kGridMargin + (width - 2 * kGridMargin - in_row * cell_w) / 2;
    grid.push_back(art::instance(name, item_symbol_name, left + (k % kColumns) * cell_w + (cell_w - kCard) / 2,
                                 kGridTop + row * cell_h + (cell_h - kCard) / 2));
  }
  return grid;
}

// The row of word cards `word1`, `word2`... above the grid, one for each of `to_find` in its
// order, centred in the exercise's width; adds each card's symbol to the movie.
json word_card_row(MovieBuilder& movie, const std::string& symbol, const std::vector<CourseWord>& to_find, double width,
                   const PageVoice& voice) {
  json word_cards = json::array();
  const double card_width =
      std::min(kWordCardWidest, (width - 2 * kGridMargin - (kRightCount - 1) * kWordCardGap) / kRightCount);
  const double cards_left = (width - kRightCount * card_width - (kRightCount - 1) * kWordCardGap) / 2;
  for (std::size_t a = 0; a < to_find.size(); ++a) {
    const std::string card_symbol = symbol + "_word" + std::to_string(a + 1);
    movie.add_symbol(card_symbol, word_card_symbol(movie, to_find[a], card_width, voice));
    word_cards.push_back(art::instance("word" + std::to_string(a + 1), card_symbol,
                                       cards_left + static_cast<double>(a) * (card_width + kWordCardGap), kWordRowTop));
  }
  return word_cards;
}

// Where the five right pictures go: one in each fifth of the grid, at a place of it the seed
// picks, so they are spread over the grid and no two pages hide them in the same cells.
std::vector<std::string> right_items(int items, SeededRandom& random) {
  std::vector<std::string> names;
  for (int k = 0; k < kRightCount; ++k) {
    const int first = k * items / kRightCount, next = (k + 1) * items / kRightCount;
    names.push_back("ch" + std::to_string(first + random.below(next - first)));
  }
  return names;
}

}  // namespace

void add_pick_all_exercise(MovieBuilder& movie, const std::string& symbol, const PickAllPlan& page_plan,
                           const WordPool& pool, const WordPool& others, double width, unsigned seed,
                           const ExerciseVoice& voice) {
  if (pool.size() < kRightCount)
    throw std::invalid_argument("a pick-all exercise needs 5 words to find, the course has " +
                                std::to_string(pool.size()));
  std::vector<CourseWord> answers(pool.words().begin(), pool.words().begin() + kRightCount);
  std::vector<CourseWord> fillers;
  for (const CourseWord& w : others.words()) {
    const bool clashes = std::any_of(answers.begin(), answers.end(), [&](const CourseWord& a) {
      return a.picture == w.picture || lowered(a.text) == lowered(w.text);
    });
    if (!clashes) fillers.push_back(w);
  }
  const auto filler_count = static_cast<std::size_t>(page_plan.items - kRightCount);
  if (fillers.size() < filler_count)
    throw std::invalid_argument("a pick-all exercise of " + std::to_string(page_plan.items) + " pictures needs " +
                                std::to_string(page_plan.items) + " different pictures, the course has " +
                                std::to_string(fillers.size() + kRightCount));
  SeededRandom random(seed);
  random.shuffle(fillers);
  fillers.resize(filler_count);
  const std::vector<std::string> right = right_items(page_plan.items, random);

  json items = item_grid(movie, symbol, page_plan.items, right, answers, fillers, width, voice.page);

  // The words to find, in an order of their own, so the row does not tell where the grid hides
  // their pictures.
  std::vector<CourseWord> to_find = answers;
  random.shuffle(to_find);
  json word_cards = word_card_row(movie, symbol, to_find, width, voice.page);

  json children = json::array();
  children.push_back(exercise_panel(width));
  children.push_back(exercise_instruction(width, kInstruction));
  for (auto& card : word_cards) children.push_back(std::move(card));
  for (auto& item : items) children.push_back(std::move(item));
  children.push_back(check_button_placement(width));
  children.push_back(again_button_placement(width));
  children.push_back(speaker_button(movie, voice, symbol, kInstruction));

  json right_json = json::array();
  for (const auto& r : right) right_json.push_back(r);
  movie.add_symbol(symbol, exercise_symbol("PickAllExercise", {{"numOfQuestion", page_plan.items}, {"rightAns", right_json}},
                                           children));
}

}  // namespace coursebuild
