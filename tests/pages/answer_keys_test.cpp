// Every exercise can be answered: its keys name children that exist, and the right answer of
// each question is the word or picture that the question shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

#include "tests/pages/course_fixture.hpp"

namespace pagestest {
namespace {


// What a placed card shows: the word written on it, or the words its picture stands for.
struct Shown {
  // A set, because a picture may stand for several words; a written card has just its one text.
  std::set<std::string> words;
  bool is_picture = false;

  // One shared word is enough, so a picture matches a card with any of its words. An empty set
  // matches nothing.
  bool same_word(const Shown& other) const {
    return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return other.words.contains(w); });
  }
};

// Cuts the file name out of a path: "pics/ab.svg" gives "ab". Without a slash, npos + 1 wraps to 0
// and the name starts at the beginning; without ".svg" the cut runs to the end of the path.
std::string code_point_of(const std::string& path) {
  const auto slash = path.rfind('/');
  const auto dot = path.rfind(".svg");
  return path.substr(slash + 1, dot - slash - 1);
}

using WordOf = std::function<std::set<std::string>(const std::string&)>;

// A graphic that is neither text nor image gives nothing, which lets shown_by go on to the next
// one in a symbol.
std::optional<Shown> shown_by_graphic(const media::Graphic& g, const WordOf& word_of_picture) {
  if (const auto* t = std::get_if<media::TextGraphic>(&g)) return Shown{{t->text}, false};
  if (const auto* i = std::get_if<media::ImageGraphic>(&g)) return Shown{word_of_picture(code_point_of(i->path)), true};
  return std::nullopt;
}

// A graphic placed directly is used whatever the frame. Otherwise the symbol is looked up, and its
// first text or image present on that frame counts. The search goes one level deep: symbols placed
// inside the symbol are not followed.
std::optional<Shown> shown_by(const media::Movie& movie, const media::Placement& p, const WordOf& word_of_picture,
                             int frame = 1) {
  if (p.graphic) return shown_by_graphic(*p.graphic, word_of_picture);
  const media::Symbol* s = movie.symbol(p.symbol);
  if (!s) return std::nullopt;
  for (const auto& inner : s->placements)
    if (inner.graphic && inner.spans(frame))
      if (auto shown = shown_by_graphic(*inner.graphic, word_of_picture)) return shown;
  return std::nullopt;
}

// Calls fn for each symbol of the class in each parsed movie, and not at all when there is none.
// An ASSERT that fails inside fn returns from fn alone, so the remaining exercises are still
// checked.
template <class Fn>
void for_each_exercise(const BuiltCourse& course, const std::string& class_name, Fn fn) {
  for (const auto& [path, parsed] : course.parsed)
    for (const auto& [name, s] : parsed.movie->symbols)
      if (s.class_name == class_name) fn(path, *parsed.movie, s);
}

class AnswerKeys : public EveryCourse {
 protected:
  // Hands the fixture's lookup to the free functions above. It captures this, so it may be used
  // only while the test object lives.
  const WordOf word_of = [this](const std::string& cp) { return words_of_picture(cp); };
};
INSTANTIATE_TEST_SUITE_P(Courses, AnswerKeys, ::testing::Values("synthetic", "sample"));

TEST_P(AnswerKeys, EveryChoiceRowHasItsGridAndItsRightChoiceNamesTheQuestion) {
  // Counted because a walk that finds no exercise would otherwise pass without checking anything;
  // the expected total is compared at the end.
  int exercises = 0;
  for_each_exercise(course(), "ChoiceExercise", [&](const std::string& path, const media::Movie& movie, const media::Symbol& s) {
    SCOPED_TRACE(path + " " + s.name);
    ++exercises;
    const int rows = s.settings.at("numOfQuestion").as_int();
    const int choices = s.settings.at("numOfChoices").as_int();
    const auto key = s.settings.at("rightAns").as_strings();
    ASSERT_EQ(static_cast<int>(key.size()), rows);
    for (int r = 1; r <= rows; ++r) {
      // Rows count from 1 but the key list from 0. Each entry must be a single digit, so "3"
      // becomes choice 3 and a row can have no more than nine choices.
      const std::string& right = key[static_cast<std::size_t>(r - 1)];
      ASSERT_EQ(right.size(), 1u);
      const int right_choice = right[0] - '0';
      ASSERT_TRUE(right_choice >= 1 && right_choice <= choices) << "row " << r << " key " << right;

      // Choices are named by row and then column, so the first choice of row 2 is "ch21".
      const media::Placement* first = placement_named(s, "ch" + std::to_string(r) + "1");
      ASSERT_TRUE(first) << "row " << r;
      // The question of a row, `q` + row, sits at the row's height, left of its first choice.
      std::optional<Shown> question;
      for (const auto& p : s.placements)
        if (p.name == "q" + std::to_string(r) && p.y == first->y && p.x < first->x) question = shown_by(movie, p, word_of);
      ASSERT_TRUE(question) << "row " << r << " has no question";

      std::set<std::string> row_words;
      for (int c = 1; c <= choices; ++c) {
        const media::Placement* child = placement_named(s, "ch" + std::to_string(r) + std::to_string(c));
        ASSERT_TRUE(child && !child->symbol.empty()) << "ch" << r << c;
        const auto shown = shown_by(movie, *child, word_of);
        ASSERT_TRUE(shown);
        EXPECT_NE(shown->is_picture, question->is_picture) << "a row asks a word for a picture or the other way";
        // The first word in sorted order stands for the choice. Two choices with the same one
        // leave the set smaller than the number of choices, which the check after the loop
        // reports.
        row_words.insert(*shown->words.begin());
        // Works both ways: the right choice must share a word with the question, and each of the
        // others must not.
        EXPECT_EQ(shown->same_word(*question), c == right_choice) << "ch" << r << c;
      }
      EXPECT_EQ(static_cast<int>(row_words.size()), choices) << "row " << r << " shows one choice twice";
    }
  });
  // The workbooks' 33, the reviews' 14, and the configuration pages' 5.
  EXPECT_EQ(exercises, 33 + 14 + 5);
}

TEST_P(AnswerKeys, EveryDragWordBelongsToItsOwnTargetsPicture) {
  for_each_exercise(course(), "MatchExercise", [&](const std::string& path, const media::Movie& movie, const media::Symbol& s) {
    SCOPED_TRACE(path + " " + s.name);
    const int pairs = s.settings.at("pairs").as_int();
    // Pairs count from 0, and the same number joins a word to its target: "drag0" belongs on
    // "drop0".
    for (int i = 0; i < pairs; ++i) {
      const media::Placement* drag = placement_named(s, "drag" + std::to_string(i));
      const media::Placement* drop = placement_named(s, "drop" + std::to_string(i));
      ASSERT_TRUE(drag && drop) << i;
      const auto word = shown_by(movie, *drag, word_of), picture = shown_by(movie, *drop, word_of);
      ASSERT_TRUE(word && picture);
      EXPECT_FALSE(word->is_picture);
      EXPECT_TRUE(picture->is_picture);
      EXPECT_TRUE(word->same_word(*picture)) << "pair " << i;
    }
    EXPECT_FALSE(placement_named(s, "drag" + std::to_string(pairs))) << "no item beyond the pair count";
  });
}

// The words to find stand on the word cards `word1` to `word5`, one each: the right items are
// exactly their pictures.
TEST_P(AnswerKeys, PickAllRightItemsExistAndAreExactlyThePicturesOfTheWordsToFind) {
  for_each_exercise(course(), "PickAllExercise", [&](const std::string& path, const media::Movie& movie, const media::Symbol& s) {
    SCOPED_TRACE(path + " " + s.name);
    const int items = s.settings.at("numOfQuestion").as_int();
    const auto right_list = s.settings.at("rightAns").as_strings();
    // Here the key holds child names such as "ch0", not digits. The set drops repeats, so a size
    // of 5 means five different items.
    const std::set<std::string> right(right_list.begin(), right_list.end());
    ASSERT_EQ(right.size(), 5u);
    std::set<std::string> to_find;
    for (int k = 1; k <= 5; ++k) {
      const media::Placement* card = placement_named(s, "word" + std::to_string(k));
      ASSERT_TRUE(card) << "word" << k;
      const auto shown = shown_by(movie, *card, word_of);
      ASSERT_TRUE(shown);
      EXPECT_FALSE(shown->is_picture) << "a word card shows its word";
      to_find.insert(*shown->words.begin());
    }
    EXPECT_FALSE(placement_named(s, "word6"));
    EXPECT_EQ(to_find.size(), 5u) << "five different words";
    // Holds one word for each item seen so far; an insert that adds nothing means two items show
    // the same picture.
    std::set<std::string> pictured;
    for (int k = 0; k < items; ++k) {
      const std::string name = "ch" + std::to_string(k);
      const media::Placement* item = placement_named(s, name);
      ASSERT_TRUE(item) << name;
      const media::Symbol* item_symbol = movie.symbol(item->symbol);
      ASSERT_TRUE(item_symbol);
      EXPECT_EQ(item_symbol->frame_count, 2) << name << " needs an off and an on frame";
      // Frame 1 is the item switched off and frame 2 switched on. Both are read, so that a picture
      // that changes between them is noticed.
      const auto off = shown_by(movie, *item, word_of, 1), on = shown_by(movie, *item, word_of, 2);
      ASSERT_TRUE(off && on && off->is_picture);
      EXPECT_EQ(off->words, on->words) << "an item shows the same picture off and on";
      EXPECT_TRUE(pictured.insert(*off->words.begin()).second) << "two items show " << *off->words.begin();
      const bool named = std::any_of(off->words.begin(), off->words.end(), [&](const std::string& w) { return to_find.contains(w); });
      // Also both ways: an item whose picture has a word to find must be in the key, and an item
      // without one must not.
      EXPECT_EQ(named, right.contains(name)) << name << " (" << *off->words.begin() << ")";
    }
  });
}

}  // namespace
}  // namespace pagestest
